#pragma once
// Frame capture of the running scene to a PNG file.
#include <string>

namespace desktop {

// Draws the running scene at width x height (the design area letterboxed as
// the window shows it) and writes it to `path` (relative to the current
// folder; missing parent folders are made). False and one log line on failure.
bool writeScreenshot(const std::string& path, int width, int height);

}  // namespace desktop
