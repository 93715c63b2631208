#pragma once
// The built-in template strokes of the recognizer, raw (before normalisation),
// in view orientation (y grows downwards).
#include "GUI/GeometricRecognizer.h"

namespace FingerRecognizer {

class SampleGestures {
public:
    // (0, 0), (0, 1) ... (0, 14).
    Path2D getGestureUpToDownLine() const;
    // The downward line from its last point back to its second: 14 points.
    Path2D getGestureDownToUpLine() const;
    // 44 points of a loop drawn anticlockwise, starting and ending near its top.
    Path2D getGestureCircle() const;
    // The loop from its last point back to its second: 43 points.
    Path2D getGestureCircleR() const;
    // (80, 0) to (280, 0) in steps of 10, then back to (80, 0).
    Path2D getSwipeRight() const;
};

}  // namespace FingerRecognizer
