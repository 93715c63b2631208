#pragma once
// Frame timers.
//
// Rules:
// - A timer belongs to a target (any pointer; nodes use themselves) and a key.
//   Arming a timer whose (target, key) is already armed never adds a second
//   one: the pending timer takes the new callback, interval, repeat and delay
//   and starts counting again from now.
// - interval 0 fires every frame. With a delay the first run comes after the
//   delay and the next ones every interval; without one, every interval.
//   A timer fires at most once per frame. `repeat` counts the runs after the
//   first (0 = once, kRepeatForever = no end); after its last run a timer is
//   removed before its callback returns to the scheduler.
// - Time is compared in double precision with a 1e-6 s tolerance, so a 1 s
//   timer on a 1/60 s clock fires on frame 60, not 61.
// - A paused target's timers and update keep their state and do not advance.
//   A node's timers are armed paused while the node is not running.
// - Removing timers, targets or the target node itself from inside a callback
//   is safe: removed entries are swept after the frame's pass. Timers armed
//   during a pass start counting on the next frame.
// - Order within a frame: per-frame updates by priority (lower first, ties in
//   arrival order), then timers in arming order.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace stage {

class Ref;

inline constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // `owner`, when given, is retained while one of its callbacks runs.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key, Ref* owner = nullptr);
    void schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
        schedule(std::move(callback), target, interval, kRepeatForever, 0, paused, key);
    }
    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;

    // A per-frame update of the target.
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused, Ref* owner = nullptr);
    void unscheduleUpdate(void* target);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    // Runs one frame of dt seconds.
    void update(float dt);

    // Number of live timers (diagnostics and tests).
    size_t timerCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
