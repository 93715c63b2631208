#pragma once
// A scriptable host for unit tests.
//
// While it lives it is the current host (the one it replaced comes back when
// it goes). Every call is recorded as one line, "name" or "name arg ...", in
// order; queries answer the configured values. With `videoResult` set,
// playVideo reports that result for its key the way a real host does (handed
// to the game thread, delivered at the next frame).
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host.h"

class TestHost : public Host {
public:
    TestHost();
    ~TestHost() override;

    // ---- answers
    bool canSaveImg = true;
    std::string captureImgPath = "capture.jpg";
    bool nativeAdReady = true;
    bool videoReady = false;
    std::optional<int> videoResult;

    // ---- what the game asked, in order
    std::vector<std::string> calls;
    // How many recorded calls have this name (the line's first word).
    int count(const std::string& name) const;
    void clear() { calls.clear(); }

    void share() override;
    void comment() override;
    void showParentsMail() override;
    bool checkCanSaveImg() override;
    std::string getCaptureImgPath() override;
    void flushCameraEnviroment(const std::string& path) override;
    void sendEmail(const std::string& path) override;
    void ExitGame() override;
    void hideBannerAD() override;
    void showInterstitialAd() override;
    bool hasNaiveAd() override;
    void showNativeAd(int x, int y, int width, int height) override;
    void hideNativeAd() override;
    bool hasVideoAd() override;
    void playVideo(const std::string& key) override;

private:
    Host* previous_ = nullptr;
};
