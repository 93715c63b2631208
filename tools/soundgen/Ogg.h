#pragma once
// Ogg Vorbis encoding of a mono buffer, and the decode used to check a file.
#include <string>

#include "soundgen/Synth.h"

namespace soundgen {

// Encodes `samples` (mono, kRate) as Ogg Vorbis into `bytes`. The stream serial
// comes from `serial`, so the same input gives the same bytes.
bool encodeOgg(const Samples& samples, uint32_t serial, std::string& bytes);

}  // namespace soundgen
