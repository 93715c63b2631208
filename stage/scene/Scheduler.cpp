/*
 * Runs callbacks from two lists, per-frame updates and keyed timers, both driven by update().
 * While a pass runs, removal only marks entries dead and new entries are marked fresh; the
 * outermost update() clears the fresh marks and frees the dead ones at its end. That keeps list
 * positions and entry pointers valid while callbacks change the lists. The pause state sits in a
 * separate map by target, so one flag covers a target's timers and its update together.
 */
#include "stage/scene/Scheduler.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "stage/base/Ref.h"

namespace stage {
namespace {
constexpr double kEps = 1e-6;
}

struct Scheduler::Impl {
    struct Timer {
        void* target;
        std::string key;
        Callback callback;
        Ref* owner;
        double interval;
        double delay;
        // Seconds counted towards the next run; a run that came late leaves its remainder here.
        double elapsed = 0;
        unsigned repeat;    // runs left after the next one
        bool delayPending;  // the first run waits for the delay
        bool dead = false;
        bool fresh = true;  // armed during the current pass
    };
    struct Update {
        void* target;
        Callback callback;
        Ref* owner;
        int priority;
        // Arrival number that breaks ties between equal priorities; it is kept when the same
        // target registers again.
        unsigned order;
        bool dead = false;
        bool fresh = true;
    };

    // Both lists own their entries, which are freed in sweep() or the destructor. Entries are
    // allocated one by one, so a growing vector moves only pointers and the entry that update() is
    // working on stays where it is.
    std::vector<Timer*> timers;
    std::vector<Update*> updates;
    // A target with no entry counts as running. pauseTarget can add an entry before anything is
    // armed, and that state then wins over the `paused` argument of the first schedule.
    std::unordered_map<const void*, bool> paused;  // targets known paused
    unsigned updateOrder = 0;
    // Set when an update is added or registered again; the sort waits until update() starts, so a
    // callback never reorders the list under the loop.
    bool updatesDirty = false;
    bool inPass = false;

    ~Impl() {
        for (Timer* t : timers) delete t;
        for (Update* u : updates) delete u;
    }

    // Dead timers are skipped, so a key removed during a pass can be armed again as a new entry
    // before the old one is swept.
    Timer* findTimer(const void* target, const std::string& key) const {
        for (Timer* t : timers)
            if (!t->dead && t->target == target && t->key == key) return t;
        return nullptr;
    }

    bool isPaused(const void* target) const {
        auto it = paused.find(target);
        return it != paused.end() && it->second;
    }

    // The predicate deletes an entry in the same step that drops its pointer, which works because
    // remove_if tests each element exactly once. Callers must stay out of a running pass, since
    // update() still holds indexes and pointers into these lists.
    void sweep() {
        timers.erase(std::remove_if(timers.begin(), timers.end(),
                                    [](Timer* t) {
                                        if (!t->dead) return false;
                                        delete t;
                                        return true;
                                    }),
                     timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(),
                                     [](Update* u) {
                                         if (!u->dead) return false;
                                         delete u;
                                         return true;
                                     }),
                      updates.end());
    }
};

Scheduler::Scheduler() : impl_(std::make_unique<Impl>()) {}
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                         const std::string& key, Ref* owner) {
    if (!target || !callback) return;
    Impl::Timer* t = impl_->findTimer(target, key);
    if (!t) {
        t = new Impl::Timer{target, key, nullptr, owner, 0, 0, 0, 0, false};
        impl_->timers.push_back(t);
        // The pause state of a target is the state given when it first arms.
        if (!impl_->paused.count(target)) impl_->paused[target] = paused;
    }
    // From here a new and a found timer are treated alike. A found one is rewritten in place, so
    // it keeps its old position in the firing order while its count starts again from zero.
    t->callback = std::move(callback);
    t->owner = owner;
    t->interval = std::max(0.0f, interval);
    t->delay = std::max(0.0f, delay);
    t->elapsed = 0;
    t->repeat = repeat;
    t->delayPending = delay > 0;
    // A timer added by a callback lands at the end of the list that update() is still walking.
    // Without this mark it would be reached in the same pass, and an interval 0 timer that arms
    // another on each run could keep the pass from ending.
    t->fresh = impl_->inPass;
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Impl::Timer* t = impl_->findTimer(target, key)) {
        t->dead = true;
        if (!impl_->inPass) impl_->sweep();
    }
}

void Scheduler::unscheduleAllForTarget(void* target) {
    bool any = false;
    for (Impl::Timer* t : impl_->timers)
        if (t->target == target && !t->dead) t->dead = any = true;
    for (Impl::Update* u : impl_->updates)
        if (u->target == target && !u->dead) u->dead = any = true;
    if (any && !impl_->inPass) impl_->sweep();
    // The target may be dying; a later object at the same address starts afresh.
    impl_->paused.erase(target);
}

void Scheduler::unscheduleAll() {
    for (Impl::Timer* t : impl_->timers) t->dead = true;
    for (Impl::Update* u : impl_->updates) u->dead = true;
    if (!impl_->inPass) {
        impl_->sweep();
        impl_->paused.clear();
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return impl_->findTimer(target, key) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused, Ref* owner) {
    if (!target) return;
    for (Impl::Update* u : impl_->updates) {
        // A target has at most one live update: a second call swaps the callback and priority
        // instead of adding an entry.
        if (!u->dead && u->target == target) {
            u->callback = std::move(callback);
            u->priority = priority;
            impl_->updatesDirty = true;
            return;
        }
    }
    if (!impl_->paused.count(target)) impl_->paused[target] = paused;
    auto* u = new Impl::Update{target, std::move(callback), owner, priority, ++impl_->updateOrder};
    u->fresh = impl_->inPass;
    impl_->updates.push_back(u);
    impl_->updatesDirty = true;
}

void Scheduler::unscheduleUpdate(void* target) {
    for (Impl::Update* u : impl_->updates)
        if (u->target == target) u->dead = true;
    if (!impl_->inPass) impl_->sweep();
}

void Scheduler::pauseTarget(void* target) { impl_->paused[target] = true; }

void Scheduler::resumeTarget(void* target) {
    auto it = impl_->paused.find(target);
    // An unknown target gets no entry here, so its first schedule call still decides whether it
    // starts paused.
    if (it != impl_->paused.end()) it->second = false;
}

bool Scheduler::isTargetPaused(const void* target) const { return impl_->isPaused(target); }

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(
        std::count_if(impl_->timers.begin(), impl_->timers.end(), [](auto* t) { return !t->dead; }));
}

void Scheduler::update(float dtf) {
    Impl& m = *impl_;
    const double dt = dtf;
    // A callback may call update() itself. Only the outermost call ends the pass and sweeps,
    // because the outer loops would otherwise go on with freed entries.
    const bool outer = !m.inPass;
    m.inPass = true;

    if (m.updatesDirty) {
        std::stable_sort(m.updates.begin(), m.updates.end(), [](auto* a, auto* b) {
            return a->priority != b->priority ? a->priority < b->priority : a->order < b->order;
        });
        m.updatesDirty = false;
    }
    // Index loops: callbacks may append entries.
    for (size_t i = 0; i < m.updates.size(); ++i) {
        Impl::Update* u = m.updates[i];
        // The flags are read again for each entry because an earlier callback in this pass may
        // have removed or paused this target.
        if (u->dead || u->fresh || m.isPaused(u->target)) continue;
        RefPtr<Ref> keep(u->owner);
        Callback cb = u->callback;  // the callback may re-arm or remove itself
        cb(dtf);
    }

    for (size_t i = 0; i < m.timers.size(); ++i) {
        Impl::Timer* t = m.timers[i];
        if (t->dead || t->fresh || m.isPaused(t->target)) continue;
        t->elapsed += dt;
        // The delay stands in for the interval once, for the first run; after it the interval
        // applies.
        const double due = t->delayPending ? t->delay : t->interval;
        if (t->elapsed + kEps < due) continue;
        // Fire once with the time since the last run; keep the remainder so intervals do not drift.
        const double sinceLast = t->elapsed;
        // With interval 0.5 and frames of 0.3 s, the second frame reaches 0.6: the callback gets
        // 0.6 and 0.1 is kept, so the next run comes at 0.7 after two more frames. The lower bound
        // of 0 covers a run that fired early within the tolerance.
        t->elapsed = std::max(0.0, t->elapsed - due);
        // A backlog longer than one interval is dropped, so a long frame is not followed by a
        // burst of catch-up runs: interval 0.1 and a 0.35 s frame leave 0.25, which becomes 0. For
        // interval 0 this clears the whole frame time, so the next run gets only its own.
        if (t->elapsed > t->interval) t->elapsed = 0;
        t->delayPending = false;
        // Read before the count goes down: a timer armed with repeat 2 runs at 2, 1 and 0, three
        // times in all.
        const bool last = t->repeat == 0;
        if (!last && t->repeat != kRepeatForever) --t->repeat;
        RefPtr<Ref> keep(t->owner);
        // A copy is called because arming the same key again assigns to t->callback, which would
        // destroy the function while it is running.
        Callback cb = t->callback;
        // A finished timer is gone before its callback runs, so the callback may arm the key again.
        if (last) t->dead = true;
        cb(static_cast<float>(sinceLast));
    }

    if (outer) {
        m.inPass = false;
        for (Impl::Timer* t : m.timers) t->fresh = false;
        for (Impl::Update* u : m.updates) u->fresh = false;
        m.sweep();
    }
}

}  // namespace stage
