#pragma once
// The desktop's host activity: pictures go to the writable folder, sharing,
// mail and rating only log, ExitGame asks the run to end, and there are no
// ads (no native ad, no video; a video asked for anyway reports failure).
#include <string>

#include "Platform/Host.h"

namespace desktop {

class DesktopBridge : public Host {
public:
    // True once the game asked to quit; the host loop stops at the next frame.
    bool quitRequested() const { return quit_; }
    // The last picture the game published (full path).
    const std::string& lastPicture() const { return lastPicture_; }

    void share() override;
    void comment() override;
    void showParentsMail() override;
    bool checkCanSaveImg() override { return true; }
    std::string getCaptureImgPath() override;
    void flushCameraEnviroment(const std::string& path) override;
    void sendEmail(const std::string& path) override;
    void ExitGame() override;
    bool hasNaiveAd() override { return false; }
    bool hasVideoAd() override { return false; }
    void playVideo(const std::string& key) override;

private:
    bool quit_ = false;
    int pictures_ = 0;
    std::string lastPicture_;
};

}  // namespace desktop
