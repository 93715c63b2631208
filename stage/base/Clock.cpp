/*
 * Reads the system clock, or while pinned a base plus the frame time advanced since pinning.
 */
#include "stage/base/Clock.h"

#include <chrono>
#include <cmath>

namespace stage {
namespace {
bool gPinned = false;
double gPinnedBase = 0;
double gVirtual = 0;
double realNow() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}
double now() { return gPinned ? gPinnedBase + gVirtual : realNow(); }
}  // namespace

int64_t Clock::epochSeconds() { return static_cast<int64_t>(std::floor(now())); }
// The small term absorbs rounding: 1.005 * 1000 comes out just under 1005 in doubles, and floor
// alone would give 1004.
int64_t Clock::epochMillis() { return static_cast<int64_t>(std::floor(now() * 1000.0 + 1e-6)); }
void Clock::pinEpoch(double seconds) {
    gPinned = true;
    gPinnedBase = seconds;
    gVirtual = 0;
}
void Clock::unpin() { gPinned = false; }
bool Clock::isPinned() { return gPinned; }
void Clock::advance(double seconds) { gVirtual += seconds; }

}  // namespace stage
