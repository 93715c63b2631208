/*
 * Saves the running scene as a picture, making the target's folders first.
 */
#include "Screenshot.h"

#include <filesystem>

#include "stage/base/Log.h"
#include "stage/scene/SceneRenderer.h"

namespace desktop {

bool writeScreenshot(const std::string& path, int width, int height) {
    if (path.empty()) {
        STAGE_LOG_ERROR("screenshot", "no file name given");
        return false;
    }
    std::error_code ec;
    // An absolute path lets the log line tell where the picture went; if it cannot be worked out,
    // the path is used as given.
    std::filesystem::path full = std::filesystem::absolute(path, ec);
    if (ec) full = path;
    // A failure here is not reported on its own; the capture's result decides.
    if (full.has_parent_path()) std::filesystem::create_directories(full.parent_path(), ec);
    if (!stage::captureScene(full.string(), width, height)) return false;
    STAGE_LOG_INFO("screenshot", "wrote %s (%d x %d)", full.string().c_str(), width, height);
    return true;
}

}  // namespace desktop
