#pragma once
// The game's application object.
#include <optional>

#include "stage/app/Application.h"

class AppDelegate : public stage::Application {
public:
    AppDelegate() = default;
    ~AppDelegate() override = default;

    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // Desktop runs may fix the random seed instead of the time.
    void setSeedOverride(unsigned seed) { seedOverride_ = seed; }

private:
    std::optional<unsigned> seedOverride_;
};
