#pragma once
// The desktop window: an SDL2 window showing the software-rendered frame.
//
// The window draws the running scene after every frame (through the
// director's render hook), maps the left mouse button to touch 1, Escape and
// Backspace to the back key, follows resizes (the view's frame size), and
// tells the application when it is minimised and restored. Closing the
// window ends the loop with status 0.
//
// PIZZERIA_WINDOW_TEST=1 in the environment makes the loop inject, through
// SDL's own event queue, a click at the centre of the window (frames 10 and
// 12), a minimise and restore (from frame 15), the back key (frame 20) and a
// close (frame 30), and log each one as it is delivered.
#include <cstdint>
#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
typedef struct _cairo_surface cairo_surface_t;

namespace stage {
class GLView;
class Scene;
}  // namespace stage

namespace desktop {

struct SdlFunctions;

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // False (and one log line) when no window can be opened, SDL2 not loading
    // included. Without a display it logs nothing and noDisplay() is true: the
    // caller says what to do.
    bool open(const std::string& title, int width, int height);
    bool noDisplay() const { return noDisplay_; }
    // Attaches the view whose frame size follows the window, and the render hook.
    void attach(stage::GLView* view);
    // Steps frames in real time until the window closes, the game has no
    // scene left, shouldQuit() says so, or maxFrames (-1: no limit) frames
    // ran. Returns the exit status.
    int run(int maxFrames, const std::function<bool()>& shouldQuit = nullptr);
    void close();

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }

private:
    void renderFrame(stage::Scene* scene);
    bool makeFrameBuffer(int width, int height);
    // Returns false when the loop should end.
    bool pollEvents();
    void injectTestEvents(uint64_t frame);

    const SdlFunctions* sdl_ = nullptr;  // set once SDL2 is loaded
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    cairo_surface_t* frame_ = nullptr;
    stage::GLView* view_ = nullptr;  // retained
    int width_ = 0, height_ = 0;
    bool mouseDown_ = false;
    bool minimised_ = false;
    bool testMode_ = false;
    bool sdlStarted_ = false;
    bool noDisplay_ = false;
    int testStep_ = 0;
    int testWait_ = 0;
};

}  // namespace desktop
