/*
 * Answers the game's host calls on a desktop, mostly with a log line. A published picture's path
 * is remembered so that a later share can report it; a newer picture replaces it. Quitting only
 * raises a flag, which the host loop has to poll.
 */
#include "DesktopBridge.h"

#include "Platform/MavSDK.h"
#include "stage/base/Log.h"

namespace desktop {
namespace {
constexpr const char* kTag = "desktop";
}

void DesktopBridge::share() {
    if (lastPicture_.empty())
        STAGE_LOG_INFO(kTag, "share: no picture yet");
    else
        STAGE_LOG_INFO(kTag, "share: %s", lastPicture_.c_str());
}

void DesktopBridge::comment() { STAGE_LOG_INFO(kTag, "rate the game: no store page on the desktop"); }

void DesktopBridge::showParentsMail() { STAGE_LOG_INFO(kTag, "parents' mail: no mail page on the desktop"); }

// The counter keeps names apart even when getCurrTime gives the same text twice.
std::string DesktopBridge::getCaptureImgPath() {
    // A fresh name per picture, relative to the writable folder.
    return "photo_" + MavSDK::getCurrTime() + "_" + std::to_string(++pictures_) + ".jpg";
}

void DesktopBridge::flushCameraEnviroment(const std::string& path) {
    lastPicture_ = path;
    STAGE_LOG_INFO(kTag, "picture saved: %s", path.c_str());
}

void DesktopBridge::sendEmail(const std::string& path) { STAGE_LOG_INFO(kTag, "mail the picture: %s", path.c_str()); }

void DesktopBridge::ExitGame() {
    STAGE_LOG_INFO(kTag, "the game asked to quit");
    quit_ = true;
}

// Reports back before returning, so the caller must be ready for the result during this call.
void DesktopBridge::playVideo(const std::string& key) {
    STAGE_LOG_INFO(kTag, "no rewarded videos on the desktop (key \"%s\")", key.c_str());
    MavSDK::watchVideoComplete(1, key);
}

}  // namespace desktop
