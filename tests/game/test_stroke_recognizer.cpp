// The one-stroke recognizer on recorded point lists (pure code).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "GUI/GeometricRecognizer.h"
#include "GUI/SampleGestures.h"

using namespace FingerRecognizer;

namespace {

constexpr double kPi = 3.14159265358979323846;

// Scales, turns (degrees, about the origin) and moves a path.
Path2D transformed(const Path2D& path, double scale, double degrees, double dx, double dy) {
    // The scale comes first, then the turn, then the offset, so dx and dy are neither scaled nor
    // turned. With scale 2, 90 degrees, dx 3 and dy 0, the point (1, 0) becomes (2, 0), then (0,
    // 2) and at last (3, 2).
    double a = degrees * kPi / 180.0;
    Path2D out;
    for (const Point2D& p : path) {
        double x = p.x * scale, y = p.y * scale;
        out.emplace_back(x * std::cos(a) - y * std::sin(a) + dx, x * std::sin(a) + y * std::cos(a) + dy);
    }
    return out;
}

Path2D reversed(const Path2D& path) { return Path2D(path.rbegin(), path.rend()); }

// A fixed pseudo-random scatter (own generator, same on every platform).
Path2D scatter(uint32_t seed, int n) {
    uint32_t s = seed;
    auto next = [&s] {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence does not depend on
        // the compiler. Dropping the low 8 bits leaves 24, and dividing by 2^24 gives a value from
        // 0 up to, but not including, 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<double>(s >> 8) / static_cast<double>(1u << 24);
    };
    Path2D out;
    for (int i = 0; i < n; ++i) {
        // x is drawn in a statement of its own: the order of two next() calls in one argument list
        // is not fixed, so a compiler could swap x and y.
        double x = next() * 500;
        out.emplace_back(x, next() * 500);
    }
    return out;
}

GeometricRecognizer loaded() {
    GeometricRecognizer r;
    r.loadTemplates();
    return r;
}

}  // namespace

TEST(StrokeRecognizer, BuiltInTemplatesAreStoredInOrderAndNormalised) {
    GeometricRecognizer r = loaded();
    const auto& t = r.getTemplates();
    // Fatal on a wrong count, since the checks below index t up to 4.
    ASSERT_EQ(t.size(), 5u);
    std::vector<int> kinds;
    for (const auto& g : t) kinds.push_back(g.kind);
    // The order matters further down: 0 and 1 are the lines, 2 is the circle and 4 the swipe.
    EXPECT_EQ(kinds, (std::vector<int>{E_INPUT_UP_TO_DOWN_LINE, E_INPUT_DOWN_TO_UP_LINE, E_INPUT_CIRCLE,
                                       E_INPUT_CIRCLE_R, E_INPUT_SWIPE_RIGHT}));
    for (const auto& g : t) {
        EXPECT_EQ(g.points.size(), 128u) << "kind " << g.kind;
        Point2D c = r.centroid(g.points);
        EXPECT_NEAR(c.x, 0, 1e-9);
        EXPECT_NEAR(c.y, 0, 1e-9);
    }
    // Lines have no width, the swipe no height.
    for (int i : {0, 1})
        for (const Point2D& p : t[i].points) EXPECT_EQ(p.x, 0);
    // The flat axis must be exactly 0, with no tolerance: rounding left in it and stretched to the
    // size of the square would turn a line into a scribble.
    for (const Point2D& p : t[4].points) EXPECT_EQ(p.y, 0);
    // The circle fills the square.
    Rectangle box = r.boundingBox(t[2].points);
    EXPECT_NEAR(box.width, 250, 1e-6);
    EXPECT_NEAR(box.height, 250, 1e-6);
}

TEST(StrokeRecognizer, SampleStrokesHaveTheirPointCounts) {
    SampleGestures s;
    EXPECT_EQ(s.getGestureUpToDownLine().size(), 15u);
    EXPECT_EQ(s.getGestureDownToUpLine().size(), 14u);
    EXPECT_EQ(s.getGestureCircle().size(), 44u);
    // One fewer than the circle, because the reverse stroke stops short of the circle's first
    // point.
    EXPECT_EQ(s.getGestureCircleR().size(), 43u);
    EXPECT_EQ(s.getSwipeRight().size(), 41u);
    // y grows downward, so an upward stroke runs from 14 to 1.
    EXPECT_EQ(s.getGestureDownToUpLine().front().y, 14);
    EXPECT_EQ(s.getGestureDownToUpLine().back().y, 1);
    EXPECT_EQ(s.getGestureCircleR().back().x, 124);  // the circle's second point
}

// Every template shape, drawn bigger, smaller, elsewhere and slightly tilted.
TEST(StrokeRecognizer, TemplateShapesAreRecognisedAtScalesAndTilts) {
    GeometricRecognizer r = loaded();
    SampleGestures s;
    struct Shape {
        const char* name;
        Path2D path;
        int kind;
    };
    // The lines are 14 units long: scale them up to finger size first.
    std::vector<Shape> shapes = {
        {"down line", transformed(s.getGestureUpToDownLine(), 10, 0, 0, 0), E_INPUT_UP_TO_DOWN_LINE},
        {"up line", transformed(s.getGestureDownToUpLine(), 10, 0, 0, 0), E_INPUT_DOWN_TO_UP_LINE},
        {"circle", s.getGestureCircle(), E_INPUT_CIRCLE},
        {"reverse circle", s.getGestureCircleR(), E_INPUT_CIRCLE_R},
        {"swipe out and back", s.getSwipeRight(), E_INPUT_SWIPE_RIGHT},
    };
    for (const Shape& shape : shapes)
        for (double scale : {0.25, 1.0, 4.0})
            for (double tilt : {-10.0, 0.0, 10.0}) {
                SCOPED_TRACE(std::string(shape.name) + " scale " + std::to_string(scale) + " tilt " +
                             std::to_string(tilt));
                RecognitionResult res = r.recognize(transformed(shape.path, scale, tilt, 300, 200));
                EXPECT_EQ(res.first, shape.kind);
                EXPECT_GT(res.second, 0.6);
                // Scale and offset are normalised away, so an untilted copy must score 1. For a
                // tilted one only the lower bound above is required.
                if (tilt == 0) {
                    EXPECT_NEAR(res.second, 1.0, 1e-9);
                }
            }
}

TEST(StrokeRecognizer, VerticalLinesOfAnyLengthMatchTheirDirection) {
    GeometricRecognizer r = loaded();
    for (double length : {3.0, 40.0, 900.0}) {
        Path2D down;
        // length is a double, so the division keeps fractions: length 40 at i = 10 gives y = 90.
        for (int i = 0; i <= 20; ++i) down.emplace_back(512, 70 + length * i / 20);
        RecognitionResult a = r.recognize(down);
        EXPECT_EQ(a.first, E_INPUT_UP_TO_DOWN_LINE) << length;
        EXPECT_NEAR(a.second, 1.0, 1e-9);
        // The same points in the opposite order: only their order tells the two lines apart.
        RecognitionResult b = r.recognize(reversed(down));
        EXPECT_EQ(b.first, E_INPUT_DOWN_TO_UP_LINE) << length;
        EXPECT_NEAR(b.second, 1.0, 1e-9);
    }
}

TEST(StrokeRecognizer, CircleDrawnBackwardsIsTheReverseCircleJustUnderOne) {
    GeometricRecognizer r = loaded();
    // The reversal keeps all 44 points, while the reverse sample has 43, so the match is close but
    // not exact.
    RecognitionResult res = r.recognize(reversed(SampleGestures().getGestureCircle()));
    EXPECT_EQ(res.first, E_INPUT_CIRCLE_R);
    EXPECT_GT(res.second, 0.97);
    EXPECT_LT(res.second, 0.99);
}

TEST(StrokeRecognizer, StraightHorizontalLineIsNearestToTheSwipeJustOverHalf) {
    GeometricRecognizer r = loaded();
    Path2D right;
    for (int i = 0; i < 20; ++i) right.emplace_back(i * 10, 5);
    // The swipe template goes out and back, so a one-way line resembles it only in part, whichever
    // way it is drawn.
    for (const Path2D& p : {right, reversed(right)}) {
        RecognitionResult res = r.recognize(p);
        EXPECT_EQ(res.first, E_INPUT_SWIPE_RIGHT);
        EXPECT_GT(res.second, 0.5);
        EXPECT_LT(res.second, 0.55);
    }
}

// Scribbles must not pass the touch input's 0.5 threshold.
TEST(StrokeRecognizer, NoiseScoresHalfOrLess) {
    GeometricRecognizer r = loaded();
    SampleGestures s;
    Path2D zigzag, spiral;
    for (int i = 0; i < 30; ++i) zigzag.emplace_back(i * 10, (i % 2) * 80);
    // The radius grows by 2 and the angle by 0.3 radians per point, so the spiral ends at radius
    // 198 after 29.7 radians, a little under five turns.
    for (int i = 0; i < 100; ++i) spiral.emplace_back(2.0 * i * std::cos(i * 0.3), 2.0 * i * std::sin(i * 0.3));
    // The circle started at the bottom of its rim: compared at angle 0 only.
    Path2D c = s.getGestureCircle();
    // Points 22 to 43 come first and 0 to 21 follow. Outline and direction stay the same, but
    // paths are compared point by point in order, so another start gives a large distance.
    Path2D fromBottom(c.begin() + 22, c.end());
    fromBottom.insert(fromBottom.end(), c.begin(), c.begin() + 22);

    struct Case {
        const char* name;
        Path2D path;
    };
    std::vector<Case> cases = {{"zigzag", zigzag}, {"spiral", spiral}, {"circle from the bottom", fromBottom}};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) cases.push_back({"scatter", scatter(seed, 40)});
    for (const Case& c2 : cases) {
        RecognitionResult res = r.recognize(c2.path);
        EXPECT_LE(res.second, 0.5) << c2.name << " kind " << res.first;
    }
}

TEST(StrokeRecognizer, OnePointAndZeroLengthPathsNeverPassTheThreshold) {
    GeometricRecognizer r = loaded();
    Path2D one = {Point2D(3, 4)};
    Path2D still(25, Point2D(640, 320));  // a finger that moved without moving

    EXPECT_EQ(r.resample(one).size(), 1u);
    // All 25 points coincide, so the path length is 0 and there is no interval to step by. One
    // point is kept, at its original place.
    Path2D resampled = r.resample(still);
    ASSERT_EQ(resampled.size(), 1u);
    EXPECT_EQ(resampled[0].x, 640);
    EXPECT_EQ(resampled[0].y, 320);
    // A single point is its own centroid and so moves to the origin. Its box has no width or
    // height, and scaling by that must not give NaN.
    Path2D normalised = r.normalizePath(still);
    ASSERT_EQ(normalised.size(), 1u);
    EXPECT_EQ(normalised[0].x, 0);
    EXPECT_EQ(normalised[0].y, 0);

    for (const Path2D& p : {one, still}) {
        RecognitionResult res = r.recognize(p);
        EXPECT_TRUE(std::isfinite(res.second));
        EXPECT_LT(res.second, 0.5);
        // The distance of the nearest template's first point from the origin.
        double nearest = std::numeric_limits<double>::max();
        for (const auto& t : r.getTemplates()) nearest = std::min(nearest, std::hypot(t.points[0].x, t.points[0].y));
        // The distance covers only as many pairs as the shorter path has, so a one-point path
        // meets just the first point of each template. That point sits at the origin, and the
        // nearest template decides the score.
        EXPECT_NEAR(res.second, 1 - nearest / r.getHalfDiagonal(), 1e-9);
    }
}

TEST(StrokeRecognizer, EmptyOrBrokenPathsNeverPassTheThreshold) {
    GeometricRecognizer r = loaded();
    // No points: no template lies at any distance.
    RecognitionResult empty = r.recognize({});
    // The kind carries the result here: the score stays at 1.0, above the threshold, although
    // nothing matched.
    EXPECT_EQ(empty.first, E_INPUT_UNKNOWN);
    EXPECT_EQ(empty.second, 1.0);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (double bad : {nan, inf}) {
        Path2D path = {Point2D(0, 0), Point2D(bad, 5), Point2D(10, 10)};
        RecognitionResult res = r.recognize(path);
        // Written as a negated comparison on purpose: a NaN score is not greater than 0.5 and
        // passes here, while EXPECT_LE would fail on it.
        EXPECT_FALSE(res.second > 0.5) << bad << " kind " << res.first;
    }
}

TEST(StrokeRecognizer, WithoutTemplatesAnyPathIsUnknownWithScoreZero) {
    GeometricRecognizer r;
    RecognitionResult res = r.recognize(SampleGestures().getGestureCircle());
    EXPECT_EQ(res.first, E_INPUT_UNKNOWN);
    // An empty template list gives 0.0, unlike an empty path with templates loaded, which gives
    // 1.0.
    EXPECT_EQ(res.second, 0.0);
}

TEST(StrokeRecognizer, TieKeepsTheEarlierTemplateAndAnUnusableTemplateNeverWins) {
    GeometricRecognizer r;
    // Added first, so that its missing distance would block the usable templates if it were ever
    // taken as the best so far.
    r.addTemplate(7, {});  // no points: no distance
    r.addTemplate(5, SampleGestures().getGestureCircle());
    // The same circle as kind 5, hence the same distance. A later template has to be strictly
    // nearer to replace an earlier one.
    r.addTemplate(6, SampleGestures().getGestureCircle());
    RecognitionResult res = r.recognize(SampleGestures().getGestureCircle());
    EXPECT_EQ(res.first, 5);
    EXPECT_NEAR(res.second, 1.0, 1e-9);
}

TEST(StrokeRecognizer, ResampleSpacesPointsEvenlyAlongThePath) {
    GeometricRecognizer r;
    struct Case {
        const char* name;
        Path2D path;
    };
    Path2D dense;
    // 1000 points, far more than the 128 wanted, so resampling has to thin them out. The two-point
    // case needs the opposite: 126 new points in between.
    for (int i = 0; i < 1000; ++i) dense.emplace_back(i * 0.37, std::sin(i * 0.01) * 80);
    std::vector<Case> cases = {
        {"two points", {Point2D(0, 0), Point2D(127, 0)}},
        {"corner", {Point2D(0, 0), Point2D(0, 300), Point2D(41, 300)}},
        {"dense curve", dense},
        {"circle", SampleGestures().getGestureCircle()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Path2D out = r.resample(c.path);
        ASSERT_EQ(out.size(), 128u);
        EXPECT_NEAR(out.front().x, c.path.front().x, 1e-9);
        // The end gets a looser tolerance than the start, since rounding adds up over the 127
        // steps.
        EXPECT_NEAR(out.back().x, c.path.back().x, 1e-6);
        EXPECT_NEAR(out.back().y, c.path.back().y, 1e-6);
        // Points lie one interval apart along the path, so no chord is longer.
        double interval = r.pathLength(c.path) / 127;
        // A chord that cuts a corner is shorter than the interval, so only an upper bound holds.
        // The corner case has length 300 + 41 = 341 and an interval of about 2.69.
        for (size_t i = 1; i < out.size(); ++i) EXPECT_LE(r.getDistance(out[i - 1], out[i]), interval * (1 + 1e-9));
    }
    // On a straight path every chord is the interval.
    Path2D line = r.resample({Point2D(0, 0), Point2D(254, 0)});
    // 128 points leave 127 gaps, and 254 / 127 = 2.
    for (size_t i = 1; i < line.size(); ++i) EXPECT_NEAR(line[i].x - line[i - 1].x, 2.0, 1e-9);
}

TEST(StrokeRecognizer, PathDistanceUsesTheShorterPath) {
    GeometricRecognizer r;
    Path2D a = {Point2D(0, 0), Point2D(3, 4)};
    Path2D b = {Point2D(0, 0)};
    // Only the first pair is compared; the point (3, 4) has no partner and is ignored.
    EXPECT_EQ(r.pathDistance(a, b), 0.0);
    EXPECT_DOUBLE_EQ(r.pathDistance(a, a), 0.0);
    // Both pairs lie 5 apart, and the result is their mean, not the sum of 10.
    EXPECT_DOUBLE_EQ(r.pathDistance(a, {Point2D(3, 4), Point2D(0, 0)}), 5.0);
    // With no pairs the mean is 0 / 0. NaN compares false with any number, so such a distance can
    // never be the smallest.
    EXPECT_TRUE(std::isnan(r.pathDistance({}, a)));
}
