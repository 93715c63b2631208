#include "stage/actions/ActionManager.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "stage/actions/Action.h"
#include "stage/base/Log.h"
#include "stage/scene/Node.h"

namespace stage {
namespace {

struct Slot {
    Action* action;  // retained; null once removed during a pass
    uint64_t pass;   // the pass it was added in: not stepped before the next one
};

struct Entry {
    Node* target = nullptr;
    std::vector<Slot> slots;  // in the order added
    size_t live = 0;          // non-null slots
    bool paused = false;
    bool alive = true;
};

}  // namespace

// Targets live in a vector in the order they got their first action (the
// order they are stepped in); the hash map is only an index into it.
// Removal while a pass runs nulls slots and defers releases; the pass sweeps
// afterwards. Outside a pass removal is immediate, but dead entries are
// compacted in batches so removing many targets stays linear.
struct ActionManager::Impl {
    static constexpr size_t kMaxSpare = 16384;

    std::vector<std::unique_ptr<Entry>> entries;
    std::vector<std::unique_ptr<Entry>> spare;  // dead entries kept for reuse
    std::unordered_map<const Node*, Entry*> index;
    std::vector<Action*> pendingRelease;
    size_t deadEntries = 0;
    uint64_t pass = 0;
    bool updating = false;

    Entry* find(const Node* target) const {
        auto it = index.find(target);
        return it == index.end() ? nullptr : it->second;
    }

    Entry* findOrCreate(Node* target, bool paused) {
        if (Entry* e = find(target)) return e;
        compactIfWorthIt();
        std::unique_ptr<Entry> e;
        if (spare.empty()) {
            e = std::make_unique<Entry>();
        } else {
            e = std::move(spare.back());
            spare.pop_back();
        }
        e->target = target;
        e->paused = paused;
        e->alive = true;
        Entry* raw = e.get();
        entries.push_back(std::move(e));
        index.emplace(target, raw);
        return raw;
    }

    // The entry forgets its target; the slot storage goes at the next compaction.
    void kill(Entry* e) {
        if (!e->alive) return;
        e->alive = false;
        index.erase(e->target);
        ++deadEntries;
    }

    void killIfIdle(Entry* e) {
        if (e->live == 0 && !e->paused && !updating) kill(e);
    }

    void compactIfWorthIt() {
        if (!updating && deadEntries > 64 && deadEntries * 2 > entries.size()) compact();
    }

    void compact() {
        // Targets come and go every frame when actions are short: recycle.
        auto keep = std::stable_partition(entries.begin(), entries.end(),
                                          [](const std::unique_ptr<Entry>& e) { return e->alive; });
        for (auto it = keep; it != entries.end(); ++it) {
            if (spare.size() >= kMaxSpare) break;
            (*it)->slots.clear();
            spare.push_back(std::move(*it));
        }
        entries.erase(keep, entries.end());
        deadEntries = 0;
    }

    // Takes slot i out of the entry; the caller stops and disposes of the action.
    Action* take(Entry* e, size_t i) {
        Action* a = e->slots[i].action;
        if (updating) {
            e->slots[i].action = nullptr;
        } else {
            e->slots.erase(e->slots.begin() + static_cast<std::ptrdiff_t>(i));
        }
        --e->live;
        return a;
    }

    // Moves every action out of the entry and forgets its pause state.
    void takeAll(Entry* e, std::vector<Action*>& out) {
        for (auto& s : e->slots)
            if (s.action) out.push_back(s.action);
        if (updating) {
            for (auto& s : e->slots) s.action = nullptr;
        } else {
            e->slots.clear();
        }
        e->live = 0;
        e->paused = false;
    }

    // Stops removed actions, then releases them now or after the pass. The
    // manager's state is consistent before this runs, so stop() and the
    // destructors it triggers may call back into the manager.
    void dispose(std::vector<Action*>& removed) {
        for (Action* a : removed) a->stop();
        if (updating) {
            pendingRelease.insert(pendingRelease.end(), removed.begin(), removed.end());
        } else {
            for (Action* a : removed) a->release();
        }
    }

    void dispose(Action* a) {
        a->stop();
        if (updating) {
            pendingRelease.push_back(a);
        } else {
            a->release();
        }
    }

    void sweep() {
        for (auto& e : entries) {
            if (!e->alive) continue;
            if (e->slots.size() != e->live) std::erase_if(e->slots, [](const Slot& s) { return s.action == nullptr; });
            if (e->live == 0 && !e->paused) kill(e.get());
        }
        if (deadEntries) compact();
    }
};

ActionManager::ActionManager() : impl_(std::make_unique<Impl>()) {}

ActionManager::~ActionManager() {
    // Targets may already be gone: release without stop(). Swap the state out
    // first, as a release can destroy a node that calls back in here.
    std::vector<std::unique_ptr<Entry>> entries;
    entries.swap(impl_->entries);
    std::vector<Action*> pending;
    pending.swap(impl_->pendingRelease);
    impl_->index.clear();
    impl_->deadEntries = 0;
    for (auto& e : entries)
        for (auto& s : e->slots)
            if (s.action) s.action->release();
    for (Action* a : pending) a->release();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    STAGE_CHECK(action && target);
    if (!action || !target) return;
    if (Entry* owner = impl_->find(action->getOriginalTarget())) {
        for (auto& s : owner->slots) {
            if (s.action == action) {
                STAGE_LOG_ERROR("stage", "action added twice; it runs on one target at a time");
                return;
            }
        }
    }
    Entry* e = impl_->findOrCreate(target, paused);
    if (paused) e->paused = true;
    action->retain();
    e->slots.push_back({action, impl_->pass});
    ++e->live;
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Action*> removed;
    for (auto& e : impl_->entries) {
        if (!e->alive) continue;
        impl_->takeAll(e.get(), removed);
        if (!impl_->updating) impl_->kill(e.get());
    }
    impl_->dispose(removed);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* e = impl_->find(target);
    if (!e) return;
    std::vector<Action*> removed;
    impl_->takeAll(e, removed);
    impl_->killIfIdle(e);
    impl_->dispose(removed);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* e = impl_->find(action->getOriginalTarget());
    if (!e) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        if (e->slots[i].action != action) continue;
        Action* a = impl_->take(e, i);
        impl_->killIfIdle(e);
        impl_->dispose(a);
        return;
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    STAGE_CHECK(tag != Action::INVALID_TAG);
    Entry* e = impl_->find(target);
    if (!e || tag == Action::INVALID_TAG) return;
    for (size_t i = 0; i < e->slots.size(); ++i) {
        Action* a = e->slots[i].action;
        if (!a || a->getTag() != tag) continue;
        impl_->take(e, i);
        impl_->killIfIdle(e);
        impl_->dispose(a);
        return;
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    STAGE_CHECK(tag != Action::INVALID_TAG);
    Entry* e = impl_->find(target);
    if (!e || tag == Action::INVALID_TAG) return;
    std::vector<Action*> removed;
    for (size_t i = 0; i < e->slots.size();) {
        Action* a = e->slots[i].action;
        if (a && a->getTag() == tag) {
            removed.push_back(impl_->take(e, i));
            if (impl_->updating) ++i;  // the slot stays, nulled
        } else {
            ++i;
        }
    }
    impl_->killIfIdle(e);
    impl_->dispose(removed);
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    STAGE_CHECK(tag != Action::INVALID_TAG);
    const Entry* e = impl_->find(target);
    if (!e || tag == Action::INVALID_TAG) return nullptr;
    for (auto& s : e->slots)
        if (s.action && s.action->getTag() == tag) return s.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    const Entry* e = impl_->find(target);
    return e ? e->live : 0;
}

void ActionManager::pauseTarget(Node* target) {
    if (!target) return;
    // Kept even without actions, so an action added to a paused node waits.
    impl_->findOrCreate(target, true)->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    Entry* e = impl_->find(target);
    if (!e) return;
    e->paused = false;
    impl_->killIfIdle(e);
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* e = impl_->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    Impl& m = *impl_;
    STAGE_CHECK(!m.updating);
    if (m.updating) return;
    m.updating = true;
    const uint64_t pass = ++m.pass;
    // Targets that get their first action during the pass wait for the next.
    const size_t count = m.entries.size();
    for (size_t i = 0; i < count; ++i) {
        Entry* e = m.entries[i].get();  // stable even if the vector grows
        if (!e->alive || e->paused || e->live == 0) continue;
        // An action may remove, even destroy, its node: keep it alive meanwhile.
        Node* target = e->target;
        target->retain();
        for (size_t j = 0; j < e->slots.size() && !e->paused; ++j) {
            Action* a = e->slots[j].action;
            if (!a || e->slots[j].pass == pass) continue;
            a->step(dt);
            if (e->slots[j].action == a && a->isDone()) m.dispose(m.take(e, j));
        }
        target->release();
    }
    m.updating = false;
    m.sweep();
    std::vector<Action*> released;
    released.swap(m.pendingRelease);
    for (Action* a : released) a->release();
}

}  // namespace stage
