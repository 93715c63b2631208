#pragma once
// The scene-graph node.
//
// A parent retains its children. Children are kept in draw order: ascending
// local z, ties in arrival order; children with negative z draw behind their
// parent. Positions are in the parent's space; the anchor point is relative
// to the content size; rotation is clockwise in degrees; negative scales
// mirror.
//
// Lifecycle: init() after construction; onEnter() when the node joins a
// running scene (children after the parent), onExit() when it leaves
// (children first), cleanup() when it is removed with cleanup (stops the
// actions and timers of the whole subtree). Timers, actions and listeners of
// a node that is not running are held until it runs.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

namespace stage {

class Action;
class Scene;
class RenderContext;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // ---- hierarchy
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void removeFromParentAndCleanup(bool cleanup) { removeFromParent(cleanup); }
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeAllChildrenWithCleanup(bool cleanup) { removeAllChildren(cleanup); }

    Node* getChildByTag(int tag) const;
    // Direct child only.
    Node* getChildByName(const std::string& name) const;
    // Depth-first, pre-order, first match; the node itself is not compared.
    Node* findChildByNameRecursive(const std::string& name) const;
    template <class T>
    T* getChildByName(const std::string& name) const {
        return dynamic_cast<T*>(getChildByName(name));
    }
    // Children in draw order.
    const std::vector<Node*>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene this node is attached to, or null.
    Scene* getScene() const;

    // ---- identity and user data
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getUserString() const { return userString_; }
    void setUserString(const std::string& s) { userString_ = s; }
    int getUserInt() const { return userInt_; }
    void setUserInt(int v) { userInt_ = v; }
    // The layout editor's animation tag: timelines drive nodes by it.
    int getActionTag() const { return actionTag_; }
    void setActionTag(int tag) { actionTag_ = tag; }
    Ref* getUserObject() const { return userObject_; }
    void setUserObject(Ref* obj);

    // ---- z order
    int getLocalZOrder() const { return localZ_; }
    virtual void setLocalZOrder(int z);

    // ---- geometry
    const Vec2& getPosition() const { return position_; }
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchor_; }
    virtual void setAnchorPoint(const Vec2& a);
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    const Size& getContentSize() const { return size_; }
    virtual void setContentSize(const Size& s);
    // When true the position names the node's bottom-left corner whatever the anchor.
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    void setIgnoreAnchorPointForPosition(bool v) {
        ignoreAnchor_ = v;
        dirty_ = true;
    }

    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setScale(float s) { setScale(s, s); }
    virtual void setScale(float sx, float sy);
    void setScaleX(float sx) { setScale(sx, scaleY_); }
    void setScaleY(float sy) { setScale(scaleX_, sy); }
    float getRotation() const { return rotation_; }
    virtual void setRotation(float degreesClockwise);

    bool isVisible() const { return visible_; }
    virtual void setVisible(bool v) { visible_ = v; }

    // ---- opacity and colour (displayed = own combined with the cascade)
    uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(uint8_t o);
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& c);
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    void setCascadeColorEnabled(bool on);
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

    // ---- transforms
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    // The content rectangle mapped into the parent / the world (axis aligned).
    Rect getBoundingBox() const;
    Rect getWorldBoundingBox() const;

    // ---- lifecycle
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops the actions and timers of this node and its whole subtree.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // Pauses / resumes this node's timers, actions and listeners (not its children's).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }

    // ---- timers (see Scheduler.h for the rules)
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // repeat: extra runs after the first (kRepeatForever for no end).
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key);  // every frame
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    void unscheduleAllCallbacks();
    bool isScheduled(const std::string& key) const;

    // ---- actions
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // ---- drawing
    // Draws this node and its children; a hidden node draws nothing. In a
    // frame that keeps pictures (RenderContext::keepPictures), a run of
    // parts (children, the node's own drawing) that has not changed since
    // the last frame is painted from one picture made of it.
    virtual void visit(RenderContext& ctx, const AffineTransform& parentToWorld);
    // Draws this node's own content with the given node-to-world transform.
    virtual void draw(RenderContext& ctx, const AffineTransform& nodeToWorld) {}

    // What this node's own drawing shows beyond what every node has (its
    // transform, size, colour, opacity, visibility and children): a value
    // that changes whenever that drawing changes. kDrawChanging for drawing
    // that changes every frame or must not come from a picture (blends
    // other than normal). Every class that draws overrides it.
    static constexpr uint64_t kDrawChanging = ~0ull;
    virtual uint64_t drawStamp() const { return 0; }

    // Order of arrival among siblings (tie break of equal z).
    unsigned getOrderOfArrival() const { return arrival_; }

    Node();

protected:
    // The parts visit draws, in order; null stands for draw(). By default
    // the children with negative z, the node, the other children.
    virtual void collectDrawParts(std::vector<Node*>& parts) const;
    // Draws the parts at the node's transform (visit's second half).
    void visitParts(RenderContext& ctx, const AffineTransform& toWorld, const std::vector<Node*>& parts);
    static uint64_t stampMix(uint64_t h, uint64_t v) { return (h ^ v) * 0x100000001b3ull + (h >> 29); }
    static uint64_t stampMix(uint64_t h, float v) {
        uint32_t u;
        std::memcpy(&u, &v, sizeof u);
        return stampMix(h, static_cast<uint64_t>(u));
    }

    void sortChildrenIfNeeded() const;
    // Called when this node's own transform changed.
    virtual void onTransformChanged() {}

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenDirty_ = false;

private:
    struct DrawPictures;
    // Updates what this subtree showed at the last frame; true when
    // anything in it changed since.
    bool refreshDrawState(uint64_t serial);
    void drawPart(RenderContext& ctx, const AffineTransform& toWorld, Node* part);

    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);

    std::string name_;
    std::string userString_;
    Ref* userObject_ = nullptr;
    int tag_ = INVALID_TAG;
    int userInt_ = 0;
    int actionTag_ = 0;
    int localZ_ = 0;
    unsigned arrival_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    bool running_ = false;
    bool paused_ = false;
    mutable bool dirty_ = true;
    mutable AffineTransform toParent_;

    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    Color3B color_;
    Color3B displayedColor_;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    // What the last frame drew (see visit).
    uint64_t drawSig_ = 0;
    uint64_t drawSerial_ = 0;
    uint32_t drawWeight_ = 0;
    uint8_t stableFrames_ = 0, ownStableFrames_ = 0;
    bool ownChanged_ = true;
    bool drawChanged_ = true;
    std::unique_ptr<DrawPictures> pictures_;
};

}  // namespace stage
