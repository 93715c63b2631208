/*
 * Shows the served customer's star rating and then lets the order go on. createUI prepares the
 * layout and plays the frame's opening clip, whose last frame calls showStars; if that clip cannot
 * play, a timer calls it instead. showStars starts the stars one after another, has showBadge
 * light the badges of the tiers reached, and schedules the Next button. onNext closes the popup
 * and hands over _closeCallback, which must therefore be set before createUI runs, since the path
 * without a layout copies it there.
 */
#include "Kitchen/MarkStarsForm.h"

#include <string>

#include "Entity/Player.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "stars";
constexpr const char* kRemoveKey = "MarkStarsForm::remove";
constexpr const char* kRevealKey = "MarkStarsForm::reveal";
constexpr const char* kNextKey = "MarkStarsForm::next";

constexpr int kStarSound = 74;
constexpr int kBadgeSound = 75;
constexpr float kSparkleDelay = 0.2f;
constexpr int kParticleZ = 100;

constexpr const char* kStarParticles[] = {"particle/rate/effect_pingxing01.plist",
                                          "particle/rate/effect_pingxing02.plist"};
constexpr const char* kBadgeParticles[] = {"particle/rate/effect_pingxing03.plist",
                                           "particle/rate/effect_pingxing04.plist"};

// The tiers: the star that reaches one, its badge node and that node's animation.
struct Tier {
    int star;
    const char* node;
    const char* timeline;
};
constexpr Tier kTiers[] = {
    {1, "File_ModelStar1", "ui/Node_pingxing1.csb"},
    {5, "File_ModelStar2", "ui/Node_pingxing2.csb"},
    {9, "File_ModelStar3", "ui/Node_pingxing3.csb"},
};

// Matches the exact star, not a range, so each badge is triggered once. A rating of 6 passes 1 and
// 5 and shows two badges; stars 2, 3, 4 and 6 find no tier.
const Tier* tierAt(int star) {
    for (const Tier& t : kTiers)
        if (t.star == star) return &t;
    return nullptr;
}

// Runs the clip of the timeline file once on node; false when it cannot.
bool playOnce(Node* node, const char* file, std::function<void()> atLastFrame = nullptr) {
    // Each call makes its own timeline. On failure atLastFrame is never called, so a caller that
    // depends on it has to act on the false result, as createUI does.
    ui::ActionTimeline* timeline = ui::LayoutReader::createTimeline(file);
    if (!timeline || !timeline->IsAnimationInfoExists(MarkStarsForm::kClip)) {
        STAGE_LOG_WARN(kTag, "%s has no clip \"%s\"", file, MarkStarsForm::kClip);
        return false;
    }
    node->runAction(timeline);
    // Set before play, so the callback is in place when the clip starts.
    if (atLastFrame) timeline->setLastFrameCallFunc(std::move(atLastFrame));
    timeline->play(MarkStarsForm::kClip, false);
    return true;
}

// The particles added to node at its middle (by its scale when scaled).
void sparkle(Form* form, Node* node, const char* const (&files)[2], bool scaled) {
    // For a node of 100 x 80 at scale 0.5 the scaled middle is (25, 20), the unscaled one (50,
    // 40). Stars use the first form, badges the second.
    const Size& size = node->getContentSize();
    const Vec2 middle = scaled ? Vec2(size.width * 0.5f * node->getScaleX(), size.height * 0.5f * node->getScaleY())
                               : Vec2(size.width * 0.5f, size.height * 0.5f);
    for (const char* file : files) form->addParticleOnNode(file, node, middle, kParticleZ);
}

}  // namespace

MarkStarsForm* MarkStarsForm::create() { return createAuto<MarkStarsForm>(); }

MarkStarsForm::MarkStarsForm() : LayoutPopup(WINDOW_ID_STAR_MARKING, kLayoutFile, kTag) {}

MarkStarsForm::~MarkStarsForm() = default;

// Null for a star that reaches no tier.
const char* MarkStarsForm::badgeFor(int star) {
    const Tier* tier = tierAt(star);
    return tier ? tier->node : nullptr;
}

void MarkStarsForm::createUI() {
    // Without a layout the order still has to go on: close at once.
    std::function<void()> next = _closeCallback;
    // The lambda holds a copy of the callback rather than this, so it does not depend on the
    // form's member when it runs.
    _root = popup::attachLayout(this, kRemoveKey, [next] {
        if (next) next();
    });
    if (!_root) {
        // Marks the popup as closing, so onNext ignores any press from here on.
        _bClosing = true;
        return;
    }
    GTools* tools = GTools::getInstance();
    _btnNext = popup::breathingButton(
        this, _root, "Btn_Next", [this](Ref* s, Widget::TouchEventType t) { onNext(s, t); }, kLayoutFile, kTag);
    if (_btnNext) {
        // Hidden until showStars schedules it, so the rating cannot be skipped before it has been
        // shown.
        _btnNext->setVisible(false);
        tools->autoLayoutNode(_btnNext, {LayoutCode::RIGHT});
    }
    _center = ui::Helper::seekWidgetByName(_root, popup::kBox);
    if (_center) {
        // Only the box's children show: the frame draws the box.
        _center->setCascadeOpacityEnabled(false);
        // With cascading left on, opacity 0 would hide the children as well.
        _center->setOpacity(0);
        tools->autoLayoutNode(_center, {LayoutCode::CENTER});
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"", kLayoutFile, popup::kBox);
    }
    _stars = ui::Helper::seekWidgetByName(_root, "Panel_Stars");
    if (!_stars) STAGE_LOG_WARN(kTag, "%s has no \"Panel_Stars\"; no star shows", kLayoutFile);

    Node* frame = ui::Helper::seekNodeByName(_root, "File_Bg");
    // playOnce is tried only when the frame exists. A false result means its callback will not
    // come, so the zero-delay timer takes over and showStars runs after createUI has returned.
    if (!frame || !playOnce(frame, kFrameTimeline, [this] { showStars(); })) {
        // No frame to open: the stars come at once.
        if (!frame) STAGE_LOG_WARN(kTag, "%s has no \"File_Bg\"", kLayoutFile);
        scheduleOnce([this](float) { showStars(); }, 0, kRevealKey);
    }
}

void MarkStarsForm::showStars() {
    // Lets the reveal happen once only, even if the last-frame callback fires again; a second run
    // would restart the stars and badges.
    if (_revealed) return;
    _revealed = true;
    const RoleArmature* customer = Player::getInstance()->currentRole();
    // No customer counts as 0 stars: the loop is skipped and only Next appears.
    const int count = customer ? customer->stars : 0;
    for (int i = 1; i <= count && i <= kMaxStars; ++i) {
        const std::string name = "File_Star" + std::to_string(i);
        Node* star = _stars ? ui::Helper::seekNodeByName(_stars, name) : nullptr;
        if (!star) {
            if (_stars) STAGE_LOG_WARN(kTag, "%s has no \"%s\"", kLayoutFile, name.c_str());
            // A badge depends on the count, not on the star's picture, so a missing star node does
            // not cost the player the tier. When the whole panel is missing, createUI has already
            // warned and the log line is left out here.
            showBadge(i);
            continue;
        }
        // playStarAnimation reads the star's number from this tag, so it must be set before the
        // call.
        star->setTag(i);
        playStarAnimation(star);
    }
    // Next comes whatever the count, 0 included, so every order can go on.
    scheduleOnce(
        [this](float) {
            if (_btnNext) _btnNext->setVisible(true);
        },
        kNextDelay, kNextKey);
}

// The number sets the wait: star 3 starts after three intervals, so the stars come one by one
// although all are started in the same loop. The particles follow 0.2 s after the clip and sound.
void MarkStarsForm::playStarAnimation(Node* star) {
    const int i = star->getTag();
    star->setVisible(true);
    star->stopAllActions();
    star->runAction(Sequence::create(DelayTime::create(i * kStarInterval), CallFunc::create([star] {
                                         playOnce(star, kStarTimeline);
                                         SoundManage::getInstance()->playSound(kStarSound);
                                     }),
                                     DelayTime::create(kSparkleDelay),
                                     CallFunc::create([this, star] { sparkle(this, star, kStarParticles, true); })));
    showBadge(i);
}

// Does nothing for stars between tiers. The badge is made visible before its clip is tried, so it
// still shows, with sound and particles, when the timeline file has no such clip.
void MarkStarsForm::showBadge(int star) {
    const Tier* tier = tierAt(star);
    if (!tier) return;
    Node* badge = ui::Helper::seekNodeByName(_root, tier->node);
    if (!badge) {
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"", kLayoutFile, tier->node);
        return;
    }
    badge->setVisible(true);
    playOnce(badge, tier->timeline);
    SoundManage::getInstance()->playSound(kBadgeSound);
    badge->runAction(Sequence::create(DelayTime::create(kSparkleDelay), CallFunc::create([this, badge] {
                                          sparkle(this, badge, kBadgeParticles, false);
                                      })));
}

void MarkStarsForm::onNext(Ref*, Widget::TouchEventType type) {
    // pressRelease is asked to stay silent with kNoSound, and the button sound is played below
    // once the press has counted.
    if (_bClosing || !pressRelease(_btnNext, type, kNoSound)) return;
    SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
    // Touch goes off before the closing starts, so a second tap cannot run the callback again.
    _btnNext->setTouchEnabled(false);
    settleButton(_btnNext);
    closeThen(_closeCallback);
}
