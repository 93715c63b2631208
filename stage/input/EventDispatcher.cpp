/*
 * Delivers touches and keys to registered listeners. Input is queued under a lock, and
 * deliverQueuedInput later passes it on, one event at a time, to dispatchTouch or dispatchKey. The
 * began of a touch is offered to the listeners in order, and those whose callback returns true
 * claim it; its later phases go only to claimants. Removing a listener just clears registered_, so
 * callbacks can do it, and the list is swept once no dispatch is running. Only the queue is
 * locked, so registering and dispatching belong on one thread.
 */
#include "stage/input/EventDispatcher.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>

#include "stage/base/Log.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

namespace stage {

// The result is autoreleased; registering it adds the reference that keeps it past the next drain.
EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() { return createAuto<EventListenerTouchOneByOne>(); }
EventListenerKeyboard* EventListenerKeyboard::create() { return createAuto<EventListenerKeyboard>(); }

// Compares the object, not the finger id, so two successive touches with the same id are separate
// claims.
bool EventListenerTouchOneByOne::hasClaimed(const Touch* t) const {
    return std::find(claimed_.begin(), claimed_.end(), t) != claimed_.end();
}

// Does nothing for a touch that was not claimed, so dispatchTouch can call it more than once for
// the same touch.
void EventListenerTouchOneByOne::releaseTouch(const Touch* t) {
    claimed_.erase(std::remove(claimed_.begin(), claimed_.end(), t), claimed_.end());
}

struct EventDispatcher::Impl {
    // Holds either kind of input; isKey decides which fields are read.
    struct Queued {
        bool isKey;
        TouchPhase phase;
        int id;
        Vec2 point;
        KeyCode key;
        bool pressed;
    };
    std::vector<EventListener*> listeners;  // retained
    unsigned order = 0;
    // A depth rather than a flag: a callback may start another dispatch, and sweeping has to wait
    // for the outermost one to finish.
    int dispatching = 0;
    std::unordered_map<int, RefPtr<Touch>> touches;
    std::mutex queueLock;  // hosts may queue from another thread
    std::vector<Queued> queue;

    ~Impl() {
        for (EventListener* l : listeners) l->release();
    }

    void add(EventListener* l) {
        if (!l) return;
        if (l->registered_) {
            STAGE_LOG_WARN("stage", "listener added twice");
            return;
        }
        l->retain();
        l->registered_ = true;
        l->order_ = ++order;
        listeners.push_back(l);
    }

    // Drops unregistered listeners and the reference add() took on each. During a dispatch it does
    // nothing, because the vector may be in use further up the call stack; the end of the dispatch
    // calls it again.
    void sweep() {
        if (dispatching) return;
        listeners.erase(std::remove_if(listeners.begin(), listeners.end(),
                                       [](EventListener* l) {
                                           if (l->registered_) return false;
                                           l->release();
                                           return true;
                                       }),
                        listeners.end());
    }

    // Listeners of one type in delivery order.
    std::vector<EventListener*> ordered(EventListener::Type type) {
        std::vector<std::pair<long, EventListener*>> keyed;
        // The draw position of each listener's node (0: not in the scene).
        std::unordered_map<const Node*, long> drawIndex;
        Scene* scene = Director::getInstance()->getRunningScene();
        for (EventListener* l : listeners)
            if (l->registered_ && l->type_ == type && l->node_) drawIndex.emplace(l->node_, 0);
        // If the walk is skipped, or does not meet a node, the index stays 0 and that node's
        // listeners are left out below.
        if (!drawIndex.empty() && scene && !Director::getInstance()->isInTransition()) {
            // Only nodes with listeners are numbered. For a listening parent with listening
            // children at z -1 and 0, the lower child gets 1, the parent 2 and the upper child 3,
            // so delivery runs 3, 2, 1. The first loop stops at the first child not below zero, so
            // the children must already be sorted by local z.
            long counter = 0;
            // Draw order: children below zero, the node, the other children.
            auto walk = [&](auto&& self, const Node* n) -> void {
                const auto& kids = n->getChildren();
                size_t i = 0;
                for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) self(self, kids[i]);
                if (auto it = drawIndex.find(n); it != drawIndex.end()) it->second = ++counter;
                for (; i < kids.size(); ++i) self(self, kids[i]);
            };
            walk(walk, scene);
        }
        // Fixed priorities run in ascending order around the scene: -2, -1, then the nodes, then
        // 1, 2. Equal priorities go in the order they were added.
        std::vector<EventListener*> low, graph, high;
        for (EventListener* l : listeners) {
            if (!l->registered_ || l->type_ != type) continue;
            if (l->node_) {
                if (drawIndex[l->node_] > 0) graph.push_back(l);
            } else if (l->fixedPriority_ < 0) {
                low.push_back(l);
            } else {
                high.push_back(l);
            }
        }
        auto byFixed = [](EventListener* a, EventListener* b) {
            return a->fixedPriority_ != b->fixedPriority_ ? a->fixedPriority_ < b->fixedPriority_
                                                          : a->order_ < b->order_;
        };
        std::stable_sort(low.begin(), low.end(), byFixed);
        std::stable_sort(high.begin(), high.end(), byFixed);
        // Topmost first; listeners of one node: the later added first.
        std::stable_sort(graph.begin(), graph.end(), [&](EventListener* a, EventListener* b) {
            long ia = drawIndex[a->node_], ib = drawIndex[b->node_];
            return ia != ib ? ia > ib : a->order_ > b->order_;
        });
        std::vector<EventListener*> out;
        out.reserve(low.size() + graph.size() + high.size());
        out.insert(out.end(), low.begin(), low.end());
        out.insert(out.end(), graph.begin(), graph.end());
        out.insert(out.end(), high.begin(), high.end());
        return out;
    }

    // True when the node is in the running scene's tree and the scene is
    // not in a transition: the listeners `ordered` takes from the graph.
    static bool inRunningScene(const Node* node) {
        Director* director = Director::getInstance();
        const Scene* scene = director->getRunningScene();
        if (!scene || director->isInTransition()) return false;
        for (const Node* n = node; n; n = n->getParent())
            if (n == scene) return true;
        return false;
    }

    // The touch listeners that hear the rest of a touch, in delivery order:
    // those that claimed it. One of them needs no ordering, which spares a
    // walk of the whole scene for every move of a drag.
    std::vector<EventListener*> claimedInOrder(const Touch* touch) {
        std::vector<EventListener*> claimed;
        for (EventListener* l : listeners) {
            if (!l->registered_ || l->type_ != EventListener::Type::TouchOneByOne) continue;
            if (!static_cast<EventListenerTouchOneByOne*>(l)->hasClaimed(touch)) continue;
            // A single claimant never passes through `ordered`, so its scene filter has to be
            // applied here as well.
            if (l->node_ && !inRunningScene(l->node_)) continue;
            claimed.push_back(l);
        }
        if (claimed.size() <= 1) return claimed;
        claimed.clear();
        for (EventListener* l : ordered(EventListener::Type::TouchOneByOne))
            if (static_cast<EventListenerTouchOneByOne*>(l)->hasClaimed(touch)) claimed.push_back(l);
        return claimed;
    }

    // Asked right before each callback rather than when the order is built, because an earlier
    // callback may have removed, disabled or paused the listener or taken its node off stage.
    static bool live(EventListener* l) {
        if (!l->registered_ || !l->enabled_ || l->paused_) return false;
        if (l->node_ && !l->node_->isRunning()) return false;
        return true;
    }
};

EventDispatcher::EventDispatcher() : impl_(std::make_unique<Impl>()) {}
EventDispatcher::~EventDispatcher() = default;

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    // A listener added to a node that is not running starts paused and hears nothing until
    // resumeEventListenersForTarget is called for that node.
    listener->paused_ = !node->isRunning() || node->isPaused();
    impl_->add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (priority == 0) {
        STAGE_LOG_WARN("stage", "fixed listener priority 0 is reserved; using 1");
        // With 1 the listener hears events after the scene's listeners.
        priority = 1;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    listener->paused_ = false;
    impl_->add(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener || !listener->registered_) return;
    listener->registered_ = false;
    impl_->sweep();
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    // The loop only marks entries; sweeping inside it would erase from the vector being walked.
    bool any = false;
    for (EventListener* l : impl_->listeners)
        if (l->node_ == node && l->registered_) {
            l->registered_ = false;
            l->node_ = nullptr;  // the node may be dying
            any = true;
        }
    if (any) impl_->sweep();
}

void EventDispatcher::removeAllEventListeners() {
    for (EventListener* l : impl_->listeners) l->registered_ = false;
    impl_->sweep();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    for (EventListener* l : impl_->listeners)
        if (l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (EventListener* l : impl_->listeners)
        if (l->node_ == node) l->paused_ = false;
}

size_t EventDispatcher::listenerCount() const {
    // Removed listeners can remain in the list until a sweep, so only registered ones count.
    return static_cast<size_t>(std::count_if(impl_->listeners.begin(), impl_->listeners.end(),
                                             [](EventListener* l) { return l->registered_; }));
}

void EventDispatcher::queueTouch(TouchPhase phase, int id, Vec2 p) {
    std::lock_guard<std::mutex> lock(impl_->queueLock);
    impl_->queue.push_back({false, phase, id, p, KeyCode::KEY_NONE, false});
}

void EventDispatcher::queueKey(KeyCode key, bool pressed) {
    std::lock_guard<std::mutex> lock(impl_->queueLock);
    // Phase, id and point are fillers that delivery does not read for a key.
    impl_->queue.push_back({true, TouchPhase::Began, 0, {}, key, pressed});
}

bool EventDispatcher::hasQueuedInput() const {
    std::lock_guard<std::mutex> lock(impl_->queueLock);
    return !impl_->queue.empty();
}

void EventDispatcher::deliverQueuedInput() {
    std::vector<Impl::Queued> batch;
    {
        std::lock_guard<std::mutex> lock(impl_->queueLock);
        // Taking the whole queue keeps the lock short and leaves it free during callbacks, which
        // may queue input themselves; locking it again on the same thread would not be allowed.
        // Such input waits for the next call.
        batch.swap(impl_->queue);
    }
    for (const auto& q : batch) {
        if (q.isKey)
            dispatchKey(q.key, q.pressed);
        else
            dispatchTouch(q.phase, q.id, q.point);
    }
}

size_t EventDispatcher::activeTouchCount() const { return impl_->touches.size(); }

void EventDispatcher::dispatchTouch(TouchPhase phase, int id, Vec2 p) {
    Impl& m = *impl_;
    RefPtr<Touch> touch;
    auto it = m.touches.find(id);
    if (phase == TouchPhase::Began) {
        if (it != m.touches.end()) {
            // A began for a finger already down: end the old touch first.
            dispatchTouch(TouchPhase::Cancelled, id, it->second->getLocation());
        }
        touch = RefPtr<Touch>::adopt(new Touch(id, p));
        // Looks the id up again because the cancel above erased the old entry, which leaves `it`
        // invalid.
        m.touches[id] = touch;
    } else {
        if (it == m.touches.end()) return;  // no began seen for this finger
        touch = it->second;
        touch->moveTo(p);
        // Erased before the callbacks, so activeTouchCount no longer includes the finger and a
        // handler may begin a new touch with the same id. The local pointer keeps this one alive
        // until delivery ends.
        if (phase != TouchPhase::Moved) m.touches.erase(id);
    }

    EventTouch event(phase);
    ++m.dispatching;
    // A retained snapshot: listeners added by a callback do not hear this event, and those removed
    // by one stay valid to inspect.
    std::vector<RefPtr<EventListener>> order;
    for (EventListener* l :
         phase == TouchPhase::Began ? m.ordered(EventListener::Type::TouchOneByOne) : m.claimedInOrder(touch.get()))
        order.emplace_back(l);
    for (auto& lp : order) {
        auto* l = static_cast<EventListenerTouchOneByOne*>(lp.get());
        if (!l->registered_) {
            l->releaseTouch(touch.get());
            continue;
        }
        // Holds the node through the callback, which may remove it from the scene.
        RefPtr<Node> keepNode(l->node_);
        if (phase == TouchPhase::Began) {
            if (!Impl::live(l) || !l->onTouchBegan) continue;
            if (l->onTouchBegan(touch.get(), &event)) {
                // A callback that removed its own listener leaves no claim behind.
                if (l->registered_ && !l->hasClaimed(touch.get())) l->claimed_.push_back(touch.get());
                // Swallowing takes effect only when the listener claimed the touch; one that
                // returned false lets it pass on.
                if (l->swallow_) break;
            }
        } else {
            if (!l->hasClaimed(touch.get())) continue;
            // Comes before the live check so that the claim ends even if the listener is paused or
            // disabled and its callback is skipped.
            if (phase != TouchPhase::Moved) l->releaseTouch(touch.get());
            if (!Impl::live(l)) continue;
            auto& cb = phase == TouchPhase::Moved   ? l->onTouchMoved
                       : phase == TouchPhase::Ended ? l->onTouchEnded
                                                    : l->onTouchCancelled;
            if (cb) cb(touch.get(), &event);
            // Swallowing ends delivery even when this phase has no callback set.
            if (l->swallow_) break;
        }
        if (event.isStopped()) break;
    }
    if (phase != TouchPhase::Began && phase != TouchPhase::Moved) {
        // A finished touch must not stay claimed anywhere.
        for (EventListener* l : m.listeners)
            if (l->type_ == EventListener::Type::TouchOneByOne)
                static_cast<EventListenerTouchOneByOne*>(l)->releaseTouch(touch.get());
    }
    --m.dispatching;
    m.sweep();
}

// Keys have no claims: each press or release goes through the live listeners in delivery order
// until one stops the event. A release can therefore reach a listener that did not hear the press.
void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    Impl& m = *impl_;
    EventKeyboard event(key, pressed);
    ++m.dispatching;
    std::vector<RefPtr<EventListener>> order;
    for (EventListener* l : m.ordered(EventListener::Type::Keyboard)) order.emplace_back(l);
    for (auto& lp : order) {
        auto* l = static_cast<EventListenerKeyboard*>(lp.get());
        if (!Impl::live(l)) continue;
        RefPtr<Node> keepNode(l->node_);
        auto& cb = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (cb) cb(key, &event);
        if (event.isStopped()) break;
    }
    --m.dispatching;
    m.sweep();
}

}  // namespace stage
