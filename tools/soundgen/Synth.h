#pragma once
// Small synthesiser for the game's generated sounds: tones, noise, envelopes
// and a few recipes (effects, short musical loops, voice-like tone phrases).
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 22050;  // mono, samples per second

using Samples = std::vector<float>;

// What kind of sound a file is, chosen from its path and name.
enum class Recipe {
    Click,  // button taps, dial ticks
    Rise,   // opening, appearing, unlocking
    Fall,   // closing, leaving
    Chime,  // coins, stars, success
    Bell,   // door bell, cash register
    Noise,  // sweeping, brushing, scrubbing, pouring dry things
    Water,  // water, pouring liquid, spraying
    Thud,   // drops, bumps, presses
    Cut,    // knives, slicing
    Buzz,   // mixer, oven hum, engines
    Wrong,  // wrong choice, time lost
    Voice,  // a customer's short phrase
    Music,  // a looping tune
};

struct Plan {
    Recipe recipe = Recipe::Click;
    uint32_t seed = 0;  // varies pitch and rhythm between files of one recipe
    int timbre = 0;     // voices: one timbre per customer role
    bool loop = false;  // loops are written so their end meets their start
};

// Picks the recipe for a resource path and its readable name (may be empty).
Plan choose(const std::string& path, const std::string& name, bool isMusic, bool isLoop);

// Renders a plan; the result is in [-1, 1].
Samples render(const Plan& plan);

// FNV-1a, so every file gets its own fixed variation.
uint32_t hash(const std::string& text);

}  // namespace soundgen
