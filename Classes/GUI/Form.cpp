/*
 * Gives windows their common behaviour: registration with the window manager, the back key,
 * notices about tips, videos and rewards, and a set of shared node animations. Subscriptions made
 * on entering are undone on leaving, and the destructor clears what is left. Nearly all delayed
 * work is an action on some node, so it lasts only as long as that node keeps running its actions.
 * Many helpers first stop all actions of their node, which also drops callbacks still waiting
 * there.
 */
#include "GUI/Form.h"

#include <climits>
#include <utility>

#include "Data/SaveManage.h"
#include "GUI/AlertDialog.h"
#include "GUI/BuySuccessForm.h"
#include "GUI/UIManager.h"
#include "MiniGame/MiniGameBridge.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/Log.h"
#include "stage/base/String.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "forms";
// Three of these make up a squash, so a button callback comes 0.3 s after the press.
constexpr float kSquashStep = 0.1f;
constexpr float kOpenStep = 0.1f;
constexpr float kCloseGrow = 0.1f;
constexpr float kCloseShrink = 0.2f;
constexpr float kCloseStartScale = 0.8f;
constexpr float kPopScale = 1.05f;
constexpr float kOfferWallPopupDelay = 0.5f;
constexpr float kRedDotDelay = 5.0f;
constexpr int kParticleZOrder = 10;
constexpr int kPopupZOrder = 10;

NotificationCenter* notices() { return NotificationCenter::getInstance(); }
void playEffect(RES_SOUND_ID id) { SoundManage::getInstance()->playSound(id); }

}  // namespace

// ---------------------------------------------------------------- lifecycle

Form::Form(WINDOW_ID id) : _windowId(id) {
    // Only the Form part exists at this moment: a virtual call on the pointer would reach Form's
    // version and not the subclass's.
    UIManager::getInstance()->createForm(id, this);
    MavSDK::hideBannerAD();
}

Form::~Form() {
    if (isValidWindowId(_windowId)) UIManager::getInstance()->releaseForm(_windowId, this);
    // The listener's lambda holds a bare this. onExit normally removes it; this covers a form
    // destroyed with the listener still registered.
    if (_keyboardListener && Director::hasInstance())
        Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboardListener);
    // Whatever a subclass left subscribed must not call into a dead form.
    notices()->removeAllObservers(this);
    _ownerForm = nullptr;
    _subWindowCallback = nullptr;
    _videoKey.clear();
}

// A subclass with its own init has to call this one before it reads _winSize.
bool Form::init() {
    if (!Layer::init()) return false;
    _winSize = Director::getInstance()->getWinSize();
    return true;
}

void Form::onEnter() {
    Layer::onEnter();
    // A form can enter more than once; the null check keeps it at one listener, and onExit makes
    // room for the next.
    if (_bBackKeyEnabled && !_keyboardListener) {
        auto* listener = EventListenerKeyboard::create();
        listener->onKeyReleased = [this](KeyCode key, Event* event) { onKeyReleased(key, event); };
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
        _keyboardListener = listener;
    }
    if (_bTipsEnabled) {
        // The flag keeps a repeated entry from subscribing twice.
        if (!_bObservingTips)
            notices()->addObserver(
                this, [this](Ref* o) { refreshTips(o); }, notify::kRefreshTips);
        _bObservingTips = true;
        // Notices posted while the form was off screen did not reach it, so it catches up at once.
        refreshTips(nullptr);
    }
    if (hidesBannerOnEnter(_windowId)) MavSDK::hideBannerAD();
}

void Form::onExit() {
    Layer::onExit();
    if (_keyboardListener) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(_keyboardListener);
        _keyboardListener = nullptr;
    }
    // Undoes only what onEnter subscribed, as recorded by the flag.
    if (_bTipsEnabled && _bObservingTips) {
        notices()->removeObserver(this, notify::kRefreshTips);
        _bObservingTips = false;
    }
}

void Form::onKeyReleased(KeyCode keyCode, Event* event) {
    if (keyCode != KeyCode::KEY_BACK) return;
    // The topmost form takes the key alone, also when its id asks for nothing.
    if (event) event->stopPropagation();
    // The window id alone decides what the key does. CLOSE_FORM calls closeForm with null, so an
    // override must cope with having no sender.
    switch (backKeyRuleFor(_windowId)) {
        case BackKeyRule::EXIT_GAME: MavSDK::ExitGame(); break;
        case BackKeyRule::GO_BACK_MENU: notices()->postNotification(notify::kGoBackMenu); break;
        case BackKeyRule::CLOSE_FORM: closeForm(nullptr); break;
        case BackKeyRule::NONE: break;
    }
}

// ---------------------------------------------------------------- hooks

void Form::offerWallReward(Ref* amount) {
    // The cast also gives null for a null argument, so a missing amount and a wrong type end in
    // the same warning.
    auto* boxed = dynamic_cast<Integer*>(amount);
    if (!boxed || boxed->value <= 0) {
        STAGE_LOG_WARN(kTag, "offer wall reward without a positive coin count (%s); nothing added",
                       boxed ? std::to_string(boxed->value).c_str() : "no Integer");
        return;
    }
    const int add = boxed->value;
    // The coins are booked before the wait, so a form that goes away within the 0.5 s loses only
    // the popup, not the reward.
    SaveManage::getInstance()->addIntSave(SAVE_ID_INT_COIN, add, 0);
    STAGE_LOG_INFO(kTag, "offer wall reward: %d coins", add);
    delayExecute(this, kOfferWallPopupDelay, [this, add] {
        if (BuySuccessForm* popup =
                BuySuccessForm::create(kCoinRewardPicture, ui::TextureResType::LOCAL, 1.0f, nullptr, add))
            addChild(popup, kPopupZOrder);
    });
}

// Pays out only when the notice carries the key this form is waiting for. A notice for another
// key, or without a String, still leads to the refresh at the end.
void Form::watchVideoSuccess(Ref* obj) {
    if (auto* key = dynamic_cast<stage::String*>(obj)) {
        if (!_videoKey.empty() && key->value == _videoKey) {
            // Cleared before finishing, so a second notice with the same key pays nothing, and a
            // new video requested inside finishVideoWatch keeps its own key.
            _videoKey.clear();
            finishVideoWatch(key->value);
        } else {
            STAGE_LOG_INFO(kTag, "video \"%s\" was not asked for by window %d (pending \"%s\")", key->value.c_str(),
                           _windowId, _videoKey.c_str());
        }
    }
    refresh(nullptr);
}

void Form::refreshTips(Ref*) { STAGE_LOG_DEBUG(kTag, "refreshTips on window %d", _windowId); }

// ---------------------------------------------------------------- ads, videos, listeners

void Form::hideBanner() { MavSDK::hideBannerAD(); }
void Form::showBanner() { MavSDK::showBannerAD(); }
void Form::showPopAD() { MavSDK::showPopAD(); }

void Form::addVideoListener() {
    // Removing first makes repeated calls harmless: one notice still gives one call.
    notices()->removeObserver(this, notify::kWatchVideo);
    notices()->addObserver(
        this, [this](Ref* o) { watchVideoSuccess(o); }, notify::kWatchVideo);
}

void Form::removeVideoListener() { notices()->removeObserver(this, notify::kWatchVideo); }

void Form::showRewardVideo(std::string key) {
    // Stored before playback starts, so even a success reported during the playVideo call finds
    // its key.
    _videoKey = std::move(key);
    AlertDialog::installVideoFailedPresenter();
    MavSDK::playVideo(_videoKey);
}

void Form::playMiniGame(bool showAdOnLeave, std::function<void()> done) {
    MiniGameBridge::launch(this, showAdOnLeave, std::move(done));
}

void Form::addUnlockTipsListenter() {
    // The notice and the observer are the same as in onEnter's tips subscription, so this replaces
    // that one and the form is not called twice.
    notices()->removeObserver(this, notify::kRefreshTips);
    notices()->addObserver(
        this, [this](Ref* o) { refreshTips(o); }, notify::kRefreshTips);
}

void Form::removeUnlockTipsListenter() { notices()->removeObserver(this, notify::kRefreshTips); }

void Form::addOfferWallListener() {
    notices()->removeObserver(this, notify::kOfferWall);
    notices()->addObserver(
        this, [this](Ref* o) { offerWallReward(o); }, notify::kOfferWall);
}

void Form::removeOfferWallListener() { notices()->removeObserver(this, notify::kOfferWall); }

void Form::playVideo(std::string key, Widget* widget) {
    _videoWidget = widget;
    // Counted when the dialog is requested, whatever the player answers.
    ++_videoRequests;
    // The dialog may answer after this form has left its parent: keep it.
    RefPtr<Form> self(this);
    AlertDialog* dialog = AlertDialog::createWatchVideoDialog([self, key](int pressed) {
        // Any other button ends the request here, with _videoKey unchanged.
        if (pressed != ALERT_DIALOG_BUTTON_VIDEO) return;
        // Asked at the moment of the answer, since a video may have become available or run out
        // while the dialog was open.
        if (MavSDK::canPlayVideo()) {
            self->showRewardVideo(key);
        } else if (AlertDialog* none = AlertDialog::createDialog(AlertDialog::kNoVideoMessageId, false, nullptr)) {
            none->show();
        }
    });
    if (dialog) dialog->show();
}

// ---------------------------------------------------------------- shared animations

FiniteTimeAction* Form::squash(float x1, float y1, float x2, float y2) {
    // Two distortions and a return to 1, 0.1 s each. The node ends at scale 1 even if it had
    // another scale before.
    return Sequence::create(ScaleTo::create(kSquashStep, x1, y1), ScaleTo::create(kSquashStep, x2, y2),
                            ScaleTo::create(kSquashStep, 1.0f, 1.0f));
}

// The callback is the last step, so it runs after the squash. A second press before that stops the
// first sequence together with its callback.
void Form::ButtonAction(Node* node, std::function<void()> callback) {
    if (!node) return;
    node->stopAllActions();
    std::vector<FiniteTimeAction*> steps{squash(1.3f, 0.7f, 0.7f, 1.3f)};
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    node->runAction(Sequence::create(steps));
}

// Animates on BEGAN and gives true only for ENDED, so a caller can act on the result alone; a move
// or a cancelled touch gives false.
bool Form::pressRelease(Widget* button, Widget::TouchEventType type, RES_SOUND_ID pressSound) {
    if (type == Widget::TouchEventType::BEGAN) {
        if (pressSound != kNoSound) playEffect(pressSound);
        ButtonAction(button);
        return false;
    }
    return type == Widget::TouchEventType::ENDED;
}

void Form::settleButton(Node* button) {
    if (!button) return;
    // Stopping a squash midway leaves the node distorted, hence the scale is set back by hand.
    button->stopAllActions();
    button->setScale(1);
}

// Works like ButtonAction but scales both axes alike, to 1.2, then 0.8, then 1.
void Form::ButtonAction2(Node* node, std::function<void()> callback) {
    if (!node) return;
    node->stopAllActions();
    std::vector<FiniteTimeAction*> steps{squash(1.2f, 1.2f, 0.8f, 0.8f)};
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    node->runAction(Sequence::create(steps));
}

void Form::RepeatButtonAction(Node* node) {
    STAGE_CHECK(node);
    if (!node) return;
    node->stopAllActions();
    // One round lasts 1.3 s: 0.3 s of squash and 1 s of rest.
    node->runAction(RepeatForever::create(Sequence::create(squash(1.3f, 0.7f, 0.7f, 1.3f), DelayTime::create(1.0f))));
}

void Form::ButtonBreathAction(Node* node) {
    STAGE_CHECK(node);
    if (!node) return;
    node->stopAllActions();
    // Grows to 1.1 and returns to 1 in 2 s, until something stops the node's actions.
    node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.0f, 1.1f), ScaleTo::create(1.0f, 1.0f))));
}

// The length of one of the three scale steps in delayShowNode, so a node appears in 0.15 s when
// fast, 0.45 s when slow and 0.3 s otherwise.
float Form::showStepTime(int speed) {
    switch (speed) {
        case FORM_SHOW_SPEED_FAST: return 0.05f;
        case FORM_SHOW_SPEED_SLOW: return 0.15f;
        default: return 0.1f;
    }
}

void Form::delayShowNode(Node* node, float delay, int speed, bool breath) {
    STAGE_CHECK(node);
    if (!node) return;
    node->stopAllActions();
    // Scale 0 keeps the node unseen during the delay. With a delay of 0.5 at the default speed it
    // is fully shown after 0.8 s.
    node->setScale(0);
    const float step = showStepTime(speed);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(delay), ScaleTo::create(step, 1.3f),
                                         ScaleTo::create(step, 0.9f), ScaleTo::create(step, 1.0f)};
    // Has to be the last step, because ButtonBreathAction stops everything on the node, this
    // sequence included.
    if (breath) steps.push_back(CallFunc::create([this, node] { ButtonBreathAction(node); }));
    node->runAction(Sequence::create(steps));
}

void Form::popIn(Node* box, float scale) {
    if (!box) return;
    box->setScale(0);
    // The overshoot is fixed at 1.05 and does not follow scale: with a scale of 0.8 the box grows
    // to 1.05 and then shrinks to 0.8.
    box->runAction(Sequence::create(ScaleTo::create(kOpenStep, kPopScale), ScaleTo::create(kOpenStep, scale)));
}

void Form::showFormAction(Node* root, const std::string&, const std::string& box, float scale) {
    // A missing root or box skips the animation; the opening sound plays all the same.
    popIn(root ? ui::Helper::seekWidgetByName(root, box) : nullptr, scale);
    playEffect(RES_SOUND_ID_POPUP_OPEN);
}

void Form::closeFormAction(Node* root, bool removeForm, const std::string&, const std::string& box,
                           std::function<void(Ref*)> callback) {
    // Callback and removal are steps of the box's animation, so without a box only the closing
    // sound plays.
    if (Widget* target = root ? ui::Helper::seekWidgetByName(root, box) : nullptr) {
        target->setScale(kCloseStartScale);
        // The box grows from 0.8 to 1.05 and shrinks to 0 within 0.3 s. The callback comes before
        // the removal, so it still finds the box in its tree.
        target->runAction(Sequence::create(ScaleTo::create(kCloseGrow, kPopScale), ScaleTo::create(kCloseShrink, 0.0f),
                                           CallFunc::create([callback = std::move(callback), target] {
                                               if (callback) callback(target);
                                           }),
                                           CallFunc::create([this, removeForm, target] {
                                               // Either the form itself leaves its parent, or just
                                               // the node that holds the box, in which case the
                                               // form stays.
                                               if (removeForm) {
                                                   removeFromParent();
                                               } else if (Node* holder = target->getParent()) {
                                                   holder->removeFromParent();
                                               }
                                           })));
    }
    playEffect(RES_SOUND_ID_POPUP_CLOSE);
}

void Form::elasticPanelAction(Node* node, std::function<void()> callback) {
    if (!node) return;
    node->stopAllActions();
    // Only the width is animated from 0; the steps bring the height to 1 as well if it was
    // different.
    node->setScaleX(0);
    std::vector<FiniteTimeAction*> steps{ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 0.9f, 1.0f),
                                         ScaleTo::create(0.1f, 1.0f, 1.0f)};
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    node->runAction(Sequence::create(steps));
}

void Form::PulseNode(Node* node, float a, float b, float time, bool repeat, bool stopFirst) {
    if (!node) return;
    if (stopFirst) node->stopAllActions();
    // Goes to a, then to b, taking time seconds for each: 1.1, 1.0 and 0.5 give a cycle of 1 s.
    auto* pulse = Sequence::create(EaseExponentialIn::create(ScaleTo::create(time, a)),
                                   EaseExponentialOut::create(ScaleTo::create(time, b)));
    if (repeat)
        node->runAction(RepeatForever::create(pulse));
    else
        node->runAction(pulse);
}

FiniteTimeAction* Form::genBounceShowAction() {
    // The step of zero length forces scale 0 whatever came before. The rest takes 0.7 s, with the
    // elastic ending as its longest part at 0.4 s.
    return Sequence::create(ScaleTo::create(0, 0.0f), EaseInOut::create(ScaleTo::create(0.08f, 0.3f, 1.1f), 1.2f),
                            EaseIn::create(ScaleTo::create(0.08f, 0.8f, 1.1f), 1.3f),
                            EaseInOut::create(ScaleTo::create(0.14f, 1.1f, 0.6f), 1.3f),
                            EaseElasticOut::create(ScaleTo::create(0.4f, 1.0f), 0.3f));
}

FiniteTimeAction* Form::genBounceDisappearAction() {
    // Takes 0.38 s and ends at scale 0; the node is neither hidden nor removed by it.
    return Sequence::create(ScaleTo::create(0, 1.0f), ScaleTo::create(0.1f, 1.1f, 0.65f),
                            ScaleTo::create(0.1f, 0.75f, 1.1f), ScaleTo::create(0.1f, 0.3f, 1.1f),
                            ScaleTo::create(0.08f, 0.0f));
}

void Form::elastic(Node* node, std::function<void()> callback, float delay, bool appear) {
    if (!node) return;
    node->stopAllActions();
    node->setVisible(true);
    // Set at once, so that during the delay the node already shows its starting state: nothing
    // when it is to appear, full size when it is to vanish.
    node->setScale(appear ? 0.0f : 1.0f);
    std::vector<FiniteTimeAction*> steps;
    if (delay > 0) steps.push_back(DelayTime::create(delay));
    steps.push_back(appear ? genBounceShowAction() : genBounceDisappearAction());
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    node->runAction(Sequence::create(steps));
}

void Form::NodeElasticAppear(Node* node, std::function<void()> callback, float delay) {
    elastic(node, std::move(callback), delay, true);
}

void Form::NodeElasticDisAppear(Node* node, std::function<void()> callback, float delay) {
    elastic(node, std::move(callback), delay, false);
}

// ---------------------------------------------------------------- delays and locks

void Form::delayExecute(Node* node, float delay, std::function<void()> callback) {
    STAGE_CHECK(node);
    if (!node) return;
    // A widget takes no touch while it waits, so a second tap cannot start the same work again.
    // Touch is on afterwards even if it was off before the call.
    auto* widget = dynamic_cast<Widget*>(node);
    if (widget) widget->setTouchEnabled(false);
    // The wait belongs to the node: stopping its actions drops the callback and also the step that
    // turns touch back on.
    node->runAction(
        Sequence::create(DelayTime::create(delay), CallFunc::create([widget, callback = std::move(callback)] {
                             // Comes before the callback, so that the callback may turn touch off
                             // again and have that last.
                             if (widget) widget->setTouchEnabled(true);
                             if (callback) callback();
                         })));
}

void Form::delayExecuteWithNode(Node* node, float delay, std::function<void(Ref*)> callback) {
    STAGE_CHECK(node);
    if (!node) return;
    // The bare pointer is good here because the node itself runs the action that uses it.
    delayExecute(node, delay, [node, callback = std::move(callback)] {
        if (callback) callback(node);
    });
}

void Form::delayEnableWidget(Widget* widget, float delay) {
    STAGE_CHECK(widget);
    if (!widget) return;
    // Same lock as in delayExecute, for callers with nothing to run afterwards; stopping the
    // widget's actions leaves it locked.
    widget->setTouchEnabled(false);
    widget->runAction(
        Sequence::create(DelayTime::create(delay), CallFunc::create([widget] { widget->setTouchEnabled(true); })));
}

// ---------------------------------------------------------------- home points

namespace {

// The home point kept in the node's text slot; false when it holds none.
bool homePointOf(const Node* node, Vec2* point) {
    const std::string& text = node->getUserString();
    // Only the leading brace is tested, enough to tell a stored point from other text in the slot.
    // On failure *point is left as it was.
    if (text.empty() || text.front() != '{') {
        STAGE_LOG_WARN(kTag, "node \"%s\" has no home point (\"%s\"); it stays where it is", node->getName().c_str(),
                       text.c_str());
        return false;
    }
    *point = mav::MavUtils::toPoint(text);
    return true;
}

}  // namespace

void Form::restoreWidgetPosition(Node* node, float time) {
    STAGE_CHECK(node);
    Vec2 home;
    // The null test must come first, since homePointOf reads the node without checking it.
    if (!node || !homePointOf(node, &home)) return;
    if (time <= 0)
        node->setPosition(home);
    else
        node->runAction(MoveTo::create(time, home));
}

void Form::restoreAndDisableWidget(Widget* widget, float time, float) {
    STAGE_CHECK(widget);
    if (!widget) return;
    widget->setTouchEnabled(false);
    // The current position is the fallback: homePointOf leaves it alone when there is no home
    // point, so its result can be ignored and the later steps still run.
    Vec2 home = widget->getPosition();
    homePointOf(widget, &home);
    // Place and MoveTo are different types, so both need a cast to their common base for the
    // conditional to compile.
    FiniteTimeAction* move = time <= 0 ? static_cast<FiniteTimeAction*>(Place::create(home))
                                       : static_cast<FiniteTimeAction*>(MoveTo::create(time, home));
    // Only after arriving can the widget be touched again; it also gets back its visibility and
    // full opacity and loses the child under kAttachedChildTag.
    widget->runAction(Sequence::create(move, CallFunc::create([widget] {
                                           widget->setTouchEnabled(true);
                                           widget->setVisible(true);
                                           widget->setOpacity(255);
                                           if (widget->getChildByTag(kAttachedChildTag))
                                               widget->removeChildByTag(kAttachedChildTag);
                                       })));
}

// ---------------------------------------------------------------- particles

void Form::addParticleOnWidget(const std::string& file, Widget* widget) {
    STAGE_CHECK(widget);
    if (!widget) return;
    ParticleSystem* particle = ParticleSystem::create(file);
    // The particle removes itself when it has finished, so repeated calls do not pile up children.
    particle->setAutoRemoveOnFinish(true);
    const Size& size = widget->getContentSize();
    particle->setPosition(size.width * widget->getScaleX() / 2, size.height * widget->getScaleY() / 2);
    widget->addChild(particle, kParticleZOrder);
}

void Form::addParticleOnNode(const std::string& file, Node* node, const Vec2& position, int z) {
    STAGE_CHECK(node);
    if (!node) return;
    ParticleSystem* particle = ParticleSystem::create(file);
    particle->setAutoRemoveOnFinish(true);
    // The position is in the node's own space, as the particle becomes its child.
    particle->setPosition(position);
    node->addChild(particle, z);
}

// ---------------------------------------------------------------- widget lookups

void Form::hideWidgetItem(Node* node) {
    if (!node) return;
    // Only the direct children are switched; the node's own visibility does not change.
    for (Node* child : node->getChildren()) child->setVisible(false);
}

void Form::showWidgetItem(Node* node) {
    if (!node) return;
    // Shows all direct children, including those that were hidden before hideWidgetItem was
    // called.
    for (Node* child : node->getChildren()) child->setVisible(true);
}

void Form::showSubWidgetByName(Node* root, const std::string& name) {
    if (Widget* w = getChildWidgetByName(root, name)) w->setVisible(true);
}

void Form::hideSubWidgetByName(Node* root, const std::string& name) {
    if (Widget* w = getChildWidgetByName(root, name)) w->setVisible(false);
}

void Form::showSubNodeByName(Node* root, const std::string& name) {
    // Unlike the widget versions this asks the root for its child directly, so it also serves
    // nodes that are not widgets.
    if (Node* n = root ? root->getChildByName(name) : nullptr) n->setVisible(true);
}

void Form::hideSubNodeByName(Node* root, const std::string& name) {
    if (Node* n = root ? root->getChildByName(name) : nullptr) n->setVisible(false);
}

Widget* Form::getChildWidgetByName(Node* root, const std::string& name) {
    // A null root gives null, which is why the show and hide helpers can pass theirs on unchecked.
    return root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
}

// ---------------------------------------------------------------- small effects

void Form::delayShowReddot(Widget* widget) {
    if (!widget) return;
    // A new call restarts the wait: called at 0 s and again at 3 s, the dot shows at 8 s, not at
    // 5.
    widget->stopActionByTag(kRedDotActionTag);
    Widget* dot = getChildWidgetByName(widget, "Img_RedDot");
    if (!dot) return;
    dot->setVisible(false);
    Action* later =
        Sequence::create(DelayTime::create(kRedDotDelay), CallFunc::create([dot] { dot->setVisible(true); }));
    // The tag lets the next call stop this wait alone and leave the widget's other actions
    // running.
    later->setTag(kRedDotActionTag);
    widget->runAction(later);
}

void Form::playItemEnterAnimation(ui::ImageView*, ui::ImageView* target, Node* item, std::function<void()> callback) {
    STAGE_CHECK(item && target);
    if (!item || !target) return;
    Vec2 goal = GTools::getInstance()->toWorldPoint(target);
    // The item moves in its parent's space, so the target's world point is converted. It is worked
    // out once, before the 0.5 s wait, and a target that moves later is not followed.
    if (Node* parent = item->getParent()) goal = parent->convertToNodeSpace(goal);
    std::vector<FiniteTimeAction*> steps{DelayTime::create(0.5f), MoveTo::create(0.5f, goal)};
    if (callback) steps.push_back(CallFunc::create(std::move(callback)));
    item->runAction(Sequence::create(steps));
}
