#pragma once
// One-stroke gesture recognizer after the $1 unistroke recognizer.
//
// A path is resampled to 128 evenly spaced points, scaled axis by axis into a
// 250 x 250 square and moved so that its centroid is the origin; it is then
// compared point by point with every template normalised the same way. The
// nearest template wins, and its mean distance becomes a score:
// 1 - distance / half diagonal (1 is a perfect match; it falls below 0 when
// the mean distance exceeds the half diagonal). Comparison is made at angle
// 0 only unless rotation invariance is switched on (nothing in the game does).
//
// Points are in view orientation (y grows downwards), like the templates.
// Pure code: no engine, no globals.
#include <utility>
#include <vector>

namespace FingerRecognizer {

// What a finished touch was. The recognizer stores its templates under the
// stroke kinds and answers E_INPUT_UNKNOWN when nothing matches.
enum E_INPUT_KIND : int {
    E_INPUT_CLICK = 0,            // tap, or a long press without movement
    E_INPUT_DOUBLE_CLICK = 1,     // two taps
    E_INPUT_UP_TO_DOWN_LINE = 2,  // stroke downwards
    E_INPUT_DOWN_TO_UP_LINE = 3,  // stroke upwards
    E_INPUT_CIRCLE = 14,          // loop drawn anticlockwise on the screen
    E_INPUT_CIRCLE_R = 15,        // the same loop the other way round
    E_INPUT_SWIPE_RIGHT = 33,     // out to the right and back
    E_INPUT_UNKNOWN = 34,         // a stroke that matched nothing well enough
};

struct Point2D {
    double x = 0;
    double y = 0;
    Point2D() = default;
    Point2D(double x_, double y_) : x(x_), y(y_) {}
};

using Path2D = std::vector<Point2D>;

struct Rectangle {
    double x = 0, y = 0, width = 0, height = 0;
};

struct GestureTemplate {
    int kind = E_INPUT_UNKNOWN;
    Path2D points;  // normalised
};

// Kind and score of a recognition.
using RecognitionResult = std::pair<int, double>;

class GeometricRecognizer {
public:
    GeometricRecognizer();
    ~GeometricRecognizer() = default;

    // Adds the five built-in templates: 2, 3, 14, 15, 33 in that order.
    void loadTemplates();
    // Normalises the path and keeps it under the kind, after the others.
    void addTemplate(int kind, Path2D path);
    // On: paths are turned to their indicative angle and searched within
    // +-45 (radians, as the original tuning had it); off: angle 0 only.
    void setRotationInvariance(bool on);
    bool getRotationInvariance() const { return rotationInvariance_; }
    const std::vector<GestureTemplate>& getTemplates() const { return templates_; }

    // Kind of the nearest template and its score. No templates: (34, 0).
    // No template at a finite distance (empty or degenerate path): (34, 1).
    RecognitionResult recognize(Path2D path) const;

    // ---- the steps, each on a copy
    Path2D normalizePath(Path2D path) const;
    // 128 evenly spaced points along the path. A path of length 0 (one point,
    // or all points equal) gives its first point only; an empty path, none.
    Path2D resample(Path2D path) const;
    Path2D rotateToZero(Path2D path) const;
    Path2D rotateBy(Path2D path, double angle) const;
    // Multiplies each axis by 250 / its extent; an axis of extent 0 becomes 0.
    Path2D scaleToSquare(Path2D path) const;
    Path2D translateToOrigin(Path2D path) const;
    Rectangle boundingBox(const Path2D& path) const;
    Point2D centroid(const Path2D& path) const;
    double pathLength(const Path2D& path) const;
    // Mean distance of matching points, over the shorter of the two paths;
    // not a number when either is empty.
    double pathDistance(const Path2D& a, const Path2D& b) const;
    double getDistance(const Point2D& p, const Point2D& q) const;
    double distanceAtAngle(const Path2D& path, const GestureTemplate& t, double angle) const;
    // Golden-section search over the angle range.
    double distanceAtBestAngle(const Path2D& path, const GestureTemplate& t) const;

    double getHalfDiagonal() const { return halfDiagonal_; }
    int getNumPoints() const { return numPoints_; }
    int getSquareSize() const { return squareSize_; }

private:
    double halfDiagonal_;
    double angleRange_;
    double anglePrecision_;
    double goldenRatio_;
    int numPoints_;
    int squareSize_;
    bool rotationInvariance_;
    std::vector<GestureTemplate> templates_;
};

}  // namespace FingerRecognizer
