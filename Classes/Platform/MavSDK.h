#pragma once
// The game's only door to the host activity.
//
// Every host call goes through the current Host; a method the host
// lacks answers its fixed fallback (see Platform/Host.h). The calls are
// static, so both `MavSDK::hideBannerAD()` and
// `MavSDK::getInstance()->hideBannerAD()` work.
//
// The bridge also keeps the native ad's state: the last rectangle asked for
// and an opaque black layer drawn under the host's ad view. The layer is added
// to the running scene 0.1 s after the ad is shown (retried at most three
// times, 0.1 s apart, while no scene runs), follows a later rectangle, and is
// removed when the ad is hidden, also when the hide comes before the layer.
//
// Host results: `watchVideoComplete` may be called on any thread; each result
// runs `videoResultCall` on the game thread at the next frame. A watched video
// posts "ENotify_Finish_WatchVideo" with its key (a stage::String, passed on
// unchanged: listeners compare it with the key they asked for); a failed one
// shows the "no video" message 0.1 s later through the video-failed presenter.
// Everything else is game thread only.
#include <functional>
#include <string>

#include "Utils/Singleton.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {
class LayerColor;
class Node;
}  // namespace stage

class MavSDK : public mav::Singleton<MavSDK, stage::Ref> {
public:
    ~MavSDK() override;

    // ---- sharing, rating, parents
    // The text stays here: the host's share takes none.
    static void share(const std::string& text);
    static void comment();
    static void showParentsMail();

    // ---- pictures
    static bool checkCanSaveImg();
    // The file name for the next picture, relative to the writable folder;
    // empty when the host gives none or one that leaves the writable folder
    // (one log line), so the caller writes no picture.
    static std::string getCaptureImgPath();
    // Hands the full path of a written picture to the host, which publishes it.
    static void flushCapturePicture(const char* path);
    static void flushCapturePicture(const std::string& path) { flushCapturePicture(path.c_str()); }
    // Asks the host to mail the picture at the full path.
    static void shareToEmail(const char* path);
    static void shareToEmail(const std::string& path) { shareToEmail(path.c_str()); }

    // ---- application
    static void ExitGame();

    // ---- advertisements
    static void hideBannerAD();
    static void showBannerAD() {}  // no host call on this platform
    static void showPopAD();
    static bool HaveNativeAd();
    // (x, y): lower-left corner in world coordinates; design units.
    static void ShowNativeAdWithRect(int x, int y, int width, int height);
    static void HideNativeAd();

    // ---- rewarded videos
    static bool canPlayVideo();
    static void playVideo(const char* key);
    static void playVideo(const std::string& key) { playVideo(key.c_str()); }

    // ---- platform
    static bool isPhoneX() { return false; }
    static bool isIOS() { return false; }
    // Local time as "%d%02d%02d%02d%02d%02d" (year, month, day, hour, minute, second).
    static std::string getCurrTime();

    // ---- native entries the host calls (any thread)
    // Hands (result, key) to the game thread; result 0 means watched.
    static void watchVideoComplete(int result, const std::string& key);
    static void watchVideoComplete(int result, const char* key);
    // The design size the game lays out on: the stored layout size
    // (960 x 640 before launch); never touches the view.
    static stage::Size getContentDesignSize();

    // ---- game thread
    // failed 0: posts the watched notice with the key; otherwise the "no
    // video" message 0.1 s later (key "videoResult" on the global scheduler).
    void videoResultCall(const char* key, int failed);
    // Shows the "no video" message (message 5, single OK, above every popup).
    // The message box installs it; until then one log line stands in.
    static void setVideoFailedPresenter(std::function<void()> presenter);

    // The native ad's backing layer (the steps of ShowNativeAdWithRect).
    void addNativeAdShowBg(int x, int y, int width, int height);
    void delayShowBg();

    // The last native-ad rectangle asked for.
    stage::Rect getNativeAdRect() const;

    // Checks a capture name from the host against the writable folder: the
    // name relative to it, or empty when the name is unusable.
    static std::string checkCapturePath(const std::string& path, const std::string& writableFolder);

private:
    friend class mav::Singleton<MavSDK, stage::Ref>;
    MavSDK() = default;
    void attachBackingLayer(stage::Node* scene, unsigned request);
    void placeBackingLayer();
    void forgetBackingLayer(stage::LayerColor* layer);

    int _adX = 0;
    int _adY = 0;
    int _adWidth = 0;
    int _adHeight = 0;
    int _bgRetryCount = 0;
    stage::LayerColor* _adBgLayer = nullptr;  // not owned; its scene holds it
    stage::Node* _adBgParent = nullptr;
    // Counts show and hide requests: a pending add runs only while it is the
    // latest request and the ad is still wanted.
    unsigned _adBgRequest = 0;
    bool _adBgWanted = false;
};
