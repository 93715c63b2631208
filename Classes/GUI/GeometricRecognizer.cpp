/*
 * Matches a drawn stroke against stored gesture templates and returns the kind of the nearest one
 * with a score. Templates and strokes pass through the same normalizePath steps, so position, size
 * and drawing speed drop out and points can be compared index by index. Templates are normalized
 * once, when added; recognize normalizes the stroke and takes the template with the smallest mean
 * point distance. Templates must be loaded before recognize can name a kind, and the rotation
 * setting must be the same for both sides.
 */
#include "GUI/GeometricRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GUI/SampleGestures.h"

namespace FingerRecognizer {

// halfDiagonal_ is derived from squareSize_: 250 * sqrt(2) / 2 = 176.78. Change both together, or
// the scores shift.
GeometricRecognizer::GeometricRecognizer()
    : halfDiagonal_(176.7766952966369),
      angleRange_(0.0),
      anglePrecision_(2.0),
      goldenRatio_(0.6180339887498949),
      numPoints_(128),
      squareSize_(250),
      rotationInvariance_(false) {}

// Appends without clearing. A second call would only add duplicates, which cost time but never
// win, since ties go to the earlier entry.
void GeometricRecognizer::loadTemplates() {
    SampleGestures samples;
    addTemplate(E_INPUT_UP_TO_DOWN_LINE, samples.getGestureUpToDownLine());
    addTemplate(E_INPUT_DOWN_TO_UP_LINE, samples.getGestureDownToUpLine());
    addTemplate(E_INPUT_CIRCLE, samples.getGestureCircle());
    addTemplate(E_INPUT_CIRCLE_R, samples.getGestureCircleR());
    addTemplate(E_INPUT_SWIPE_RIGHT, samples.getSwipeRight());
}

void GeometricRecognizer::addTemplate(int kind, Path2D path) {
    templates_.push_back(GestureTemplate{kind, normalizePath(std::move(path))});
}

// Call before adding templates: stored ones keep the rotation state they were normalized with,
// while later strokes follow the new one.
void GeometricRecognizer::setRotationInvariance(bool on) {
    rotationInvariance_ = on;
    angleRange_ = on ? 45.0 : 0.0;
}

RecognitionResult GeometricRecognizer::recognize(Path2D path) const {
    if (templates_.empty()) return {E_INPUT_UNKNOWN, 0.0};
    path = normalizePath(std::move(path));

    double best = std::numeric_limits<double>::max();
    const GestureTemplate* winner = nullptr;
    for (const GestureTemplate& t : templates_) {
        double d = distanceAtBestAngle(path, t);
        // Strictly smaller: a tie keeps the earlier template, NaN never wins.
        if (d < best) {
            best = d;
            winner = &t;
        }
    }
    // An empty stroke gives NaN against every template, so nothing wins. The score is 1.0 here, so
    // check the kind before reading the score.
    if (!winner) return {E_INPUT_UNKNOWN, 1.0};
    // Mean distance 0 scores 1, 88.39 scores 0.5, and anything beyond halfDiagonal_ goes negative.
    return {winner->kind, 1.0 - best / halfDiagonal_};
}

// The order matters: rotation changes the bounding box, so it precedes scaling, and scaling moves
// the centroid, so centring comes last.
Path2D GeometricRecognizer::normalizePath(Path2D path) const {
    path = resample(std::move(path));
    if (rotationInvariance_) path = rotateToZero(std::move(path));
    path = scaleToSquare(std::move(path));
    return translateToOrigin(std::move(path));
}

// Walks the stroke and emits points at equal arc length. For length 254 the interval is 254 / 127
// = 2: from (0,0), (3,0), (254,0) come (0,0), (2,0), (4,0) and so on, with the leftover 1 carried
// past the corner in run.
Path2D GeometricRecognizer::resample(Path2D path) const {
    Path2D out;
    if (path.empty()) return out;
    out.reserve(numPoints_);
    out.push_back(path.front());

    const double interval = pathLength(path) / (numPoints_ - 1);
    // Length 0 would put 0/0 points into the output: such a path is its point.
    if (!(interval > 0) || !std::isfinite(interval)) return out;

    const size_t limit = static_cast<size_t>(numPoints_);
    double run = 0;
    for (size_t i = 1; i < path.size() && out.size() < limit; ++i) {
        Point2D prev = path[i - 1];
        const Point2D& cur = path[i];
        double d = getDistance(prev, cur);
        // Each new point starts the rest of the segment, as if inserted before cur.
        while (run + d >= interval && out.size() < limit) {
            // run is below interval here, so d is above 0 and the division holds.
            double t = (interval - run) / d;
            Point2D q(prev.x + t * (cur.x - prev.x), prev.y + t * (cur.y - prev.y));
            out.push_back(q);
            prev = q;
            d = getDistance(prev, cur);
            run = 0;
        }
        run += d;
    }
    // Rounding leaves the walk one point short now and then.
    if (out.size() == limit - 1) out.push_back(path.back());
    return out;
}

// Turns the path until its centroid lies in the +x direction from its first point.
Path2D GeometricRecognizer::rotateToZero(Path2D path) const {
    if (path.empty()) return path;
    Point2D c = centroid(path);
    double theta = std::atan2(c.y - path.front().y, c.x - path.front().x);
    return rotateBy(std::move(path), -theta);
}

Path2D GeometricRecognizer::rotateBy(Path2D path, double angle) const {
    if (path.empty()) return path;
    Point2D c = centroid(path);
    double cs = std::cos(angle), sn = std::sin(angle);
    for (Point2D& p : path) {
        double dx = p.x - c.x, dy = p.y - c.y;
        p = Point2D(c.x + cs * dx - sn * dy, c.y + sn * dx + cs * dy);
    }
    return path;
}

// Each axis is stretched on its own, so proportions are lost: a 10 x 500 box scales x by 25 and y
// by 0.5. A flat axis becomes 0 instead of dividing by zero.
Path2D GeometricRecognizer::scaleToSquare(Path2D path) const {
    if (path.empty()) return path;
    Rectangle box = boundingBox(path);
    for (Point2D& p : path) {
        p.x = box.width == 0 ? 0 : p.x * (squareSize_ / box.width);
        p.y = box.height == 0 ? 0 : p.y * (squareSize_ / box.height);
    }
    return path;
}

Path2D GeometricRecognizer::translateToOrigin(Path2D path) const {
    if (path.empty()) return path;
    Point2D c = centroid(path);
    for (Point2D& p : path) {
        p.x -= c.x;
        p.y -= c.y;
    }
    return path;
}

Rectangle GeometricRecognizer::boundingBox(const Path2D& path) const {
    if (path.empty()) return {};
    double minX = path.front().x, maxX = minX, minY = path.front().y, maxY = minY;
    for (const Point2D& p : path) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

Point2D GeometricRecognizer::centroid(const Path2D& path) const {
    if (path.empty()) return {};
    double x = 0, y = 0;
    for (const Point2D& p : path) {
        x += p.x;
        y += p.y;
    }
    double n = static_cast<double>(path.size());
    return {x / n, y / n};
}

double GeometricRecognizer::pathLength(const Path2D& path) const {
    double length = 0;
    for (size_t i = 1; i < path.size(); ++i) length += getDistance(path[i - 1], path[i]);
    return length;
}

// Compares only as many points as the shorter path has, so a one-point stroke meets just the
// template's first point.
double GeometricRecognizer::pathDistance(const Path2D& a, const Path2D& b) const {
    size_t n = std::min(a.size(), b.size());
    if (n == 0) return std::numeric_limits<double>::quiet_NaN();
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += getDistance(a[i], b[i]);
    return sum / static_cast<double>(n);
}

double GeometricRecognizer::getDistance(const Point2D& p, const Point2D& q) const {
    double dx = q.x - p.x, dy = q.y - p.y;
    return std::sqrt(dx * dx + dy * dy);
}

double GeometricRecognizer::distanceAtAngle(const Path2D& path, const GestureTemplate& t, double angle) const {
    return pathDistance(rotateBy(path, angle), t.points);
}

// Golden-section search over -angleRange_ to angleRange_. At range 0 the loop is skipped and the
// distance at angle 0 is returned; a width of 90 shrinks by 0.618 per step and ends after eight.
double GeometricRecognizer::distanceAtBestAngle(const Path2D& path, const GestureTemplate& t) const {
    const double phi = goldenRatio_;
    double a = -angleRange_, b = angleRange_;
    double x1 = phi * a + (1 - phi) * b;
    double f1 = distanceAtAngle(path, t, x1);
    double x2 = (1 - phi) * a + phi * b;
    double f2 = distanceAtAngle(path, t, x2);
    while (std::fabs(b - a) > anglePrecision_) {
        // The better inner point stays inside the narrowed interval and is reused, so each step
        // costs one new distance.
        if (f1 < f2) {
            b = x2;
            x2 = x1;
            f2 = f1;
            x1 = phi * a + (1 - phi) * b;
            f1 = distanceAtAngle(path, t, x1);
        } else {
            a = x1;
            x1 = x2;
            f1 = f2;
            x2 = (1 - phi) * a + phi * b;
            f2 = distanceAtAngle(path, t, x2);
        }
    }
    return f1 < f2 ? f1 : f2;
}

}  // namespace FingerRecognizer
