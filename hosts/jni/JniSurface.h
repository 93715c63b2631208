#pragma once
// What a host needs to run the game on its own thread: start with a frame
// size, one frame at a time, pause and resume, touches and the back key.
// Every call must come from that one thread, which is the game thread.
#include <string>

namespace jnihost {

enum class SurfaceTouch { Began = 0, Moved = 1, Ended = 2, Cancelled = 3 };

// Creates the view with the frame size (pixels) and launches the game.
// `resourceRoot`: the folder holding the game's "res" folder; `writableFolder`:
// where saved values and pictures go; empty keeps the defaults. A second start
// (the host's surface recreated) only takes the new frame size. False when the
// game could not start.
bool surfaceStart(int width, int height, const std::string& resourceRoot, const std::string& writableFolder);
// Runs one frame of the animation interval. False when no scene runs (the
// game has ended) or the game was not started.
bool surfaceFrame();
// The host went to the background / came back.
void surfacePause();
void surfaceResume();
// A finger at frame pixel (x, y), top-left origin; delivered with the next frame.
void surfaceTouch(int phase, int id, float x, float y);
// The back key (press and release), delivered with the next frame.
void surfaceBackKey();

}  // namespace jnihost
