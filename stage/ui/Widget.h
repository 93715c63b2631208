#pragma once
// The base of every widget: a node that can take touches and owns the nodes
// that draw it.
//
// Touch rules:
// - A widget with touch enabled has its own one-by-one listener at
//   scene-graph priority (the widget drawn topmost is asked first); it
//   swallows the touches it takes unless swallowing is off.
// - A touch begins on a widget only when the widget is enabled, it and all
//   its ancestors are visible, the point lies in its world box and inside
//   every clipping panel above it.
// - Events: BEGAN, then MOVED for each move, then ENDED when the finger lifts
//   inside the world box (the click callback follows), CANCELED when it lifts
//   outside or the touch is cancelled. Positions are kept in world space.
// - Switching touch off during a touch ends it at once: no further event.
// - Hiding a widget during its own touch does not cancel it.
//
// The drawing nodes (pictures, texts) are "renderers": drawn with the widget
// below its children, but not children themselves, so getChildren() holds
// only what the layout or the game put there.
//
// Widgets cascade colour and opacity to their children by default; their
// renderers always follow the widget's own displayed colour and opacity.
#include <functional>
#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/input/Event.h"
#include "stage/scene/Node.h"

namespace stage {
class EventListenerTouchOneByOne;
}

namespace stage::ui {

// Where a picture comes from: a file, or a sprite frame of the frame cache.
enum class TextureResType { LOCAL = 0, PLIST = 1 };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using ccWidgetTouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ccWidgetClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    // Class name for dumps and logs ("Widget", "ImageView", ...).
    virtual std::string getDescription() const { return "Widget"; }

    // ---- touch
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    void addTouchEventListener(ccWidgetTouchCallback callback) { touchCallback_ = std::move(callback); }
    void addClickEventListener(ccWidgetClickCallback callback) { clickCallback_ = std::move(callback); }
    // World positions of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return touchBegan_; }
    const Vec2& getTouchMovePosition() const { return touchMoved_; }
    const Vec2& getTouchEndPosition() const { return touchEnded_; }
    // True while a touch that began on the widget is down.
    bool isPressed() const { return pressed_; }

    // World-box hit test.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Every clipping panel above the widget contains the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // The widget and all its ancestors are visible.
    bool isAncestorsVisible() const;

    // ---- state
    // Enabled widgets take touches; setEnabled also sets bright.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Not bright: the dim (disabled) look.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // Pressed look while a touch is down inside.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }

    // ---- size
    // true: the content size follows the picture or text; false: the content
    // size is set from outside and the picture stretches to it.
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    void setContentSize(const Size& size) override;
    // The size set from outside (kept while the size follows the picture).
    const Size& getCustomSize() const { return customSize_; }
    // Natural size of what the widget shows (the content size for a plain widget).
    virtual Size getVirtualRendererSize() const { return getContentSize(); }
    // The main renderer (a Sprite, Scale9Sprite or Label), or null.
    virtual Node* getVirtualRenderer() { return nullptr; }

    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }

    // ---- cloning
    // A deep copy (autoreleased): kind, names, tags, action tags, user text
    // and integer, geometry, look, pictures, texts and touch settings, and the
    // widget children (and plain layout nodes) below it. Callbacks are not
    // copied.
    Widget* clone() const;

    // The layout file this widget was read from (empty when made in code).
    const std::string& getLayoutFile() const { return layoutFile_; }
    void setLayoutFile(const std::string& file) { layoutFile_ = file; }

    // ---- drawing
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;

    Widget();

protected:
    void collectDrawParts(std::vector<Node*>& parts) const override;

    // ---- cloning steps
    virtual Widget* createCloneInstance() const;
    // Copies the kind's own settings (pictures, text...).
    virtual void copySpecialProperties(const Widget* model) {}
    virtual void copyClonedWidgetChildren(const Widget* model);
    void copyProperties(const Widget* model);

    // ---- look changes
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // The content size changed: lay the renderers out again.
    virtual void onSizeChanged() {}
    virtual void onFlipChanged() {}
    // The renderer's natural size changed (new picture or text).
    void updateContentSizeWithRenderer(const Size& rendererSize);

    // ---- renderers (drawn with the widget, not children)
    // z < 0 draws before the children with negative z, z >= 0 after the
    // widget's own draw and before its other children.
    void addRenderer(Node* renderer, int z = -1);
    void removeRenderer(Node* renderer);
    // Colour and opacity of the widget applied to one renderer now.
    void syncRenderer(Node* renderer) const;
    // Visits the renderers behind (z < 0) or in front (z >= 0) of the widget's own draw.
    // ---- touch handling (overridable by scrolling containers)
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    void fireTouchEvent(TouchEventType type);
    void fireClick();

    bool ignoreSize_ = false;
    Size customSize_;

private:
    void updateLook();
    void dropTouchState();

    struct Renderer {
        RefPtr<Node> node;
        int z;
    };
    std::vector<Renderer> renderers_;

    RefPtr<EventListenerTouchOneByOne> listener_;
    ccWidgetTouchCallback touchCallback_;
    ccWidgetClickCallback clickCallback_;
    Vec2 touchBegan_, touchMoved_, touchEnded_;
    bool touchEnabled_ = false;
    bool swallow_ = true;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool pressed_ = false;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool sizing_ = false;
    std::string layoutFile_;
};

}  // namespace stage::ui
