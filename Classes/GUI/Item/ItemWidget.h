#pragma once
// The draggable ingredient or tool of the making steps.
//
// A step form puts an image widget in its layout where the item stands (the
// layout image) and builds the item on it through ItemFactory. The layout
// image becomes an invisible touch area that moves; the widget, its child,
// shows the item (a picture, or an animated layout node whose timeline holds
// the clips "aniStand", "aniTouch", "aniDraging", "aniRelease", "aniTrigger",
// "aniHit" with its "OnHit" frame event, and "aniTriggerStand").
//
// How the item behaves is its "config/Item.json" row:
// - TriggerType 0: on touching a target, fly into it and vanish
//   (TriggerAnimation non-zero) or trigger at once and go home;
//   1: use the target on every move over it (the target's tag counts the
//   uses left); 2: fly onto the target and wait for gestures, each one
//   (GestureID 0 a tap, 1 or 2 a stroke) playing "aniHit" once.
// - CollisionType 0: world boxes overlap; else the item area's position lies
//   inside the target's box.
// - SoundTriggerType 1: the second SoundID entry loops while held.
//
// The form reacts through the eight callbacks; each receives the widget.
// A drop target's tag is its number of uses left. Going home runs at 1000
// design units per second; with flyOffOnRestore set the item leaves the
// screen to the left and stays hidden and untouchable.
//
// Data that cannot work is logged once and never leaves the item stuck: an
// item id without a row, or an animated row without its Ani record, shows a
// copy of the layout image and ignores touches; a hit clip without "aniHit"
// performs the use at once, and one without "OnHit" performs it at its last
// frame.
#include <functional>
#include <string>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/scene/Node.h"
#include "stage/ui/Widget.h"

class CTouchManager;
class Item;

namespace stage::ui {
class ActionTimeline;
class Frame;
class ImageView;
}  // namespace stage::ui

// The factory's item kinds; for the ingredients equal to the Item id.
enum EGameItemType : int {
    EGameItemType_Normal = 0,
    EGameItemType_Flour = 11,
    EGameItemType_Egg = 12,
    EGameItemType_Milk = 13,
    EGameItemType_Yeast = 14,
    EGameItemType_OliveOil = 15,
    EGameItemType_Water = 16,
    EGameItemType_BlackPepper = 17,
    EGameItemType_Sugar = 18,
    EGameItemType_Salt = 19,
    EGameItemType_Cheese = 20,
};

class ItemWidget : public stage::Node {
public:
    using ItemCallback = std::function<void(ItemWidget*)>;

    // Going home and flying speeds, design units per second.
    static constexpr float kRestoreSpeed = 1000.0f;
    static constexpr float kScaleTime = 0.3f;
    // Touch stays off this long after a trigger without fly-in.
    static constexpr float kInstantTriggerLock = 1.0f;
    static constexpr float kChangeTargetDelay = 0.5f;
    static constexpr const char* kTargetBlockName = "Panel_Block";
    static constexpr const char* kTipsDotName = "Img_Dot_Tips";
    static constexpr const char* kHitEvent = "OnHit";

    explicit ItemWidget(EGameItemType type);
    ~ItemWidget() override;
    bool init() override;

    // ---- home values (setters apply them to the layout image at once)
    virtual stage::Vec2 getDefaultPosition() const { return _defaultPosition; }
    virtual void setDefaultPosition(const stage::Vec2& position);
    virtual int getDefaultZOrder() const { return _defaultZOrder; }
    virtual void setDefaultZOrder(int z);
    virtual float getDefaultScale() const { return _defaultScale; }
    virtual void setDefaultScale(float scale);

    // Builds the widget from its Item row on the layout image (the factory
    // calls it once after setting the id and the layout image).
    virtual void doWidget();
    // Back to rest at once: actions stopped, touch off, home point, z and
    // scale, visible, own tag 0, flyOffOnRestore cleared, no targets.
    virtual void reset();
    // The layout image's touch.
    virtual void setEnabled(bool enabled);
    virtual bool isEnabled() const;
    // Goes home (or flies off with flyOffOnRestore).
    virtual void restoreItem();
    // Trigger kind 0: fly into the collided target, or trigger at once.
    virtual void playTriggerAnimation();
    // Trigger kind 2: fly onto the first target and wait for gestures.
    virtual void playTriggerSpineAnimation();
    // The layout image's touch events.
    virtual void onItemTouchListener(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    virtual void TouchBegin(const stage::Vec2& worldPoint);
    virtual void TouchMove(const stage::Vec2& worldPoint);
    virtual void TouchEnd(const stage::Vec2& worldPoint);
    virtual void TouchClick();
    virtual void onItemTouch();
    virtual void onItemTrigger();
    // stay false: goes home, then releaseCallback; stay true: only stops the
    // held sound, then releaseCallback.
    virtual void onItemRelease(bool stay);
    virtual void onFinishTriggerAnimation();
    virtual void onItemClick();
    // A use ("OnHit"); the ingredient classes add their effect after it.
    virtual void onItemHit();
    virtual void onItemHitBegan();
    virtual void onItemHitEnd();
    // Index in the targets of the first one the item collides with, or -1.
    virtual int checkCollidWithTarget();

    // ---- targets
    void setTargetWidget(stage::ui::Widget* target);
    stage::ui::Widget* getTargetWidget() const { return _targets.empty() ? nullptr : _targets.front(); }
    stage::ui::Widget* getCollideTarget() const;
    void clearTargets() { _targets.clear(); }
    const std::vector<stage::ui::Widget*>& getTargets() const { return _targets; }
    // The widget becomes the only target; the fly-on follows 0.5 s later.
    void changeTargetWidget(stage::ui::Widget* target);

    // ---- gestures (handed to CTouchManager)
    void gestureClickCallBack(int kind, const stage::Vec2& point);
    void gestureCallBack(int kind);
    void showGestureTips();
    void hideGestureTips();

    // ---- parts and state
    stage::Node* getRender() const { return _render; }
    stage::ui::ImageView* getLayoutImage() const { return _layoutImage; }
    stage::ui::ActionTimeline* getTimeline() const { return _timeline; }
    stage::Node* getTipsNode() const { return _tipsNode; }
    CTouchManager* getTouchManager() const { return _touchManager; }
    const Item* getItem() const { return _item; }
    EGameItemType getItemType() const { return _itemType; }
    int getItemId() const { return _itemId; }
    bool isTouched() const { return _bTouched; }
    bool isGestureLocked() const { return _bGestureLocked; }
    bool isGesturing() const { return _bGesturing; }
    int getCollideIndex() const { return _collideIndex; }
    float getTouchScale() const { return _touchScale; }
    bool isAnimated() const;
    // False when the row cannot build a working item (it takes no touch).
    bool isUsable() const { return _bUsable; }

    // Set by the factory before doWidget.
    void setItemId(int id) { _itemId = id; }
    void setLayoutImage(stage::ui::ImageView* image) { _layoutImage = image; }
    void setNormalImage(const std::string& file) { _normalImage = file; }
    void setTouchImage(const std::string& file) { _touchImage = file; }

    // Public for the forms, as they set them directly.
    ItemCallback touchCallback;
    ItemCallback triggerCallback;
    ItemCallback finishTriggerCallback;
    ItemCallback releaseCallback;
    ItemCallback hitCallback;
    ItemCallback hitBeganCallback;
    ItemCallback hitEndCallback;
    ItemCallback clickCallback;
    bool flyOffOnRestore = false;
    int touchZOrder = 0;

protected:
    // One use: locks the last one, plays "aniHit" and fires hitBeganCallback.
    void doGesture();
    void onHitFrameEvent(stage::ui::Frame* frame);
    void onHitLastFrame();
    // Lowers the first target's uses by one and fires the hit.
    void performHit();
    // The held sound's id, 0 when the row has none.
    int heldSound() const;
    void stopHeldSound();
    void playClip(const char* name, bool loop);
    bool timelinePlaying() const;
    stage::Vec2 toParentSpace(const stage::Vec2& worldPoint) const;
    void followFinger(const stage::Vec2& worldPoint);
    void showPicture(const std::string& file);
    stage::Node* itemArea() const;
    // Logs once per item what its row lacks.
    void reportData(const char* what);

    int _itemId = 0;
    const Item* _item = nullptr;
    stage::ui::ImageView* _layoutImage = nullptr;  // owns this widget
    float _touchScale = 1.0f;
    std::vector<stage::ui::Widget*> _targets;  // the form's widgets, not owned
    bool _bDraggable = true;
    int _collisionType = 0;
    bool _bTouched = false;
    bool _bGestureLocked = false;
    bool _bRestoreAfterGesture = true;
    std::string _normalImage;
    std::string _touchImage;
    stage::Vec2 _defaultPosition;
    int _defaultZOrder = 0;
    float _defaultScale = 1.0f;
    EGameItemType _itemType;
    stage::ui::ActionTimeline* _timeline = nullptr;  // runs on _render, retained
    stage::Node* _render = nullptr;                  // child
    stage::Node* _tipsNode = nullptr;                // child of _render
    stage::ui::ActionTimeline* _tipsTimeline = nullptr;
    CTouchManager* _touchManager = nullptr;  // child
    bool _bGesturing = false;
    bool _bHitDone = false;  // the current hit clip has performed its use
    int _collideIndex = 0;
    bool _bUsable = true;  // false when the row cannot build a working item
    std::vector<std::string> _reported;
};
