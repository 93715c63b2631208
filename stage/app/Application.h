#pragma once
// The application object a game derives from. Exactly one exists; the host
// creates it and calls its hooks: context attributes before the view exists,
// launch finished once, background and foreground any number of times.
namespace stage {

class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    virtual void initGLContextAttrs() {}
    // Returns false when the game cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
};

}  // namespace stage
