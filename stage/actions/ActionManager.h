#pragma once
// Runs the actions of every target once per frame, in the order the targets
// first received an action (deterministic). Removing actions, targets or the
// target node itself from inside an action's callback is safe: the target is
// retained while its actions step, and removed entries are swept afterwards.
//
// - Per target, actions step in the order added. Actions added during a
//   frame's pass start stepping on the next frame.
// - A finished action gets stop(), then is removed and released; so does
//   every removed action (releases during a pass wait until it ends).
// - Counts and lookups see removals at once, also during a pass.
// - A frame costs O(targets + actions); adding and removing are O(actions
//   of that target).
#include <cstddef>
#include <memory>

namespace stage {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains and starts the action (startWithTarget). `paused` true pauses
    // the target, all its actions, until resumeTarget. An action already
    // running is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    // Also forgets the target's pause: a dying node calls this.
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    // The first action with the tag / every action with the tag.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    // Holds the target's actions, also ones added later.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace stage
