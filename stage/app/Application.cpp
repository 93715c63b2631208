/*
 * Tracks the current application in one global pointer: construction claims it, and destruction
 * clears it only if still held.
 */
#include "stage/app/Application.h"

#include "stage/base/Log.h"

namespace stage {
namespace {
Application* gApp = nullptr;
}

Application::Application() {
    if (gApp) STAGE_LOG_WARN("stage", "a second application object replaces the first");
    gApp = this;
}

Application::~Application() {
    if (gApp == this) gApp = nullptr;
}

Application* Application::getInstance() { return gApp; }

}  // namespace stage
