/*
 * Holds one day's plan, state and counters and answers questions about them, leaving all drawing
 * and timing to the caller. start() comes first, since it picks the plan and clears what the last
 * day left; the caller then moves the state through beginChore, open and beginClosing. Jobs are
 * measured against customerCount, which an early stop of the spawner can lower. onEntry changes
 * nothing: it only reports which cancelled steps the caller has to arm again.
 */
#include "Hall/HallDay.h"

#include <algorithm>

#include "Entity/DailyTask.h"
#include "Hall/CustomerSpawner.h"
#include "stage/base/Log.h"

namespace {
constexpr const char* kTag = "hall";
}  // namespace

void HallDay::start(int savedDay, const PlanLookup& plans) {
    // A saved 0 or 1 gives day 1. A saved 25 stays day 25; only its plan row is held at 18.
    _day = savedDay >= 2 ? savedDay : 1;
    const int row = std::min(_day, kLastPlanRow);
    _plan = plans ? plans(row) : nullptr;
    if (!_plan) {
        STAGE_LOG_ERROR(kTag, "no day plan %d; the day follows plan 1", row);
        _plan = plans ? plans(1) : nullptr;
        if (!_plan) STAGE_LOG_ERROR(kTag, "no day plan 1 either; the day brings no customers");
    }
    _started = true;
    _state = BEFORE_OPENING;
    _pending.clear();
    _jobsDone = 0;
    _customerLimit = -1;
    _ratingShown = false;
    _dayClosed = false;
}

void HallDay::refreshPlan(const PlanLookup& plans) {
    if (!plans) return;
    _plan = plans(std::min(_day, kLastPlanRow));
    if (!_plan) _plan = plans(1);
}

std::vector<int> HallDay::choresToDraw() const { return _plan ? _plan->BeforeRandomTask : std::vector<int>{}; }

void HallDay::beginChore(int moduleId) {
    _state = CHORE;
    _pending.clear();
    if (moduleId != 0) _pending.push_back(moduleId);
}

bool HallDay::isChorePending(int moduleId) const {
    return std::find(_pending.begin(), _pending.end(), moduleId) != _pending.end();
}

bool HallDay::finishChore(int moduleId) {
    _pending.erase(std::remove(_pending.begin(), _pending.end(), moduleId), _pending.end());
    return _pending.empty() && _state == CHORE;
}

int HallDay::customerCount() const {
    // A plan for 5 customers with a stop at 3 counts 3. Without a plan the count is 0, so
    // allJobsDone holds before any job.
    int count = _plan ? CustomerSpawner::customerCount(*_plan) : 0;
    if (_customerLimit >= 0) count = std::min(count, _customerLimit);
    return count;
}

bool HallDay::countServed() {
    if (_state != OPEN) return false;
    ++_jobsDone;
    return true;
}

int HallDay::afterWorkChore() const { return _plan && !_plan->AfterTask.empty() ? _plan->AfterTask.front() : 0; }

bool HallDay::closeDay() {
    // A latch: the caller may ask again after a re-entry, and only the first call lets the saved
    // day grow.
    if (_dayClosed) return false;
    _dayClosed = true;
    return true;
}

HallDay::Entry HallDay::onEntry(bool dayOver, bool afterWorkPending) const {
    Entry entry;
    switch (_state) {
        case BEFORE_OPENING: entry.resumeSweeping = true; break;
        case CHORE: break;
        case OPEN:
            entry.startSpawner = true;
            if (dayOver) {
                entry.beginClosing = true;
            } else if (allJobsDone()) {
                // The rating or the after-work chore was lost with a removal,
                // or a back from the closing chore cleared the after-work flag.
                entry.armRating = !_ratingShown;
                entry.armAfterWork = !afterWorkPending;
            }
            break;
        case CLOSING:
            if (_dayClosed)
                entry.finishDay = true;
            else
                entry.armCloseShop = true;
            break;
    }
    return entry;
}
