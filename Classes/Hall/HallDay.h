#pragma once
// The rules of one working day in the hall, apart from its screen: the day
// number and plan, the day's state, the chores before opening, the jobs
// counted and the day's end. HallForm draws the day and drives it from
// notifications, touches and timers; this class holds no node and calls no
// director, so the rules are tested on their own.
//
// States: BEFORE_OPENING (the floor is swept) -> CHORE (one chore before
// opening pending) -> OPEN (customers come; each served or sent away is a
// job) -> CLOSING (after the closing chores: the day number grows once,
// then the night).
#include <functional>
#include <vector>

class DailyTask;

class HallDay {
public:
    enum State : int { BEFORE_OPENING = 0, CHORE = 1, OPEN = 2, CLOSING = 3 };
    // The plans repeat their last row from this day on.
    static constexpr int kLastPlanRow = 18;

    using PlanLookup = std::function<DailyTask*(int id)>;

    // ---- the start
    // A new day from the saved day number (below 2: day 1): the plan of
    // min(day, 18), else plan 1 (logged), else none (logged: no customers).
    // Every count, list and mark of the previous day is cleared.
    void start(int savedDay, const PlanLookup& plans);
    // The plan looked up again (the registry may have been read anew).
    void refreshPlan(const PlanLookup& plans);

    bool isStarted() const { return _started; }
    State state() const { return _state; }
    int day() const { return _day; }
    const DailyTask* plan() const { return _plan; }
    int jobsDone() const { return _jobsDone; }

    // ---- before opening
    // Chore ids of the plan's before-opening draw (all of them; the hall
    // keeps those that can open).
    std::vector<int> choresToDraw() const;
    // State CHORE with the drawn chore pending (0: none drawn, nothing pending).
    void beginChore(int moduleId);
    bool isChorePending(int moduleId) const;
    const std::vector<int>& pendingChores() const { return _pending; }
    // The chore is done: it leaves the pending list. True when that opens
    // the shop (nothing pending while in CHORE).
    bool finishChore(int moduleId);
    // State OPEN.
    void open() { _state = OPEN; }

    // ---- the customers and their jobs
    // The plan's customer count (at most six), fewer when the spawner had to
    // stop early.
    int customerCount() const;
    // The spawner stopped early with n customers listed.
    void stopCustomersAt(int n) { _customerLimit = n; }
    bool allJobsDone() const { return _jobsDone >= customerCount(); }
    // A served customer counts only while the shop is open; answers whether it counted.
    bool countServed();
    // A customer sent away counts in every state.
    void countDenied() { ++_jobsDone; }

    // ---- the day's end
    void markRatingShown() { _ratingShown = true; }
    bool ratingShown() const { return _ratingShown; }
    // The first closing chore of the plan, 0 when it names none.
    int afterWorkChore() const;
    // State CLOSING.
    void beginClosing() { _state = CLOSING; }
    // The day number grows once a day: true the first time.
    bool closeDay();
    bool isDayClosed() const { return _dayClosed; }

    // ---- entering the hall again
    // What an entry must arm again, since the removal of the hall cancelled
    // its pending steps. dayOver: the closing chores are done;
    // afterWorkPending: the closing chore is on the list.
    struct Entry {
        bool resumeSweeping = false;
        bool startSpawner = false;
        bool beginClosing = false;
        bool armRating = false;
        bool armAfterWork = false;
        bool armCloseShop = false;
        bool finishDay = false;
    };
    Entry onEntry(bool dayOver, bool afterWorkPending) const;

private:
    bool _started = false;
    State _state = BEFORE_OPENING;
    int _day = 1;
    DailyTask* _plan = nullptr;  // owned by the registry
    std::vector<int> _pending;   // Module ids
    int _jobsDone = 0;
    int _customerLimit = -1;  // set when the spawner stops early
    bool _ratingShown = false;
    bool _dayClosed = false;  // the day number has grown
};
