/*
 * Creates the single AppDelegate on the first native start and keeps ownership of it;
 * gameApplication lends out a plain pointer that callers must not delete.
 */
#include "GameMain.h"

#include <memory>

#include "AppDelegate.h"
#include "stage/base/Log.h"

namespace {
// Destroyed with the library's static objects.
std::unique_ptr<AppDelegate> gApplication;
}  // namespace

void gameNativeStart() {
    STAGE_LOG_DEBUG("main", "native start%s", gApplication ? ": the application already exists" : "");
    if (!gApplication) gApplication = std::make_unique<AppDelegate>();
}

AppDelegate* gameApplication() { return gApplication.get(); }
