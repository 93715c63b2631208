#pragma once
// The two stirring tools of the stirring steps (the base, window 48; the
// egg, window 53): the whisk (BoundBox 150) and the electric mixer (151).
//
// Each tool is a panel of the step's layout ("Panel_Stir1", "Panel_Stir2")
// that takes the touches and carries the tool's node ("ui/Node_Item06.csb",
// "ui/Node_Item07.csb"); its head ("Panel_StirCollision1" / "2") is what
// must be in the bowl. A locked tool (IsLock above 0, flag not set) opens
// the coin-unlock popup instead of being dragged; a free one counts as
// unlocked from the first build on. A missing record is logged once and the
// tool works as a free one.
//
// Dragging: the first move of a drag only records the point; a move of more
// than 1 unit carries the tool and runs the stirring test:
// - the mixer plays 254 wherever it is, the whisk 253 in the bowl only, at
//   most once per 0.5 s (one gate);
// - in the bowl, when not already stirring: stirring is set and one stirring
//   step runs (`stepProgress`, the step's own fade, while it returns true;
//   then the stirring timeline resumes). The mixer repeats the step every
//   0.1 s while it stays stirring, so it stirs held still; the whisk's
//   stirring is cleared (and the timeline paused) 0.1 s later, so it only
//   stirs while it keeps moving;
// - out of the bowl the timeline pauses and stirring is cleared.
// Each stirring stroke has its own number: a mixer repeat left over from an
// earlier stroke (the finger lifted or the tool taken out of the bowl
// meanwhile) does nothing, so the step never stirs on by itself and two
// repeats never run side by side.
//
// The end of a touch stops every sound effect, pauses the timeline, clears
// stirring and sends the tool home in 0.2 s; `restAtRelease` also reopens
// the sound gate and plays the tool's "animation0" once.
#include <functional>
#include <string>

#include "GUI/DragDrop.h"
#include "Kitchen/SoundGate.h"
#include "stage/ui/Widget.h"

class Form;
class BoundingBox;
namespace stage::ui {
class ActionTimeline;
}

class StirTools {
public:
    static constexpr int kWhisk = 1;
    static constexpr int kMixer = 2;
    static constexpr int kWhiskRecord = 150;
    static constexpr int kMixerRecord = 151;
    static constexpr float kSoundGate = 0.5f;
    static constexpr float kStirStretch = 0.1f;
    static constexpr float kGoHome = 0.2f;
    static constexpr float kLockedPause = 1.0f;
    static constexpr int kLockZOrder = 2;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kWhiskSound = 253;
    static constexpr RES_SOUND_ID kMixerSound = 254;

    struct Rule {
        const char* bowlArea;   // the bowl's stirring area
        const char* whiskHome;  // the whisk's home dot (the mixer's is "Img_Dot1")
        bool restAtRelease;     // reopen the gate and play "animation0" at the end of a touch
    };

    StirTools(Rule rule, const char* gateKey) : _rule(rule), _gate(gateKey, kSoundGate) {}

    // The step's timeline and the node it runs on (the mixed picture).
    void setTimeline(stage::ui::ActionTimeline* timeline, stage::Node* effect);
    // Builds both tools on the panels under root (the step's createStir).
    void build(Form* owner, stage::Node* root);
    bool isBuilt() const { return _built; }

    // One fade step of the step's own; false when there is nothing left to fade.
    std::function<bool()> stepProgress;
    // Every counted move with the head in the bowl, before the stirring.
    std::function<void()> onInBowl;
    // A tool taken up (the form hides its hint) and put down (it arms it again).
    std::function<void()> onPickUp;
    std::function<void()> onPutDown;

    // Lock marks from the records and the saved flags; the panels may be
    // looked up before the tools are built.
    void refreshLocks(stage::Node* root);
    // Both tools: touch on or off, actions stopped, home in 0.2 s.
    void setTouchEnabled(bool enabled);
    // The end of the step: every effect stops, the drag ends, both tools go
    // home without touch.
    void finish();

    void onTouch(stage::ui::Widget* panel, stage::ui::Widget::TouchEventType type);
    void checkCollision(stage::ui::Widget* panel);
    void resumeAni();

    bool isLocked(int tag) const;
    stage::ui::Widget* panel(int tag) const {
        return tag == kWhisk ? _panels[0] : tag == kMixer ? _panels[1] : nullptr;
    }
    stage::Node* head(int tag) const { return tag == kWhisk ? _heads[0] : tag == kMixer ? _heads[1] : nullptr; }
    stage::Node* bowlArea() const { return _bowl; }
    bool isStirring() const { return _stirring; }
    bool isDragStarted() const { return _dragStarted; }
    int tool() const { return _tool; }
    SoundGate& gate() { return _gate; }

private:
    static const char* toolLayout(int tag);
    static int recordId(int tag) { return tag == kWhisk ? kWhiskRecord : kMixerRecord; }
    BoundingBox* record(int tag) const;
    void playToolClip(stage::ui::Widget* panel, const char* clip, bool loop);
    void stopStirring();
    void stirStep(unsigned stroke);

    Rule _rule;
    DragDrop _drag{"", kTouchSound, kGoHome};
    SoundGate _gate;
    Form* _owner = nullptr;
    stage::Node* _root = nullptr;
    stage::ui::Widget* _panels[2] = {nullptr, nullptr};
    stage::Node* _heads[2] = {nullptr, nullptr};
    stage::Node* _bowl = nullptr;
    stage::ui::ActionTimeline* _timeline = nullptr;  // runs on _effect
    stage::Node* _effect = nullptr;
    bool _built = false;
    bool _stirring = false;
    bool _dragStarted = false;
    int _tool = 0;
    unsigned _stroke = 0;
    stage::Vec2 _lastTouch;
    bool _missingLogged[2] = {false, false};
};
