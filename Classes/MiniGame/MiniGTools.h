#pragma once
// The mini-game module's one door to whatever program hosts it, and its box
// of shared helpers.
//
// The module never calls the main game: it asks through the hooks below,
// which the launch bridge fills before the module's scene is pushed. An empty
// hook is skipped; a hook with a result answers false when empty. Besides the
// hooks the toolkit plays the module's own sound table (only while hook 0
// answers true), formats clock texts, registers frame animations and leaves
// the module (returnGameMainScene), which reports the result once and pops
// the module's scene.
#include <functional>
#include <string>

#include "stage/base/Geometry.h"
#include "stage/scene/Scene.h"

namespace stage {
class Node;
namespace ui {
class Widget;
}
}  // namespace stage

// What the module hands back when it is left.
enum MINI_GAME_RESULT : int {
    MINI_GAME_RESULT_PLAYED = 0,  // left from the menu after a game was started
    MINI_GAME_RESULT_WIN = 1,     // a game was quit with its target reached
    MINI_GAME_RESULT_NONE = 2,    // left from the menu without starting a game
};

// Rows of the module's sound table.
enum EFFECT_MUSIC : int {
    EFFECT_MUSIC_CAT_MEOW = 0,
    EFFECT_MUSIC_COIN1,
    EFFECT_MUSIC_COIN2,
    EFFECT_MUSIC_DECREASE_TIME,
    EFFECT_MUSIC_INCREASE_TIME,
    EFFECT_MUSIC_ESCAPE,
    EFFECT_MUSIC_HIT1,
    EFFECT_MUSIC_HIT2,
    EFFECT_MUSIC_HIT3,
    EFFECT_MUSIC_HIT4,
    EFFECT_MUSIC_HIT_MOUSE,
    EFFECT_MUSIC_ROPE,
    EFFECT_MUSIC_BUTTON,
    EFFECT_MUSIC_COUNTDOWN,
    EFFECT_MUSIC_GO,
    EFFECT_MUSIC_DAMAGE,
    EFFECT_MUSIC_JUNK,
    EFFECT_MUSIC_CAT_BG,
    EFFECT_MUSIC_FISH_BG,
    EFFECT_MUSIC_MOUSE_BG,
    EFFECT_MUSIC_GAME_WIN,
    EFFECT_MUSIC_GAME_OVER,
    EFFECT_MUSIC_COUNT
};

struct _MusicEffect {
    const char* ogg;  // preloaded and played
    const char* mp3;  // kept with the row, never played
    bool isMusic;     // decides only how the row is preloaded
};

// Two-phase creation of the module's layers: init, autorelease; null (the
// layer released) when init fails.
template <class T>
T* createInitialised(T* layer) {
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// A new scene holding layer (an empty scene when layer is null).
inline stage::Scene* sceneWith(stage::Node* layer) {
    stage::Scene* scene = stage::Scene::create();
    if (layer) scene->addChild(layer);
    return scene;
}

// The table, indexed by EFFECT_MUSIC; null for an index outside it.
const _MusicEffect* musicData(int index);

class MiniGTools {
public:
    using BoolHook = std::function<bool()>;
    using VoidHook = std::function<void()>;
    using RectHook = std::function<void(const stage::Rect&)>;
    using ResultHook = std::function<void(int)>;

    static MiniGTools* getInstance();

    // ---- the hooks, in their fixed order
    BoolHook soundEnabledHook;         // 0
    BoolHook nativeAdLoadedHook;       // 1
    BoolHook showAdLeaveGameHook;      // 2
    RectHook showNativeAdHook;         // 3
    VoidHook hideNativeAdHook;         // 4
    VoidHook showLoadingNativeAdHook;  // 5
    VoidHook reservedHook;             // 6
    VoidHook popAd1Hook;               // 7
    VoidHook popAd2Hook;               // 8
    VoidHook popAdConfirmHook;         // 9
    VoidHook normalPopAdHook;          // 10
    VoidHook hidePopAdHook;            // 11
    VoidHook showBannerAdHook;         // 12
    VoidHook hideBannerAdHook;         // 13
    BoolHook rejectPopAndNativeHook;   // 14
    BoolHook randomPopAvailableHook;   // 15

    // Empties every hook and the result callback.
    void clearHooks();

    // Hook 16: replaces any earlier callback.
    void SetResultCallback(ResultHook callback) { _resultCallback = std::move(callback); }
    bool hasResultCallback() const { return static_cast<bool>(_resultCallback); }

    // ---- hook accessors
    bool isSoundEnabled() const { return ask(soundEnabledHook); }
    bool isNativeAdLoaded() const { return ask(nativeAdLoadedHook); }
    bool isShowAdLeaveGame() const { return ask(showAdLeaveGameHook); }
    bool isRejectPopAndNative() const { return ask(rejectPopAndNativeHook); }
    bool isShowRandomPopAvailable() const { return ask(randomPopAvailableHook); }
    // Hook 3 over the node's box in world space.
    void showNativeAd(stage::Node* node);
    void hideNativeAd() { call(hideNativeAdHook); }
    void showLoadingNativeAd() { call(showLoadingNativeAdHook); }
    void showNormalPopAd() { call(normalPopAdHook); }
    void showBannerAd() { call(showBannerAdHook); }
    void hideBannerAd() { call(hideBannerAdHook); }
    void hidePopAd() { call(hidePopAdHook); }
    void showPop1() { call(popAd1Hook); }
    void showPop2() { call(popAd2Hook); }
    void showPop2AndConfirm() {
        call(popAd2Hook);
        call(popAdConfirmHook);
    }
    // Hook 7 now and, when it is set, hook 8 after delay seconds.
    void showPopAd(float delay);

    // ---- leaving
    // Stops the module's sound, runs the banner hook, unloads the games'
    // sheets and armatures, purges unused textures 0.02 s later, reports
    // result once and pops the module's scene. Only the first call of a visit
    // acts: a second one in the same visit (a double tap on quit, the close
    // button and the back key together) is logged and ignored, so it can
    // never pop the main game's scene too.
    void returnGameMainScene(int result);
    // The module's scene was pushed: the next returnGameMainScene acts.
    void beginVisit() { _leaving = false; }
    bool isLeaving() const { return _leaving; }

    // ---- sound (rows 0 to 21; anything else plays nothing)
    // The effect id, 0 when nothing plays (sound off or a bad row).
    unsigned playEffect(int index, bool loop = false);
    void stopEffect(int id);
    void playBgMusic(int index, bool loop = true);
    void preloadAllEffect();
    // Every effect and the music (the music data stay loaded).
    void stopAllSound();

    // ---- helpers
    // "m:ss" of a non-negative number of seconds (minutes wrap at 60).
    static std::string intToTime(int seconds);
    // Frames prefix01.png, prefix02.png ... below count from the frame
    // cache, up to the first missing one, as a 0.1 s-per-frame animation
    // under name. False (nothing added) when the first frame is missing.
    static bool addAnimation(const std::string& prefix, const std::string& name, int count);
    // The node's position in world space (through its parent).
    static stage::Vec2 toWorldPoint(const stage::Node* node);
    // The text of a number atlas or a text widget; nothing for anything else.
    static void setLabelText(stage::Node* label, const std::string& text);
    // Scale x and y so the node's content fills the window.
    static void fillWindow(stage::Node* node);
    // Touch off now, on again 0.5 s later.
    static void delayEnableWidget(stage::ui::Widget* widget);

    // Sheets and armatures the games load; unloaded when the module is left.
    static constexpr const char* kFindCatSheet = "Minigames/FindCat/FindCatAni.plist";
    static constexpr const char* kFindCatArmature = "Minigames/FindCat/FindCatAni.json";
    static constexpr const char* kFishingSheet = "Minigames/Fishing/Fishing.plist";
    static constexpr const char* kHitMouseSheet = "Minigames/HitMouse/hitmouse.plist";
    static constexpr const char* kHitMouseArmature = "Minigames/HitMouse/HitMouseAni.json";

private:
    MiniGTools() = default;
    static bool ask(const BoolHook& hook) { return hook && hook(); }
    static void call(const VoidHook& hook) {
        if (hook) hook();
    }

    ResultHook _resultCallback;
    bool _leaving = false;
};
