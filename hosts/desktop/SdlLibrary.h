#pragma once
// SDL2 and SDL_mixer, loaded when the window or the sound device first needs
// them.
//
// A headless run never opens a window or plays a sound, so the program does
// not link these libraries (they pull some eighty more in, which the loader
// would bind before main). They are opened by their fixed sonames only, never
// by a path from outside, and stay loaded until the process ends. The host
// calls SDL through the tables below; the headers give the types, constants
// and signatures.
#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

namespace desktop {

inline constexpr const char* kSdlSoname = "libSDL2-2.0.so.0";
inline constexpr const char* kMixerSoname = "libSDL2_mixer-2.0.so.0";

// What the window and the audio backend call.
// clang-format off
#define DESKTOP_SDL_FUNCTIONS(X)                                                                             \
    X(SDL_InitSubSystem) X(SDL_QuitSubSystem) X(SDL_WasInit) X(SDL_GetError)                                 \
    X(SDL_GetCurrentVideoDriver) X(SDL_GetCurrentAudioDriver) X(SDL_CreateWindow) X(SDL_DestroyWindow)       \
    X(SDL_GetWindowID) X(SDL_GetWindowFlags) X(SDL_CreateRenderer) X(SDL_DestroyRenderer)                    \
    X(SDL_CreateTexture) X(SDL_DestroyTexture) X(SDL_UpdateTexture) X(SDL_RenderClear)                       \
    X(SDL_RenderCopy) X(SDL_RenderPresent) X(SDL_PollEvent) X(SDL_PushEvent)                                 \
    X(SDL_WaitEventTimeout) X(SDL_GetMouseState) X(SDL_GetPerformanceCounter) X(SDL_GetPerformanceFrequency) \
    X(SDL_Delay)

#define DESKTOP_MIXER_FUNCTIONS(X)                                            \
    X(Mix_Init) X(Mix_Quit) X(Mix_OpenAudio) X(Mix_CloseAudio)                \
    X(Mix_AllocateChannels) X(Mix_LoadMUS) X(Mix_FreeMusic) X(Mix_PlayMusic)  \
    X(Mix_HaltMusic) X(Mix_PauseMusic) X(Mix_ResumeMusic) X(Mix_PlayingMusic) \
    X(Mix_VolumeMusic) X(Mix_LoadWAV) X(Mix_FreeChunk) X(Mix_PlayChannel)     \
    X(Mix_HaltChannel) X(Mix_GetChunk) X(Mix_Volume) X(Mix_SetPanning)        \
    X(Mix_Pause) X(Mix_Resume) X(Mix_Playing)
// clang-format on

#define DESKTOP_DECLARE_FUNCTION(name) decltype(&::name) name = nullptr;
struct SdlFunctions {
    DESKTOP_SDL_FUNCTIONS(DESKTOP_DECLARE_FUNCTION)
};
struct MixerFunctions {
    DESKTOP_MIXER_FUNCTIONS(DESKTOP_DECLARE_FUNCTION)
};
#undef DESKTOP_DECLARE_FUNCTION

// SDL2's functions, the library loaded at the first call. Null when it cannot
// be loaded; sdlLoadError() says why (for the caller's log line).
const SdlFunctions* sdlFunctions();
const std::string& sdlLoadError();
// SDL_mixer's, the same way (SDL_mixer's own errors come from SDL_GetError).
const MixerFunctions* mixerFunctions();
const std::string& mixerLoadError();

// Fills the table from the library of that soname. False, with what was
// wrong in `error`, when the library cannot be opened or lacks a function.
bool loadFunctions(const char* soname, SdlFunctions& out, std::string& error);
bool loadFunctions(const char* soname, MixerFunctions& out, std::string& error);

}  // namespace desktop
