/*
 * Builds the recognizer's raw template strokes, a new path on each call. The two reversed strokes
 * are derived from their forward ones, so changing a forward stroke changes its reverse as well.
 */
#include "GUI/SampleGestures.h"

namespace FingerRecognizer {

Path2D SampleGestures::getGestureUpToDownLine() const {
    Path2D path;
    for (int y = 0; y <= 14; ++y) path.emplace_back(0, y);
    return path;
}

Path2D SampleGestures::getGestureDownToUpLine() const {
    Path2D down = getGestureUpToDownLine();
    // Stopping at rend() - 1 leaves out the forward path's first point, giving (0, 14) to (0, 1).
    // The forward path must not be empty for that step back to be valid.
    return Path2D(down.rbegin(), down.rend() - 1);
}

Path2D SampleGestures::getGestureCircle() const {
    static const double pts[][2] = {
        {127, 141}, {124, 140}, {120, 139}, {118, 139}, {116, 139}, {111, 140}, {109, 141}, {104, 144}, {100, 147},
        {96, 152},  {93, 157},  {90, 163},  {87, 169},  {85, 175},  {83, 181},  {82, 190},  {82, 195},  {83, 200},
        {84, 205},  {88, 213},  {91, 216},  {96, 219},  {103, 222}, {108, 224}, {111, 224}, {120, 224}, {133, 223},
        {142, 222}, {152, 218}, {160, 214}, {167, 210}, {173, 204}, {178, 198}, {179, 196}, {182, 188}, {182, 177},
        {178, 167}, {170, 150}, {163, 138}, {152, 130}, {143, 129}, {140, 131}, {129, 136}, {126, 139},
    };
    Path2D path;
    for (const auto& p : pts) path.emplace_back(p[0], p[1]);
    return path;
}

Path2D SampleGestures::getGestureCircleR() const {
    Path2D circle = getGestureCircle();
    return Path2D(circle.rbegin(), circle.rend() - 1);
}

Path2D SampleGestures::getSwipeRight() const {
    Path2D path;
    for (int x = 80; x <= 280; x += 10) path.emplace_back(x, 0);
    // Starts at 270 so that the turning point 280 appears once: 21 points out and 20 back, 41 in
    // all.
    for (int x = 270; x >= 80; x -= 10) path.emplace_back(x, 0);
    return path;
}

}  // namespace FingerRecognizer
