#pragma once
// The game's process-wide state in one place: the configuration registries
// and the document cache, the form registry, the sound manager, the order
// in progress, the helpers' ad pacing, the skeleton cache, the mini-games'
// hooks and the day scene's stand-in builders.
//
// resetGameState() drops all of it, so that the next use starts as in a
// fresh process: launching calls it first, and every test fixture calls it
// around each test. It leaves alone what belongs to the engine or the host
// (the director, the saved-value store, the audio engine, the search paths).
// Call it with no scene running: live forms still point into the registries.

void resetGameState();
