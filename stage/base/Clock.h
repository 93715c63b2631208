#pragma once
// Wall-clock reads for the game (dates, seeds). Headless runs pin the epoch:
// time then starts at the pinned value and moves only with the frame clock,
// so runs are reproducible.
#include <cstdint>

namespace stage {

class Clock {
public:
    // Seconds since 1970 (whole seconds) and milliseconds.
    static int64_t epochSeconds();
    static int64_t epochMillis();
    // Pins the epoch to `seconds`; virtual frame time is added to it.
    static void pinEpoch(double seconds);
    static void unpin();
    static bool isPinned();
    // Called by the director with each frame's time.
    static void advance(double seconds);
};

}  // namespace stage
