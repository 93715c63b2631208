#pragma once
// What every harness shares: quiet logs, a private folder for inputs that
// the readers take as files, and a small scene for anything that draws.
#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Once per process: silences the log, makes the folder, starts the director
// with an empty running scene.
void setUp();
// Writes the input to `name` in the private folder; returns the full path.
std::string writeInput(const uint8_t* data, size_t size, const std::string& name);
// The private folder, ending with '/'.
const std::string& folder();

}  // namespace fuzz
