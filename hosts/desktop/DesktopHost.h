#pragma once
#include "HostOptions.h"

namespace desktop {

// Starts the game with the options and runs it; returns the exit status.
int runHost(const HostOptions& options);

}  // namespace desktop
