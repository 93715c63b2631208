/*
 * Forwards the game's calls to the current host, checking paths and keys on the way, and brings
 * the host's answers back. Showing an ad records its rectangle and starts a delayed add of a black
 * layer to the running scene; hiding cancels that add or removes the layer. A request number and a
 * wanted flag decide whether a delayed add still counts. Video results travel the other way,
 * through the Director to the game thread, and end as a notification or a delayed message.
 */
#include "Platform/MavSDK.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <utility>

#include "GameLayout.h"
#include "Platform/Host.h"
#include "Utils/Notifications.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/base/String.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Scheduler.h"
#include "stage/storage/FileUtils.h"

using namespace stage;

namespace {

constexpr const char* kTag = "MavSDK";
constexpr const char* kAddLayerKey = "add_white_rectangle_key";
constexpr const char* kRetryKey = "delayShowBg";
constexpr const char* kVideoResultKey = "videoResult";
constexpr float kBackingDelay = 0.1f;
constexpr float kVideoFailedDelay = 0.1f;
constexpr int kBackingZOrder = 9999;
constexpr int kMaxBackingRetries = 3;

// The black layer under the native ad; tells the bridge when it goes.
class BackingLayer : public LayerColor {
public:
    // Reports its own end when a scene takes the layer down with it, so the bridge does not keep a
    // dangling pointer.
    ~BackingLayer() override {
        if (onDestroy) onDestroy(this);
    }
    std::function<void(LayerColor*)> onDestroy;
};

std::function<void()>& videoFailedPresenter() {
    static std::function<void()> presenter;
    return presenter;
}

Host* host() { return Host::get(); }

// The host's text, printable in one log line.
std::string printable(const std::string& text) {
    // The cast matters for UTF-8 text: where char is signed, a byte such as 0xC3 is negative and
    // would count as below 0x20 without it.
    std::string out;
    for (char c : text) out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return out;
}

}  // namespace

// The retry and video message timers have this object as target and must go with it. The layer may
// live on in its scene, so its callback is detached.
MavSDK::~MavSDK() {
    if (Director::hasInstance()) Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
    if (auto* layer = dynamic_cast<BackingLayer*>(_adBgLayer)) layer->onDestroy = nullptr;
}

// ---------------------------------------------------------------- plain calls

void MavSDK::share(const std::string&) { host()->share(); }
void MavSDK::comment() { host()->comment(); }
void MavSDK::showParentsMail() { host()->showParentsMail(); }
bool MavSDK::checkCanSaveImg() { return host()->checkCanSaveImg(); }
void MavSDK::ExitGame() { host()->ExitGame(); }
void MavSDK::hideBannerAD() { host()->hideBannerAD(); }
void MavSDK::showPopAD() { host()->showInterstitialAd(); }
bool MavSDK::HaveNativeAd() { return host()->hasNaiveAd(); }
bool MavSDK::canPlayVideo() { return host()->hasVideoAd(); }

void MavSDK::flushCapturePicture(const char* path) {
    if (!path || !*path) {
        STAGE_LOG_WARN(kTag, "flushCapturePicture: no picture path; the host is not called");
        return;
    }
    host()->flushCameraEnviroment(path);
}

void MavSDK::shareToEmail(const char* path) {
    if (!path || !*path) {
        STAGE_LOG_WARN(kTag, "shareToEmail: no picture path; the host is not called");
        return;
    }
    host()->sendEmail(path);
}

// Unlike a missing picture path, a missing key does not stop the call: the host is still asked,
// with an empty key.
void MavSDK::playVideo(const char* key) {
    if (!key) {
        STAGE_LOG_WARN(kTag, "playVideo: no key; asking with an empty one");
        key = "";
    }
    host()->playVideo(key);
}

std::string MavSDK::getCurrTime() {
    std::time_t now = static_cast<std::time_t>(Clock::epochSeconds());
    std::tm t{};
    localtime_r(&now, &t);
    char text[64];
    // tm_year counts from 1900 and tm_mon from 0, hence the additions: March is tm_mon 2 and
    // prints as 03.
    std::snprintf(text, sizeof text, "%d%02d%02d%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
    return text;
}

// ---------------------------------------------------------------- picture path

std::string MavSDK::checkCapturePath(const std::string& path, const std::string& writableFolder) {
    namespace fs = std::filesystem;
    // An embedded NUL would end the name early in any C call that takes it later.
    if (path.empty() || path.find('\0') != std::string::npos) return {};
    // Works on the text alone, so the file need not exist. "pics/../a.png" becomes "a.png", while
    // "../a.png" keeps its climb for the loop below to refuse.
    fs::path p = fs::path(path).lexically_normal();
    if (p.is_absolute()) {
        if (writableFolder.empty()) return {};
        fs::path base = fs::path(writableFolder).lexically_normal();
        // With the folder /data/files, /data/files/a.png becomes "a.png" and /other/a.png becomes
        // "../../other/a.png", which the loop below refuses.
        p = p.lexically_relative(base);
        if (p.empty()) return {};
    }
    // Inside the folder: a file name, not the folder itself, never climbing out.
    if (p.empty() || !p.has_filename() || p == ".") return {};
    for (const fs::path& part : p) {
        if (part == "..") return {};
    }
    return p.generic_string();
}

std::string MavSDK::getCaptureImgPath() {
    std::string given = host()->getCaptureImgPath();
    std::string name = checkCapturePath(given, FileUtils::getInstance()->getWritablePath());
    if (!name.empty()) return name;
    // Empty: the photo sees the failure and writes nothing.
    if (given.empty())
        STAGE_LOG_WARN(kTag, "the host gave no picture name");
    else
        STAGE_LOG_WARN(kTag, "the host's picture name \"%s\" is outside the writable folder; refused",
                       printable(given).c_str());
    return {};
}

// ---------------------------------------------------------------- native ad

void MavSDK::ShowNativeAdWithRect(int x, int y, int width, int height) {
    MavSDK* self = getInstance();
    // Each show gets a fresh set of retries; delayShowBg re-enters below this point, so its count
    // is kept.
    self->_bgRetryCount = 0;
    self->addNativeAdShowBg(x, y, width, height);
    host()->showNativeAd(x, y, width, height);
}

void MavSDK::addNativeAdShowBg(int x, int y, int width, int height) {
    _adX = x;
    _adY = y;
    _adWidth = width;
    _adHeight = height;
    // The rectangle and flag are stored before any delay, so a later attach or retry uses the
    // latest values.
    _adBgWanted = true;
    if (_adBgLayer) {
        // One layer at a time; it follows the latest rectangle.
        placeBackingLayer();
        return;
    }
    // Makes older pending adds stale. After show (1), hide (2) and show (3), a closure holding 1
    // no longer matches and does nothing.
    const unsigned request = ++_adBgRequest;
    Director* director = Director::getInstance();
    if (Scene* scene = director->getRunningScene()) {
        scene->scheduleOnce([this, scene, request](float) { attachBackingLayer(scene, request); }, kBackingDelay,
                            kAddLayerKey);
    } else {
        // Without a scene there is no node to carry the timer, so the global scheduler runs one
        // retry, which comes back through addNativeAdShowBg.
        director->getScheduler()->schedule([this](float) { delayShowBg(); }, this, 0, 0, kBackingDelay, false,
                                           kRetryKey, this);
    }
}

void MavSDK::delayShowBg() {
    // The count is read before it is raised: 0, 1 and 2 try again, and the fourth call, reading 3,
    // ends the chain.
    if (_bgRetryCount++ < kMaxBackingRetries && _adBgWanted) addNativeAdShowBg(_adX, _adY, _adWidth, _adHeight);
}

void MavSDK::attachBackingLayer(Node* scene, unsigned request) {
    // The ad may have been hidden, asked for again or given a layer during the delay; in each case
    // this add is dropped.
    if (!_adBgWanted || request != _adBgRequest || _adBgLayer) return;
    auto* layer = new BackingLayer();
    if (!layer->initWithColor(Color4B(0, 0, 0, 255), static_cast<float>(_adWidth), static_cast<float>(_adHeight))) {
        layer->release();
        return;
    }
    // Looks the bridge up when the layer dies instead of capturing it, because the bridge may be
    // gone by then.
    layer->onDestroy = [](LayerColor* gone) {
        if (MavSDK::hasInstance()) MavSDK::getInstance()->forgetBackingLayer(gone);
    };
    _adBgLayer = layer;
    _adBgParent = scene;
    scene->addChild(layer, kBackingZOrder);
    layer->release();  // the scene holds it now
    // Must follow addChild: the position is converted through the parent, which the layer lacks
    // until then.
    placeBackingLayer();
}

void MavSDK::placeBackingLayer() {
    if (!_adBgLayer) return;
    _adBgLayer->setContentSize(Size(static_cast<float>(_adWidth), static_cast<float>(_adHeight)));
    Vec2 corner(static_cast<float>(_adX), static_cast<float>(_adY));
    Node* parent = _adBgLayer->getParent();
    // The rectangle is in world coordinates, but a node's position is relative to its parent.
    _adBgLayer->setPosition(parent ? parent->convertToNodeSpace(corner) : corner);
}

void MavSDK::forgetBackingLayer(LayerColor* layer) {
    // A layer that is no longer the current one must not clear the pointer to its successor.
    if (_adBgLayer != layer) return;
    _adBgLayer = nullptr;
    _adBgParent = nullptr;
}

void MavSDK::HideNativeAd() {
    MavSDK* self = getInstance();
    // A pending add must not put the layer up after the ad is gone.
    self->_adBgWanted = false;
    // Also defuses an add waiting on a scene that is no longer running, which the unschedule below
    // does not reach.
    ++self->_adBgRequest;
    Director* director = Director::getInstance();
    director->getScheduler()->unschedule(kRetryKey, self);
    if (Scene* scene = director->getRunningScene()) scene->unschedule(kAddLayerKey);
    if (LayerColor* layer = self->_adBgLayer) {
        // The bridge forgets the layer and detaches its callback before the removal, which may
        // destroy it. The local pointer is needed because forgetting clears the member.
        self->forgetBackingLayer(layer);
        if (auto* backing = dynamic_cast<BackingLayer*>(layer)) backing->onDestroy = nullptr;
        layer->setVisible(false);
        layer->removeFromParent();
    }
    host()->hideNativeAd();
}

Rect MavSDK::getNativeAdRect() const {
    return Rect(static_cast<float>(_adX), static_cast<float>(_adY), static_cast<float>(_adWidth),
                static_cast<float>(_adHeight));
}

// ---------------------------------------------------------------- host results

void MavSDK::watchVideoComplete(int result, const char* key) {
    // A null key becomes an empty string, since building a std::string from null is undefined.
    watchVideoComplete(result, std::string(key ? key : ""));
}

// The closure owns a copy of the key, so the host's text may vanish before the next frame. Result
// 0 is passed on as failed 0; any other value, such as -1 or 7, as 1.
void MavSDK::watchVideoComplete(int result, const std::string& key) {
    if (!Director::hasInstance()) {
        STAGE_LOG_WARN(kTag, "video result %d for \"%s\" before the engine runs: dropped", result, key.c_str());
        return;
    }
    // One closure per result, so two results before a frame both arrive.
    Director::getInstance()->performFunctionInMainThread(
        [result, key] { MavSDK::getInstance()->videoResultCall(key.c_str(), result != 0 ? 1 : 0); });
}

void MavSDK::videoResultCall(const char* key, int failed) {
    if (failed == 0) {
        NotificationCenter::getInstance()->postNotification(notify::kWatchVideo, stage::String::create(key ? key : ""));
        return;
    }
    // Runs once, after the delay. The presenter is looked up when the timer fires, so one
    // installed in the meantime is used.
    Director::getInstance()->getScheduler()->schedule(
        [](float) {
            if (auto& presenter = videoFailedPresenter())
                presenter();
            else
                STAGE_LOG_INFO(kTag, "no rewarded video (message 5)");
        },
        this, 0, 0, kVideoFailedDelay, false, kVideoResultKey, this);
}

// Replaces the earlier presenter; an empty function brings back the log line.
void MavSDK::setVideoFailedPresenter(std::function<void()> presenter) { videoFailedPresenter() = std::move(presenter); }

Size MavSDK::getContentDesignSize() { return Size(GAME_DEFAULT_W, GAME_DEFAULT_H); }
