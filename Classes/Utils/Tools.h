#pragma once
// Older static helpers, kept for completeness; the game uses GTools instead.
#include <cstdint>
#include <cstdlib>

#include "stage/base/Clock.h"

class Tools {
public:
    // Seeds the C generator with the current time in milliseconds.
    static void initSrand() { std::srand(static_cast<unsigned>(getCurrentTimeMS())); }
    static int64_t getCurrentTimeMS() { return stage::Clock::epochMillis(); }
    // base + rand() % count; base for a count below 1.
    static int random(int base, int count) { return count < 1 ? base : base + std::rand() % count; }
    template <class... A>
    static void touchSpineFunc(A&&...) {}
};
