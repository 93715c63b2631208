/*
 * Makes sound effects, speech-like babble and short tunes from nothing but sines and noise. choose
 * turns a path and name into a plan (recipe, seed, timbre, loop), and render carries it out by
 * layering tones and noise into one buffer, then evens out the level. The random choices come from
 * one generator seeded by the path's hash, so the same plan gives the same samples. That also
 * makes the order and number of draws part of the result: an added draw changes what follows it.
 */
#include "soundgen/Synth.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace soundgen {
namespace {

constexpr float kPi = 3.14159265358979f;

// Small deterministic generator (xorshift), one per rendered file.
struct Rng {
    uint32_t s;
    // Xorshift can never leave a state of zero, so a zero seed is swapped for a fixed non-zero
    // one.
    explicit Rng(uint32_t seed) : s(seed ? seed : 0x9e3779b9u) {}
    uint32_t next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return s;
    }
    // Keeps 24 bits because a float holds integers of that size exactly.
    float unit() { return static_cast<float>(next() & 0xffffff) / static_cast<float>(0xffffff); }  // [0, 1]
    // Stretches [0, 1] to [-1, 1].
    float noise() { return unit() * 2.f - 1.f; }
};

// Truncates to whole samples.
int count(float seconds) { return static_cast<int>(seconds * kRate); }

// Attack-decay envelope: rises over `a` seconds, then falls exponentially.
float env(float t, float a, float decay) {
    // With an attack of 0 this branch is not taken for t >= 0, so there is no division by zero.
    // Both branches give 1 at t == a, so the curve has no jump.
    if (t < a) return t / a;
    // decay is the time taken to fall to about 37%. A decay of 100 is therefore nearly flat: after
    // 2 seconds the level is still about 98%.
    return std::exp(-(t - a) / decay);
}

// Adds a tone whose frequency glides from f0 to f1, with a few harmonics.
void tone(Samples& out, float start, float len, float f0, float f1, float gain, float decay,
          const float* harmonics = nullptr, int nh = 0) {
    const int first = count(start), n = count(len);
    // Grows the buffer but never shrinks it, and the loop adds to what is there, so tones and
    // noises can overlap in any order.
    if (static_cast<int>(out.size()) < first + n) out.resize(first + n, 0.f);
    float phase = 0.f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float f = f0 + (f1 - f0) * (t / len);
        // The phase is summed step by step because the frequency changes; sin(2 * pi * f * t) with
        // a moving f would glide too far.
        phase += 2.f * kPi * f / kRate;
        float v = std::sin(phase);
        // Entry h is the strength of multiple h + 2 of the base frequency, so {0.3, 0.1} adds the
        // second harmonic at 0.3 and the third at 0.1.
        for (int h = 0; h < nh; ++h) v += harmonics[h] * std::sin(phase * static_cast<float>(h + 2));
        // Short fade at the end so no tone clicks off.
        const float tail = std::min(1.f, (len - t) * 200.f);
        // tail drops below 1 only in the last 5 ms (1 / 200 s), and the fixed 4 ms attack does the
        // same job at the start.
        out[first + i] += gain * v * env(t, 0.004f, decay) * tail;
    }
}

// Adds filtered noise: `colour` near 0 is dark (low-passed), near 1 is bright.
void noise(Samples& out, Rng& rng, float start, float len, float gain, float colour, float attack, float decay) {
    const int first = count(start), n = count(len);
    if (static_cast<int>(out.size()) < first + n) out.resize(first + n, 0.f);
    float lp = 0.f;
    for (int i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // One-pole low-pass: each sample moves lp part of the way towards new noise. Colour 0
        // gives a step of 0.05, 0.6 gives 0.59 and 1 gives 0.95. One draw is used per sample, so
        // the length of a noise also affects later random values.
        lp += (rng.noise() - lp) * (0.05f + 0.9f * colour);
        const float tail = std::min(1.f, (len - t) * 100.f);
        out[first + i] += gain * lp * env(t, attack, decay) * tail;
    }
}

// Note 69 is 440 Hz and 12 notes double it, so 81 gives 880 Hz.
float midi(int note) { return 440.f * std::pow(2.f, static_cast<float>(note - 69) / 12.f); }

bool has(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

std::string lower(std::string s) {
    // The cast matters because tolower is undefined for negative char values, which non-ASCII
    // bytes can be.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// A loop of a few bars: bass, chords and a melody from a major pentatonic scale.
Samples music(Rng& rng) {
    static const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16};
    // Semitones above the root, one chord per bar: the triads on the first, fourth, fifth and
    // again first degree. Ending on the starting chord lets the loop restart smoothly. There must
    // be at least as many rows as bars.
    static const int progression[][3] = {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7}};
    // Root is a note from 55 to 59.
    const int root = 55 + static_cast<int>(rng.next() % 5);
    // A beat lasts 0.3, 0.35 or 0.4 s, so the 16 beats run from 4.8 to 6.4 s.
    const float beat = 0.3f + 0.05f * static_cast<float>(rng.next() % 3);
    const int bars = 4, beats = 4;
    Samples out(count(beat * bars * beats), 0.f);
    const float soft[] = {0.3f, 0.1f};
    for (int bar = 0; bar < bars; ++bar) {
        const int* chord = progression[bar];
        for (int b = 0; b < beats; ++b) {
            const float at = beat * static_cast<float>(bar * beats + b);
            // The bass plays the chord's lowest note an octave down: with root 55, the second bar
            // gives 55 - 12 + 5 = 48.
            tone(out, at, beat, midi(root - 12 + chord[0]), midi(root - 12 + chord[0]), 0.22f, 0.25f, soft, 2);
            // Chords sound on the second and fourth beats only, between the stronger bass notes.
            if (b % 2 == 1)
                for (int k = 0; k < 3; ++k)
                    tone(out, at, beat * 0.9f, midi(root + chord[k]), midi(root + chord[k]), 0.07f, 0.2f);
            // Melody: one or two notes a beat.
            const int notes = 1 + static_cast<int>(rng.next() % 2);
            for (int m = 0; m < notes; ++m) {
                const int step = scale[rng.next() % 8];
                // Two notes split the beat evenly: the second starts half a beat later and each is
                // half as long.
                tone(out, at + beat * static_cast<float>(m) / static_cast<float>(notes),
                     beat / static_cast<float>(notes), midi(root + 12 + step), midi(root + 12 + step), 0.16f, 0.18f,
                     soft, 2);
            }
        }
    }
    out.resize(count(beat * bars * beats));  // notes ringing past the end are cut so the loop meets itself
    return out;
}

// A short "sentence" of gliding tones; the timbre (pitch range, brightness,
// syllable speed) is the customer's.
Samples voice(Rng& rng, int timbre) {
    struct Look {
        float base, spread, speed;
        float harm[3];
    };
    static const Look looks[] = {
        {330.f, 90.f, 0.11f, {0.5f, 0.2f, 0.1f}},    // a child
        {420.f, 120.f, 0.10f, {0.3f, 0.1f, 0.05f}},  // a girl
        {150.f, 40.f, 0.16f, {0.6f, 0.4f, 0.2f}},    // grandpa
        {360.f, 100.f, 0.12f, {0.2f, 0.3f, 0.1f}},   // a young woman
        {200.f, 60.f, 0.12f, {0.7f, 0.3f, 0.2f}},    // a courier
        {280.f, 70.f, 0.14f, {0.4f, 0.2f, 0.3f}},    // an older lady
        {230.f, 80.f, 0.10f, {0.5f, 0.5f, 0.1f}},    // a rider
    };
    // The remainder keeps the index inside the table whatever timbre is passed.
    const Look& look = looks[static_cast<size_t>(timbre) % (sizeof looks / sizeof looks[0])];
    Samples out;
    // Two to five syllables.
    const int syllables = 2 + static_cast<int>(rng.next() % 4);
    float at = 0.02f;
    for (int s = 0; s < syllables; ++s) {
        // Between 0.8 and 1.4 times the speed value, so the first row gives 0.088 to 0.154 s.
        const float len = look.speed * (0.8f + 0.6f * rng.unit());
        const float f0 = look.base + look.spread * rng.noise();
        // The last syllable rises by a quarter, like the end of a question; the others end within
        // 10% of where they began.
        const float f1 = f0 * (s + 1 == syllables ? 1.25f : 0.9f + 0.2f * rng.unit());
        tone(out, at, len, f0, f1, 0.35f, len * 0.7f, look.harm, 3);
        // Leaves 30 ms of silence so that the syllables stay distinct.
        at += len + 0.03f;
    }
    return out;
}

}  // namespace

// This is 32-bit FNV-1a, relying on unsigned wrap-around. Reading the bytes as unsigned char keeps
// the value the same where char is signed. Any change here reseeds the sounds.
uint32_t hash(const std::string& text) {
    uint32_t h = 2166136261u;
    for (unsigned char c : text) h = (h ^ c) * 16777619u;
    return h;
}

Plan choose(const std::string& path, const std::string& name, bool isMusic, bool isLoop) {
    Plan p;
    p.seed = hash(path);
    p.loop = isLoop || isMusic;
    // Path and name are searched together, in lower case; the space stops a word from matching
    // across the join.
    const std::string t = lower(path + " " + name);
    // Tested before the voice and word rules, so a music path containing "voice" is still music,
    // and it loops even if neither flag was set.
    if (isMusic || has(t, "music") || has(t, "bgm")) {
        p.recipe = Recipe::Music;
        p.loop = true;
        return p;
    }
    if (has(t, "voice")) {
        // Voice ids are grouped by customer: 700s, 750s, 800s, 850s, 900-919, 920s.
        int id = 0;
        // Joins all digits in the path, folders included, into one number: "voice/751.ogg" gives
        // 751. A path without digits gives 0.
        for (char c : path)
            if (std::isdigit(static_cast<unsigned char>(c))) id = id * 10 + (c - '0');
        p.recipe = Recipe::Voice;
        // Division by 50 makes the groups: 700 / 50 = 14 and 14 % 7 = 0, while 750, 800 and 850
        // give 1, 2 and 3. Ids from 900 need their own tests because the split at 920 is not a
        // multiple of 50.
        p.timbre = id >= 920 ? 6 : id >= 900 ? 5 : (id / 50) % 7;
        return p;
    }
    struct Rule {
        const char* word;
        Recipe recipe;
    };
    // The first match wins, so order is the priority: "coin_drop" is a Chime because "coin" stands
    // before "drop". Words match anywhere in the text, and stems such as "slic" cover both "slice"
    // and "slicing". Place a new word with the rows above it in mind.
    static const Rule rules[] = {
        {"wrong", Recipe::Wrong},    {"decrease", Recipe::Wrong},  {"escape", Recipe::Wrong},
        {"gameover", Recipe::Wrong}, {"damage", Recipe::Wrong},    {"junk", Recipe::Fall},
        {"miao", Recipe::Rise},      {"despair", Recipe::Wrong},   {"fail", Recipe::Wrong},
        {"lose", Recipe::Wrong},     {"bell", Recipe::Bell},       {"register", Recipe::Bell},
        {"receipt", Recipe::Bell},   {"coin", Recipe::Chime},      {"star", Recipe::Chime},
        {"done", Recipe::Chime},     {"win", Recipe::Chime},       {"increase", Recipe::Chime},
        {"reward", Recipe::Chime},   {"unlock", Recipe::Rise},     {"level", Recipe::Chime},
        {"right", Recipe::Chime},    {"water", Recipe::Water},     {"liquid", Recipe::Water},
        {"spray", Recipe::Water},    {"detergent", Recipe::Water}, {"wash", Recipe::Water},
        {"splash", Recipe::Water},   {"sweep", Recipe::Noise},     {"brush", Recipe::Noise},
        {"scrub", Recipe::Noise},    {"flour", Recipe::Noise},     {"sprinkl", Recipe::Noise},
        {"knead", Recipe::Noise},    {"rope", Recipe::Noise},      {"whisk", Recipe::Noise},
        {"stir", Recipe::Noise},     {"cut", Recipe::Cut},         {"slic", Recipe::Cut},
        {"knife", Recipe::Cut},      {"mixer", Recipe::Buzz},      {"hum", Recipe::Buzz},
        {"engine", Recipe::Buzz},    {"van", Recipe::Buzz},        {"oven", Recipe::Buzz},
        {"bump", Recipe::Thud},      {"hit", Recipe::Thud},        {"drop", Recipe::Thud},
        {"press", Recipe::Thud},     {"egg", Recipe::Thud},        {"board", Recipe::Thud},
        {"lands", Recipe::Thud},     {"mould", Recipe::Thud},      {"open", Recipe::Rise},
        {"appear", Recipe::Rise},    {"start", Recipe::Rise},      {"welcome", Recipe::Rise},
        {"go", Recipe::Rise},        {"close", Recipe::Fall},      {"leave", Recipe::Fall},
        {"bye", Recipe::Fall},
    };
    // Stays in force when no word matches.
    p.recipe = Recipe::Click;
    for (const Rule& r : rules)
        if (has(t, r.word)) {
            p.recipe = r.recipe;
            break;
        }
    return p;
}

Samples render(const Plan& plan) {
    Rng rng(plan.seed);
    // Moves the pitch by -3 to +3 semitones (a factor of about 0.84 to 1.19), so files sharing a
    // recipe can differ. The remainder is cast to int before subtracting, as unsigned 0 - 3 would
    // wrap. It is drawn for every recipe, even those that ignore it.
    const float shift = std::pow(2.f, static_cast<float>(static_cast<int>(rng.next() % 7) - 3) / 12.f);
    Samples out;
    const float bright[] = {0.3f, 0.15f, 0.05f};
    switch (plan.recipe) {
        case Recipe::Click: tone(out, 0.f, 0.08f, 1200.f * shift, 900.f * shift, 0.5f, 0.02f, bright, 2); break;
        case Recipe::Rise: tone(out, 0.f, 0.25f, 400.f * shift, 900.f * shift, 0.4f, 0.15f, bright, 3); break;
        case Recipe::Fall: tone(out, 0.f, 0.25f, 800.f * shift, 350.f * shift, 0.4f, 0.15f, bright, 3); break;
        case Recipe::Chime: {
            const int notes[] = {76, 79, 84};
            // Notes start 0.07 s apart but last 0.5 s, so they ring over one another, 0.64 s in
            // all.
            for (int i = 0; i < 3; ++i)
                tone(out, 0.07f * static_cast<float>(i), 0.5f, midi(notes[i]) * shift, midi(notes[i]) * shift, 0.3f,
                     0.2f, bright, 2);
            break;
        }
        case Recipe::Bell: {
            // Second and fourth multiples with the third left silent, which gives the hollow ring.
            const float partials[] = {0.6f, 0.0f, 0.3f};
            tone(out, 0.f, 1.0f, 880.f * shift, 880.f * shift, 0.35f, 0.35f, partials, 3);
            tone(out, 0.25f, 1.0f, 660.f * shift, 660.f * shift, 0.35f, 0.35f, partials, 3);
            break;
        }
        case Recipe::Noise:
            // Three strokes laid end to end, 0.48 s altogether, each with its own swell and decay.
            for (int i = 0; i < 3; ++i) noise(out, rng, 0.16f * static_cast<float>(i), 0.16f, 0.5f, 0.6f, 0.04f, 0.06f);
            break;
        case Recipe::Water:
            // When looping, the bed of noise is longer and almost level, so it does not die away
            // before each restart.
            noise(out, rng, 0.f, plan.loop ? 2.0f : 0.8f, 0.45f, 0.25f, 0.05f, plan.loop ? 100.f : 0.4f);
            for (int i = 0; i < 4; ++i) {
                // Four short blips between 600 and 1100 Hz, each gliding up by 60% like a bubble.
                // f is a separate statement so that its draw surely comes before the one for the
                // start time.
                const float f = 600.f + 500.f * rng.unit();
                tone(out, 0.15f * static_cast<float>(i) + 0.05f * rng.unit(), 0.06f, f, f * 1.6f, 0.12f, 0.03f);
            }
            break;
        case Recipe::Thud:
            tone(out, 0.f, 0.2f, 180.f * shift, 70.f * shift, 0.7f, 0.06f);
            noise(out, rng, 0.f, 0.05f, 0.3f, 0.4f, 0.002f, 0.015f);
            break;
        case Recipe::Cut:
            noise(out, rng, 0.f, 0.09f, 0.6f, 1.0f, 0.002f, 0.025f);
            tone(out, 0.02f, 0.08f, 2500.f * shift, 1800.f * shift, 0.15f, 0.03f);
            break;
        case Recipe::Buzz: {
            // Close to 1/2, 1/3, 1/4 and 1/5, the harmonic strengths of a sawtooth wave.
            const float saw[] = {0.5f, 0.33f, 0.25f, 0.2f};
            const float len = plan.loop ? 2.0f : 1.0f;
            tone(out, 0.f, len, 110.f * shift, 110.f * shift, 0.25f, plan.loop ? 100.f : 0.6f, saw, 4);
            noise(out, rng, 0.f, len, 0.08f, 0.3f, 0.02f, plan.loop ? 100.f : 0.6f);
            break;
        }
        case Recipe::Wrong:
            // Two falling tones, the second lower, with 20 ms between them. shift is not used, so
            // the pitch is the same for every file with this recipe.
            tone(out, 0.f, 0.18f, 330.f, 300.f, 0.4f, 0.1f, bright, 3);
            tone(out, 0.2f, 0.3f, 250.f, 200.f, 0.4f, 0.15f, bright, 3);
            break;
        case Recipe::Voice: out = voice(rng, plan.timbre); break;
        case Recipe::Music: out = music(rng); break;
    }
    // Music is left out because its length is already a whole number of bars, and a fade would put
    // a dip at each restart.
    if (plan.loop && plan.recipe != Recipe::Music && !out.empty()) {
        // Cross-fade the ends so a looping effect does not click where it restarts.
        const int fade = std::min<int>(count(0.05f), static_cast<int>(out.size()) / 4);
        for (int i = 0; i < fade; ++i) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            // The weight is 0 at i = 0, so the first and last samples both become silent and meet
            // without a step.
            out[i] *= w;
            out[out.size() - 1 - i] *= w;
        }
    }
    // Normalise to a comfortable peak.
    float peak = 0.f;
    // Measured after the fades, so the result peaks at 0.7. Layers may add up past 1 before this:
    // a peak of 1.4 is halved. A silent or empty buffer has peak 0 and skips the division.
    for (float v : out) peak = std::max(peak, std::fabs(v));
    if (peak > 0.f)
        for (float& v : out) v *= 0.7f / peak;
    return out;
}

}  // namespace soundgen
