/*
 * Keeps the scene tree and what hangs on it: ownership and order of children, transforms, cascaded
 * colour and opacity, enter and exit hooks, and the gathering of parts to draw. Timers, actions
 * and listeners live in the Director's managers, keyed by the node, so the methods here mostly
 * forward to them along with whether the node may run yet. Transforms and child order are worked
 * out lazily behind dirty flags, while displayed colour and opacity are pushed down the subtree at
 * once. Hooks may alter the tree, so walks that call them use retained copies.
 */
#include "stage/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "stage/actions/Action.h"
#include "stage/actions/ActionManager.h"
#include "stage/base/Log.h"
#include "stage/input/EventDispatcher.h"
#include "stage/scene/Director.h"
#include "stage/scene/NodePictures.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Scheduler.h"

namespace stage {
namespace {
// Shared by all parents, so a higher number means a later arrival whichever parent the child
// joined.
unsigned gArrivalCounter = 0;
Director* director() { return Director::getInstance(); }
}  // namespace

// Defined here and not in the header, because the constructor may have to destroy pictures_, a
// unique_ptr to a type the header only declares.
Node::Node() = default;

Node* Node::create() { return createAuto<Node>(); }

Node::~Node() {
    pictures_.reset();
    // Timers and actions may still name this node when it dies without cleanup.
    if (Director::hasInstance()) {
        director()->getScheduler()->unscheduleAllForTarget(this);
        director()->getActionManager()->removeAllActionsFromTarget(this);
        director()->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    // A child retained elsewhere outlives its parent, so its back pointer is cleared first. The
    // release balances the retain in insertChild; no exit hooks or cleanup run on this path.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
}

// ---------------------------------------------------------------- hierarchy

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    insertChild(child, localZOrder);
    // Stored after insertion, so when the parent is running the child's onEnter still sees its
    // previous tag. The overload taking a name behaves the same way.
    child->tag_ = tag;
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    insertChild(child, localZOrder);
    child->name_ = name;
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child) return;
    insertChild(child, localZOrder);
}

// Common end of the addChild overloads. The child is fully linked, with parent, z, arrival number
// and inherited colours set, before any enter hook runs, so hooks can use the tree.
void Node::insertChild(Node* child, int z) {
    if (child->parent_) {
        STAGE_LOG_ERROR("stage", "addChild: node already has a parent");
        STAGE_CHECK(child->parent_ == nullptr);
        return;
    }
    if (child == this) return;
    child->retain();
    child->parent_ = this;
    child->localZ_ = z;
    child->arrival_ = ++gArrivalCounter;
    children_.push_back(child);
    childrenDirty_ = true;
    // A parent that doesn't cascade hands down 255 (white for the colour), which leaves the
    // child's own value unchanged.
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    // Keep the child alive through its exit hooks.
    RefPtr<Node> keep(child);
    // Exit hooks run while the child is still linked, so they can reach the parent and the scene.
    // Cleanup follows them, and unlinking comes last.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // Looked up only now because the hooks may have changed or re-sorted children_. Erasing keeps
    // the remaining order, so the dirty flag needn't be set.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->parent_ = nullptr;
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    detachChild(child, cleanup);
}

void Node::removeFromParent(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanup);
}

void Node::removeAllChildren(bool cleanup) {
    // Exit hooks may add or remove children; work on a retained copy.
    std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy) {
        // An earlier child's hook may already have detached this one, hence the parent test.
        // Children added by hooks during the loop are not in the copy and stay.
        if (c->parent_ == this) detachChild(c.get(), cleanup);
    }
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG is the default tag, so searching for it would match the first untagged child.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

Node* Node::findChildByNameRecursive(const std::string& name) const {
    if (name.empty()) return nullptr;
    // Sorted first so that, among duplicate names, the match follows draw order.
    sortChildrenIfNeeded();
    for (Node* c : children_) {
        if (c->name_ == name) return c;
        if (Node* found = c->findChildByNameRecursive(name)) return found;
    }
    return nullptr;
}

// Sorts on demand, so adding many children in a row costs one sort at the next read. It is const
// because children_ and its flag are mutable.
void Node::sortChildrenIfNeeded() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildrenIfNeeded();
    // This is the live vector: adding or removing children while iterating over it invalidates the
    // iterators, so callers that run hooks copy it first.
    return children_;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // The topmost ancestor counts only if it really is a Scene; a detached subtree gives null.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

void Node::setUserObject(Ref* obj) {
    // Retain before release, so setting the object already held can't destroy it.
    if (obj) obj->retain();
    if (userObject_) userObject_->release();
    userObject_ = obj;
}

void Node::setLocalZOrder(int z) {
    if (z == localZ_) return;
    localZ_ = z;
    if (parent_) {
        // A fresh arrival number puts the node last among siblings of its new z, so it draws over
        // them. Setting the same z returns early and keeps its place.
        arrival_ = ++gArrivalCounter;
        parent_->childrenDirty_ = true;
    }
}

// ---------------------------------------------------------------- geometry

void Node::setPosition(const Vec2& p) {
    position_ = p;
    // Marked dirty before the hook, so an override of onTransformChanged that reads the transform
    // gets the new one. The other geometry setters keep this order.
    dirty_ = true;
    onTransformChanged();
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    dirty_ = true;
    onTransformChanged();
}

void Node::setContentSize(const Size& s) {
    size_ = s;
    dirty_ = true;
    onTransformChanged();
}

void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    dirty_ = true;
    onTransformChanged();
}

void Node::setRotation(float deg) {
    rotation_ = deg;
    dirty_ = true;
    onTransformChanged();
}

// Rebuilds the cached matrix only when dirty_ is set. Just the step to the parent is cached, so
// moving a parent needs no invalidation in its descendants.
AffineTransform Node::getNodeToParentTransform() const {
    if (!dirty_) return toParent_;
    const float rad = rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = 1, sn = 0;
    if (rotation_ != 0) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    const Vec2 ap = getAnchorPointInPoints();
    Vec2 pos = position_;
    if (ignoreAnchor_) pos += ap;
    AffineTransform t;
    // Clockwise rotation in a y-up space, applied after scaling about the anchor.
    t.a = cs * scaleX_;
    // At 90 degrees and scale 1, a is about 0 and b is -1, so the node's x axis points down: a
    // clockwise turn with y up.
    t.b = -sn * scaleX_;
    t.c = sn * scaleY_;
    t.d = cs * scaleY_;
    // Chosen so the anchor lands exactly on pos. With size 100x50, anchor (0.5, 0.5), scale 2 and
    // position (200, 100), ap is (50, 25) and the translation is (100, 50); ap then maps to
    // 2*50+100 = 200 and 2*25+50 = 100.
    t.tx = pos.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pos.y - (t.b * ap.x + t.d * ap.y);
    toParent_ = t;
    dirty_ = false;
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Applies the node's own step first, then each ancestor's outwards to the root.
    for (const Node* p = parent_; p; p = p->parent_) t = t.then(p->getNodeToParentTransform());
    return t;
}

Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpace(const Vec2& p) const { return getWorldToNodeTransform().apply(p); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& p) const { return convertToNodeSpace(p) - getAnchorPointInPoints(); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

Rect Node::getWorldBoundingBox() const {
    return getNodeToWorldTransform().applyRect(Rect(0, 0, size_.width, size_.height));
}

// ---------------------------------------------------------------- colour

void Node::setOpacity(uint8_t o) {
    opacity_ = o;
    uint8_t parentOpacity = 255;
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The product is computed as int, so it can't overflow, and the division rounds down: 128
    // under a parent at 128 gives 16384 / 255 = 64.
    displayedOpacity_ = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
    const uint8_t passOn = cascadeOpacity_ ? displayedOpacity_ : 255;
    for (Node* c : children_) c->updateDisplayedOpacity(passOn);
}

void Node::setColor(const Color3B& c) {
    color_ = c;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& pc) {
    displayedColor_ = Color3B(static_cast<uint8_t>(color_.r * pc.r / 255), static_cast<uint8_t>(color_.g * pc.g / 255),
                              static_cast<uint8_t>(color_.b * pc.b / 255));
    const Color3B passOn = cascadeColor_ ? displayedColor_ : Color3B::WHITE;
    for (Node* c : children_) c->updateDisplayedColor(passOn);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // Setting the unchanged value again recomputes the subtree under the new flag. It goes through
    // the virtual setter, so overrides run too.
    setOpacity(opacity_);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    setColor(color_);
}

// ---------------------------------------------------------------- lifecycle

void Node::onEnter() {
    // Set before the children are entered, so a child added by a hook is entered by insertChild
    // itself; the running_ test below then avoids entering a child twice.
    running_ = true;
    resume();
    // Children may be added or removed by their hooks; iterate over a copy.
    std::vector<RefPtr<Node>> copy(getChildren().begin(), getChildren().end());
    for (auto& c : copy)
        if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> copy(getChildren().begin(), getChildren().end());
    for (auto& c : copy)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> copy(getChildren().begin(), getChildren().end());
    for (auto& c : copy)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    std::vector<RefPtr<Node>> copy(getChildren().begin(), getChildren().end());
    for (auto& c : copy)
        if (c->parent_ == this && c->running_) c->onExit();
    // Comes after the children have left, the reverse of onEnter.
    pause();
    running_ = false;
}

// Event listeners are not removed here; pause holds them on exit and the destructor removes them.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    std::vector<RefPtr<Node>> copy(children_.begin(), children_.end());
    for (auto& c : copy) c->cleanup();
}

void Node::pause() {
    paused_ = true;
    director()->getScheduler()->pauseTarget(this);
    director()->getActionManager()->pauseTarget(this);
    director()->getEventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    // Also called from onEnter, so a pause made before the node enters does not survive entering.
    paused_ = false;
    director()->getScheduler()->resumeTarget(this);
    director()->getActionManager()->resumeTarget(this);
    director()->getEventDispatcher()->resumeEventListenersForTarget(this);
}

// ---------------------------------------------------------------- timers

void Node::scheduleUpdate() {
    // The lambda holds a plain pointer to the node, which is why the destructor must unschedule
    // it. A node not yet running registers its timer paused, and resume in onEnter starts it.
    director()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, 0, !running_ || paused_, this);
}

void Node::unscheduleUpdate() { director()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    director()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay, !running_ || paused_, key,
                                         this);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0, kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // Repeat 0 means no runs after the first, so the callback fires once after the delay.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { director()->getScheduler()->unschedule(key, this); }

void Node::unscheduleAllCallbacks() { director()->getScheduler()->unscheduleAllForTarget(this); }

bool Node::isScheduled(const std::string& key) const { return director()->getScheduler()->isScheduled(key, this); }

// ---------------------------------------------------------------- actions

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    director()->getActionManager()->addAction(action, this, !running_ || paused_);
    return action;
}

void Node::stopAllActions() { director()->getActionManager()->removeAllActionsFromTarget(this); }
// Passes only the action, without this node as target, unlike the calls by tag.
void Node::stopAction(Action* action) { director()->getActionManager()->removeAction(action); }
void Node::stopActionByTag(int tag) { director()->getActionManager()->removeActionByTag(tag, this); }
void Node::stopAllActionsByTag(int tag) { director()->getActionManager()->removeAllActionsByTag(tag, this); }
Action* Node::getActionByTag(int tag) const { return director()->getActionManager()->getActionByTag(tag, this); }
size_t Node::getNumberOfRunningActions() const {
    return director()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// ---------------------------------------------------------------- drawing

void Node::visit(RenderContext& ctx, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    // The parent's world transform is handed down, so drawing doesn't climb the ancestors for each
    // node.
    const AffineTransform toWorld = getNodeToParentTransform().then(parentToWorld);
    // Keep the node alive if a draw hook changes the tree.
    RefPtr<Node> keep(this);
    std::vector<Node*> parts;
    collectDrawParts(parts);
    visitParts(ctx, toWorld, parts);
}

void Node::collectDrawParts(std::vector<Node*>& parts) const {
    const auto& kids = getChildren();
    parts.reserve(kids.size() + 1);
    size_t i = 0;
    // Relies on the children being sorted by z, so the loop can stop at the first that isn't
    // negative. Children with z -1, 0 and 2 give: the -1 child, null for the node's own draw, then
    // the 0 and 2 children.
    for (; i < kids.size() && kids[i]->localZ_ < 0; ++i) parts.push_back(kids[i]);
    parts.push_back(nullptr);
    for (; i < kids.size(); ++i) parts.push_back(kids[i]);
}

}  // namespace stage
