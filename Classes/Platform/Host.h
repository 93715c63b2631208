#pragma once
// The host activity's static methods, as the game calls them.
//
// Each method has a fixed fallback: what the game gets when the host lacks
// the method. The base class answers every fallback, so a host overrides only
// what it offers. The fallbacks: checkCanSaveImg true, getCaptureImgPath
// empty, hasNaiveAd false (no ad is promised that cannot come), hasVideoAd
// false; every void call does nothing.
//
// One host is current for the whole process (`Host::get`, never null); until
// a host is installed the fallback host answers. Game thread only.
#include <string>

class Host {
public:
    Host() = default;
    virtual ~Host();
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    // Sharing, rating and the parents' page.
    virtual void share() {}
    virtual void comment() {}
    virtual void showParentsMail() {}
    // Pictures: may one be saved, the name for the next one (relative to the
    // writable folder), publishing a written picture and mailing it.
    virtual bool checkCanSaveImg() { return true; }
    virtual std::string getCaptureImgPath() { return {}; }
    virtual void flushCameraEnviroment(const std::string& path) {}
    virtual void sendEmail(const std::string& path) {}
    // Ends the application.
    virtual void ExitGame() {}
    // Advertisements. The native ad's rectangle is in design units, (x, y)
    // its lower-left corner.
    virtual void hideBannerAD() {}
    virtual void showInterstitialAd() {}
    virtual bool hasNaiveAd() { return false; }
    virtual void showNativeAd(int x, int y, int width, int height) {}
    virtual void hideNativeAd() {}
    // Rewarded videos. The host reports the result later, with the key.
    virtual bool hasVideoAd() { return false; }
    virtual void playVideo(const std::string& key) {}

    // The current host; the fallback host when none is installed.
    static Host* get();
    // Installs `host` (not owned; it must outlive its time as current host);
    // null goes back to the fallback host. Returns the host it replaces
    // (null when that was the fallback host).
    static Host* set(Host* host);
};
