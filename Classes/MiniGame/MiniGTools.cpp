/*
 * Shared helpers for the mini games, reached through one lasting object: sound, animation and
 * label utilities, plus hooks through which the host shows ads and receives a game's result.
 * Sounds are named by a row index that musicData checks, and the sound setting is consulted at
 * each request to play. Leaving a game goes through returnGameMainScene, which silences audio,
 * releases the games' sheets, reports the result and then pops the scene.
 */
#include "MiniGame/MiniGTools.h"

#include <cstdio>
#include <new>
#include <vector>

#include "stage/actions/Actions.h"
#include "stage/anim/AnimationCache.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/audio/AudioEngine.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrame.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Scheduler.h"
#include "stage/ui/Text.h"
#include "stage/ui/TextAtlas.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace {

constexpr const char* kTag = "minigame";
// Delay before unused textures are purged after leaving a game, in seconds.
constexpr float kPurgeDelay = 0.02f;
constexpr float kButtonHold = 0.5f;
constexpr float kAnimationFrameTime = 0.1f;

// Built once with the program; never changed.
const _MusicEffect musicDatas[EFFECT_MUSIC_COUNT] = {
    {"Minigames/Sound/catmiaomiao.ogg", "Minigames/Sound/catmiaomiao.mp3", false},
    {"Minigames/Sound/coin1.ogg", "Minigames/Sound/coin1.mp3", false},
    {"Minigames/Sound/coin2.ogg", "Minigames/Sound/coin2.mp3", false},
    {"Minigames/Sound/decreasetime.ogg", "Minigames/Sound/decreasetime.mp3", false},
    {"Minigames/Sound/increasetime.ogg", "Minigames/Sound/increasetime.mp3", false},
    {"Minigames/Sound/escape.ogg", "Minigames/Sound/escape.mp3", false},
    {"Minigames/Sound/hit1.ogg", "Minigames/Sound/hit1.mp3", false},
    {"Minigames/Sound/hit2.ogg", "Minigames/Sound/hit2.mp3", false},
    {"Minigames/Sound/hit3.ogg", "Minigames/Sound/hit3.mp3", false},
    {"Minigames/Sound/hit4.ogg", "Minigames/Sound/hit4.mp3", false},
    {"Minigames/Sound/hitmouse.ogg", "Minigames/Sound/hitmouse.mp3", false},
    {"Minigames/Sound/rope.ogg", "Minigames/Sound/rope.mp3", true},
    {"Minigames/Sound/button.ogg", "Minigames/Sound/button.mp3", false},
    {"Minigames/Sound/321.ogg", "Minigames/Sound/321.mp3", false},
    {"Minigames/Sound/go.ogg", "Minigames/Sound/go.mp3", false},
    {"Minigames/Sound/damage.ogg", "Minigames/Sound/damage.mp3", false},
    {"Minigames/Sound/junk.ogg", "Minigames/Sound/junk.mp3", false},
    {"Minigames/Sound/catbg.ogg", "Minigames/Sound/catbg.mp3", true},
    {"Minigames/Sound/fishbg.ogg", "Minigames/Sound/fishbg.mp3", true},
    {"Minigames/Sound/mousebg.ogg", "Minigames/Sound/mousebg.mp3", true},
    {"Minigames/Sound/gamewin.ogg", "Minigames/Sound/gamewin.mp3", true},
    {"Minigames/Sound/gameover.ogg", "Minigames/Sound/gameover.mp3", true},
};

AudioEngine* audio() { return AudioEngine::getInstance(); }

}  // namespace

// Returns null for an index outside the table, which both play methods test before reading a row.
// The index is the row's position, so the table's order must follow the sound constants. The row
// stays valid for the program's life.
const _MusicEffect* musicData(int index) {
    if (index < 0 || index >= EFFECT_MUSIC_COUNT) return nullptr;
    return &musicDatas[index];
}

MiniGTools* MiniGTools::getInstance() {
    // Created on first use and never deleted, so the pointer can be kept.
    static MiniGTools* instance = new (std::nothrow) MiniGTools();
    // Without memory for a few callables there is nothing sensible left to do.
    STAGE_CHECK(instance);
    return instance;
}

// Assigning a fresh object resets the other instance state along with the hooks, while pointers
// from getInstance stay valid.
void MiniGTools::clearHooks() { *this = MiniGTools(); }

void MiniGTools::showNativeAd(Node* node) {
    if (!showNativeAdHook || !node) return;
    const Rect box = node->getBoundingBox();
    Vec2 origin = box.origin;
    // The bounding box is in the parent's space, so its origin is converted to world space for the
    // hook. The size is passed on unconverted.
    if (Node* parent = node->getParent()) origin = parent->convertToWorldSpace(origin);
    showNativeAdHook(Rect(origin.x, origin.y, box.size.width, box.size.height));
}

void MiniGTools::showPopAd(float delay) {
    // Without the first hook the second is not scheduled either.
    if (!popAd1Hook) return;
    popAd1Hook();
    // Fires once after delay seconds and reads popAd2Hook at that moment, so a hook changed in the
    // meantime is the one called.
    Director::getInstance()->getScheduler()->schedule([this](float) { call(popAd2Hook); }, this, 0, 0, delay, false,
                                                      "SCHEDULE_CLEAR");
}

// The order matters: sound stops first, sheets are released, the result is reported while the
// game's scene is still on the stack, and the pop comes last.
void MiniGTools::returnGameMainScene(int result) {
    // A second request, such as a double tap on an exit button, would otherwise report twice and
    // pop one scene too many.
    if (_leaving) {
        STAGE_LOG_INFO(kTag, "returnGameMainScene(%d) while already leaving; ignored", result);
        return;
    }
    _leaving = true;
    stopAllSound();
    if (isShowAdLeaveGame())
        call(showBannerAdHook);
    else
        call(hideBannerAdHook);

    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    ArmatureDataManager* armatures = ArmatureDataManager::getInstance();
    frames->removeSpriteFramesFromFile(kFindCatSheet);
    armatures->removeArmatureFileInfo(kFindCatArmature);
    frames->removeSpriteFramesFromFile(kFishingSheet);
    frames->removeSpriteFramesFromFile(kHitMouseSheet);
    armatures->removeArmatureFileInfo(kHitMouseArmature);
    // Sprite frames are dropped above so that they no longer hold their textures; the purge then
    // runs from the scheduler a moment later instead of inside this call.
    Director::getInstance()->getScheduler()->schedule(
        [](float) { TextureCache::getInstance()->removeUnusedTextures(); }, this, 0, 0, kPurgeDelay, false,
        "schedule_clear");

    if (_resultCallback) {
        // Cleared before the call, so a callback that launches again keeps its new handler.
        ResultHook callback = std::move(_resultCallback);
        _resultCallback = nullptr;
        callback(result);
    }
    Director* director = Director::getInstance();
    // The last scene is never popped, since nothing would be left to return to.
    if (director->getSceneStackSize() > 1)
        director->popScene();
    else
        STAGE_LOG_ERROR(kTag, "returnGameMainScene(%d): no scene below the module's; nothing popped", result);
}

// Returns the engine's sound id, or 0 if the row is unknown or sound is off. Callers that want to
// stop a loop must keep the id.
unsigned MiniGTools::playEffect(int index, bool loop) {
    const _MusicEffect* row = musicData(index);
    if (!row) {
        STAGE_LOG_WARN(kTag, "playEffect: no sound row %d", index);
        return 0;
    }
    if (!isSoundEnabled()) return 0;
    const unsigned id = audio()->playEffect(row->ogg, loop, 1.0f, 0.0f, 1.0f);
    STAGE_LOG_DEBUG(kTag, "GTools::playEffect SoundId=%u  , key=%d", id, index);
    return id;
}

void MiniGTools::stopEffect(int id) {
    // Ignores 0 and negative values, so the result of a playEffect that played nothing can be
    // passed straight in.
    if (id > 0) audio()->stopEffect(static_cast<unsigned>(id));
}

void MiniGTools::playBgMusic(int index, bool loop) {
    const _MusicEffect* row = musicData(index);
    if (!row) {
        STAGE_LOG_WARN(kTag, "playBgMusic: no sound row %d", index);
        return;
    }
    // With sound off this returns before the stop below, so the current track is left as it is.
    if (!isSoundEnabled()) return;
    audio()->stopBackgroundMusic(false);
    audio()->preloadBackgroundMusic(row->ogg);
    audio()->playBackgroundMusic(row->ogg, loop);
}

void MiniGTools::preloadAllEffect() {
    for (const _MusicEffect& row : musicDatas) {
        // The flag only picks the preload channel here; how a row is played depends on which play
        // method is called.
        if (row.isMusic)
            audio()->preloadBackgroundMusic(row.ogg);
        else
            audio()->preloadEffect(row.ogg);
    }
}

void MiniGTools::stopAllSound() {
    audio()->stopAllEffects();
    audio()->stopBackgroundMusic(false);
}

// Minutes are not padded and wrap at 60: 125 gives "2:05", 59 gives "0:59" and 3600 gives "0:00".
// Negative input counts as 0.
std::string MiniGTools::intToTime(int seconds) {
    if (seconds < 0) seconds = 0;
    const int s = seconds % 60;
    const int m = (seconds / 60) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", m, s);
    return text;
}

// Collects numbered frames from 01 up to count - 1, so 99 tries 01 to 98, and stops at the first
// gap. With frames 01 to 12 present it makes a 12-frame animation of 1.2 seconds. The sheet must
// already be in the frame cache.
bool MiniGTools::addAnimation(const std::string& prefix, const std::string& name, int count) {
    std::vector<SpriteFrame*> found;
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    for (int i = 1; i < count; ++i) {
        char frame[256];
        std::snprintf(frame, sizeof frame, "%s%02d.png", prefix.c_str(), i);
        SpriteFrame* f = cache->getSpriteFrameByName(frame);
        if (!f) break;
        found.push_back(f);
    }
    if (found.empty()) {
        STAGE_LOG_WARN(kTag, "addAnimation: no frame %s01.png; \"%s\" not made", prefix.c_str(), name.c_str());
        return false;
    }
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(found, kAnimationFrameTime, 1), name);
    return true;
}

// A node's position is relative to its parent, so the parent does the conversion. A node without a
// parent returns its position unchanged, and null gives the zero point.
Vec2 MiniGTools::toWorldPoint(const Node* node) {
    if (!node) return Vec2::ZERO;
    if (const Node* parent = node->getParent()) return parent->convertToWorldSpace(node->getPosition());
    return node->getPosition();
}

// Blocks a quick second tap for half a second. Touch is switched on at the end even if the widget
// was disabled before the call.
void MiniGTools::delayEnableWidget(ui::Widget* widget) {
    if (!widget) return;
    widget->setTouchEnabled(false);
    widget->runAction(Sequence::create(DelayTime::create(kButtonHold),
                                       CallFunc::create([widget] { widget->setTouchEnabled(true); })));
}

// The label's real type is found at run time, since layout lookups return plain nodes. A null
// label or another node type is silently left alone.
void MiniGTools::setLabelText(Node* label, const std::string& text) {
    if (auto* atlas = dynamic_cast<ui::TextAtlas*>(label))
        atlas->setString(text);
    else if (auto* plain = dynamic_cast<ui::Text*>(label))
        plain->setString(text);
}

void MiniGTools::fillWindow(Node* node) {
    if (!node) return;
    const Size win = Director::getInstance()->getWinSize();
    const Size& size = node->getContentSize();
    // An empty node would cause a division by zero, so it keeps its scale.
    if (size.width <= 0 || size.height <= 0) return;
    // Width and height scale separately, so proportions may change: 480 by 320 in a 960 by 960
    // window gives 2 and 3. The content size ignores scale, so calling this again gives the same
    // result.
    node->setScale(win.width / size.width, win.height / size.height);
}
