#pragma once
// The base of every screen, overlay and popup: a layer that knows its window
// id, holds its registry slot for as long as it lives, answers the back key
// by its id, and carries the animations and widget operations every screen
// shares.
//
// Lifecycle:
// - construction registers the form in UIManager under its id and hides the
//   banner ad; destruction empties the slot (when it still holds this form);
// - init() (the form base's) stores the window size; every form builds its
//   widgets in its own createUI() after it;
// - entering the scene installs the back-key listener (unless the back-key
//   switch is off), observes "ENotify_RefreshTips" when the tips switch is on
//   and hides the banner for the windows of hidesBannerOnEnter(); leaving
//   removes both again.
//
// Back key: the topmost form with a listener takes it alone (the event is
// stopped there) and acts by backKeyRuleFor(id): exit the game, post
// "ENotify_Finish_GoBackMenu", call closeForm(nullptr), or nothing.
//
// Shared animations run as actions on the node they are given, so removing
// the node cancels them. The squash: ScaleTo 0.1 s to (1.3, 0.7), 0.1 s to
// (0.7, 1.3), 0.1 s to (1, 1).
//
// Popups open with showFormAction (box scale 0 -> 1.05 -> final, 0.1 s each,
// sound 51) and close with closeFormAction (0.8 -> 1.05 in 0.1 s -> 0 in
// 0.2 s, sound 52, then the callback and the removal).
//
// Buttons: a widget's touch switch is the lock. delayExecute(button, 0.5 s,
// action) switches the button's touch off at once and on again just before
// the action; a form destroyed meanwhile never switches it back on.
#include <functional>
#include <string>
#include <vector>

#include "Entity/Sound.h"
#include "GUI/WindowId.h"
#include "stage/base/Geometry.h"
#include "stage/input/Event.h"
#include "stage/scene/Scene.h"
#include "stage/ui/Widget.h"

namespace stage {
class Action;
class EventListenerKeyboard;
class FiniteTimeAction;
namespace ui {
class ImageView;
class Widget;
}  // namespace ui
}  // namespace stage

// Step time of delayShowNode.
enum FORM_SHOW_SPEED : int {
    FORM_SHOW_SPEED_FAST = 0,    // 0.05 s
    FORM_SHOW_SPEED_NORMAL = 1,  // 0.1 s
    FORM_SHOW_SPEED_SLOW = 2,    // 0.15 s; any other value: 0.1 s
};

class Form : public stage::Layer {
public:
    using SubWindowCallback = std::function<void(bool)>;

    // Picture of the coins the offer wall pays.
    static constexpr const char* kCoinRewardPicture = "imgs/common/ui_reward_0.png";

    explicit Form(WINDOW_ID id);
    ~Form() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    // The back-key rule; any other key does nothing.
    virtual void onKeyReleased(stage::KeyCode keyCode, stage::Event* event);

    // ---- hooks, in slot order
    virtual Form* getOwnerForm() const { return _ownerForm; }
    // The opener (not owned; it must outlive this form's use of it).
    virtual void setOwnerForm(Form* owner) { _ownerForm = owner; }
    virtual bool getIsFinishOperation() const { return _bFinishOperation; }
    virtual void setIsFinishOperation(bool finished) { _bFinishOperation = finished; }
    virtual stage::Node* getPictureRender() { return nullptr; }
    // "ENotify_OfferWall_Reward": an Integer of coins above 0 is added to the
    // coins (capped at the largest int) and 0.5 s later the item-obtained
    // popup shows it on this form at z 10; anything else is logged and ignored.
    virtual void offerWallReward(stage::Ref* amount);
    // "ENotify_Finish_WatchVideo": a String key equal to this form's pending
    // key is granted (finishVideoWatch) and the pending key cleared; any
    // other key grants nothing here. refresh(nullptr) follows every result.
    virtual void watchVideoSuccess(stage::Ref* obj);
    virtual void finishVideoWatch(std::string key) {}
    virtual void refresh(stage::Ref* sender) {}
    virtual void closeForm(stage::Ref* sender) {}
    virtual void refreshTips(stage::Ref* sender);

    // ---- identity, ads, videos
    WINDOW_ID getWindowID() const { return _windowId; }
    const stage::Size& getWindowSize() const { return _winSize; }
    bool isBackKeyEnabled() const { return _bBackKeyEnabled; }
    static void hideBanner();
    void showBanner();
    void showPopAD();
    void setSubWindowCallback(SubWindowCallback callback) { _subWindowCallback = std::move(callback); }
    const SubWindowCallback& getSubWindowCallback() const { return _subWindowCallback; }
    void addVideoListener();
    void removeVideoListener();
    // Remembers key as the pending video key and asks the host for a
    // rewarded video; a failed one shows message 5 (see AlertDialog).
    void showRewardVideo(std::string key);
    const std::string& getPendingVideoKey() const { return _videoKey; }
    // Opens the mini-game module over the running scene.
    void playMiniGame(bool showAdOnLeave, std::function<void()> done);
    void addUnlockTipsListenter();
    void removeUnlockTipsListenter();
    void addOfferWallListener();
    void removeOfferWallListener();
    // Offers a rewarded video for key through the message box's video panel;
    // its video button asks the host when one is ready, else message 5.
    void playVideo(std::string key, stage::ui::Widget* widget);
    int getVideoRequestCount() const { return _videoRequests; }

    // ---- shared animations
    // The one press-and-release of a button, called from its touch listener:
    // a press squashes it (ButtonAction) and plays pressSound (kNoSound:
    // none); the release answers true, the button's cue to act. Other touch
    // steps answer false.
    static constexpr RES_SOUND_ID kNoSound = 0;
    bool pressRelease(stage::ui::Widget* button, stage::ui::Widget::TouchEventType type, RES_SOUND_ID pressSound);
    // A released button stops its squash and stands at scale 1.
    static void settleButton(stage::Node* button);
    // The squash, then callback (when given). Nothing for a null node.
    void ButtonAction(stage::Node* node, std::function<void()> callback = nullptr);
    // The same with a member function of the form as the callback.
    template <class T>
    void ButtonAction(stage::Node* node, void (T::*callback)()) {
        T* self = static_cast<T*>(this);
        ButtonAction(node, [self, callback] { (self->*callback)(); });
    }
    // As ButtonAction with (1.2, 1.2), (0.8, 0.8), (1, 1).
    void ButtonAction2(stage::Node* node, std::function<void()> callback = nullptr);
    // For ever: the squash, then 1 s pause.
    void RepeatButtonAction(stage::Node* node);
    // For ever: ScaleTo 1 s to 1.1, ScaleTo 1 s to 1.
    void ButtonBreathAction(stage::Node* node);
    // Scale 0 now; after delay, ScaleTo 1.3, 0.9, 1 at the step time of speed
    // (a FORM_SHOW_SPEED number; any other number steps 0.1 s);
    // then the breath when breath is set.
    void delayShowNode(stage::Node* node, float delay, int speed, bool breath);
    static float showStepTime(int speed);
    // The one pop-in of the game's boxes: scale 0 now, then 1.05 and `scale`
    // at 0.1 s each. Nothing for a null node.
    static void popIn(stage::Node* box, float scale = 1.0f);
    // Popup opening: popIn of the widget named box anywhere under root (the
    // panel name plays no part); sound 51 in any case.
    void showFormAction(stage::Node* root, const std::string& panel, const std::string& box, float scale = 1.0f);
    // Popup closing: the box named box under root, 0.8 -> 1.05 (0.1 s) -> 0
    // (0.2 s), then callback(box) and the removal of the whole form
    // (removeForm) or of the box's parent. Sound 52 at once. A box that is
    // not found leaves everything where it is.
    void closeFormAction(stage::Node* root, bool removeForm, const std::string& panel, const std::string& box,
                         std::function<void(stage::Ref*)> callback);
    // X scale 0, then (1.1, 1), (0.9, 1), (1, 1) at 0.1 s each, then callback.
    void elasticPanelAction(stage::Node* node, std::function<void()> callback = nullptr);
    // Exponential ease-in ScaleTo a, ease-out ScaleTo b, time each; for ever
    // when repeat.
    void PulseNode(stage::Node* node, float a, float b, float time, bool repeat, bool stopFirst);
    stage::FiniteTimeAction* genBounceShowAction();
    stage::FiniteTimeAction* genBounceDisappearAction();
    void NodeElasticAppear(stage::Node* node, std::function<void()> callback = nullptr, float delay = 0);
    void NodeElasticDisAppear(stage::Node* node, std::function<void()> callback = nullptr, float delay = 0);

    // ---- delays and touch locks
    // Waits delay on node, then callback. A widget's touch is off meanwhile
    // and on again just before the callback.
    void delayExecute(stage::Node* node, float delay, std::function<void()> callback);
    void delayExecuteWithNode(stage::Node* node, float delay, std::function<void(stage::Ref*)> callback);
    // Touch off now, on again after delay.
    void delayEnableWidget(stage::ui::Widget* widget, float delay);

    // ---- home points (the node's user string, "{x,y}")
    // Back to the home point: at once for time <= 0, else a MoveTo over time.
    // A node without a home point stays where it is (logged).
    void restoreWidgetPosition(stage::Node* node, float time);
    // Touch off; to the home point (Place, or MoveTo over time); then touch
    // on, visible, opacity 255 and its child tagged 1000 removed.
    void restoreAndDisableWidget(stage::ui::Widget* widget, float time, float unused = 0);

    // ---- particles
    // Added at z 10 in the middle of the widget; removes itself when done.
    void addParticleOnWidget(const std::string& file, stage::ui::Widget* widget);
    void addParticleOnNode(const std::string& file, stage::Node* node, const stage::Vec2& position, int z);

    // ---- widget lookups
    void hideWidgetItem(stage::Node* node);
    void showWidgetItem(stage::Node* node);
    void showSubWidgetByName(stage::Node* root, const std::string& name);
    void hideSubWidgetByName(stage::Node* root, const std::string& name);
    // Direct children only.
    void showSubNodeByName(stage::Node* root, const std::string& name);
    void hideSubNodeByName(stage::Node* root, const std::string& name);
    // The widget of that name anywhere under root, or null.
    stage::ui::Widget* getChildWidgetByName(stage::Node* root, const std::string& name);

    // ---- small effects
    // Hides the widget's "Img_RedDot" and shows it again after 5 s.
    void delayShowReddot(stage::ui::Widget* widget);
    // After 0.5 s moves item in 0.5 s to target's position, then callback.
    void playItemEnterAnimation(stage::ui::ImageView* source, stage::ui::ImageView* target, stage::Node* item,
                                std::function<void()> callback);
    void playFinishJobEffect() {}
    void setBannerBgVisible(bool) {}

    // Tag of the red-dot delay of delayShowReddot.
    static constexpr int kRedDotActionTag = 1000;
    // Tag of the child that restoreAndDisableWidget removes.
    static constexpr int kAttachedChildTag = 1000;

protected:
    Form* _ownerForm = nullptr;
    bool _bFinishOperation = false;
    WINDOW_ID _windowId;
    stage::Size _winSize;
    std::string _videoKey;
    // Subclasses without a back key (the navigation bar, the overlay) turn
    // it off in their constructor.
    bool _bBackKeyEnabled = true;
    bool _bTipsEnabled = false;
    SubWindowCallback _subWindowCallback;

private:
    stage::FiniteTimeAction* squash(float x1, float y1, float x2, float y2);
    void elastic(stage::Node* node, std::function<void()> callback, float delay, bool appear);

    stage::RefPtr<stage::EventListenerKeyboard> _keyboardListener;
    bool _bObservingTips = false;
    stage::ui::Widget* _videoWidget = nullptr;  // the widget that asked; not owned, never used
    int _videoRequests = 0;
};
