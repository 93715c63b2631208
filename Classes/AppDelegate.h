#pragma once
// The game's application object: fixes the design size and the layout
// globals at launch, prepares the run (random seed, search path "res",
// first-run saved values) and starts the first scene.
#include <optional>

#include "stage/app/Application.h"
#include "stage/base/Geometry.h"

class AppDelegate : public stage::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    // 8 bits per channel, depth 24, stencil 8, no multisampling.
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    // Stop and restart the frame loop; nothing else.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Desktop runs may fix the random seed instead of the time.
    void setSeedOverride(unsigned seed) { seedOverride_ = seed; }
    // Empty: seed from the time again.
    void setSeedOverride(std::optional<unsigned> seed) { seedOverride_ = seed; }

    // The design size for a window of w x h points: 640 high when wider than
    // 3:2, else 960 wide; always the window's aspect ratio.
    static stage::Size designSizeFor(float w, float h);

    // Seeds the random generator, puts "res" first on the search path and
    // writes the first-run values once.
    void initGameConfig();

private:
    std::optional<unsigned> seedOverride_;
};
