/*
 * Notes each request of the game as a line of text and answers questions from the public fields,
 * which a test sets beforehand. The constructor installs the object and the destructor undoes it,
 * so hosts nested in scope give way in reverse order.
 */
#include "TestHost.h"

#include "Platform/MavSDK.h"

TestHost::TestHost() { previous_ = Host::set(this); }

TestHost::~TestHost() {
    // If another host has been installed since, it stays in place.
    if (Host::get() == this) Host::set(previous_);
}

int TestHost::count(const std::string& name) const {
    int n = 0;
    // Without a space find returns npos and substr keeps the whole line. "sendEmail a.png" counts
    // for "sendEmail" but not for "send".
    for (const std::string& line : calls)
        if (line.substr(0, line.find(' ')) == name) ++n;
    return n;
}

void TestHost::share() { calls.push_back("share"); }
void TestHost::comment() { calls.push_back("comment"); }
void TestHost::showParentsMail() { calls.push_back("showParentsMail"); }

bool TestHost::checkCanSaveImg() {
    calls.push_back("checkCanSaveImg");
    return canSaveImg;
}

std::string TestHost::getCaptureImgPath() {
    calls.push_back("getCaptureImgPath");
    return captureImgPath;
}

void TestHost::flushCameraEnviroment(const std::string& path) { calls.push_back("flushCameraEnviroment " + path); }
void TestHost::sendEmail(const std::string& path) { calls.push_back("sendEmail " + path); }
void TestHost::ExitGame() { calls.push_back("ExitGame"); }
void TestHost::hideBannerAD() { calls.push_back("hideBannerAD"); }
void TestHost::showInterstitialAd() { calls.push_back("showInterstitialAd"); }

bool TestHost::hasNaiveAd() {
    calls.push_back("hasNaiveAd");
    return nativeAdReady;
}

void TestHost::showNativeAd(int x, int y, int width, int height) {
    calls.push_back("showNativeAd " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(width) + " " +
                    std::to_string(height));
}

void TestHost::hideNativeAd() { calls.push_back("hideNativeAd"); }

bool TestHost::hasVideoAd() {
    calls.push_back("hasVideoAd");
    return videoReady;
}

void TestHost::playVideo(const std::string& key) {
    calls.push_back("playVideo " + key);
    // The optional keeps "no result" apart from a result of 0; without one the call is just
    // recorded.
    if (videoResult) MavSDK::watchVideoComplete(*videoResult, key);
}
