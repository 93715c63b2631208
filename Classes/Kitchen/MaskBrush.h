#pragma once
// The paint brush of the egg wash and the sauce: a tool dipped into a source
// (the bowl) gains paint, rubbed over the target (the pizza) it erases the
// mask where it passes and uses the paint up. The paint is the opacity of
// the wet tip's picture; it is the only store of paint.
//
// One drag, driven by onTouch:
// - began: the tool jumps under the finger, onBegan runs (the form hides its
//   hint), sound 50, the eraser trail starts afresh;
// - moved: the tool follows; erasers are placed from the previous erase
//   point (the finger in mask space, down by half the tool's height) one per
//   15 units; then the target test (sound, and with paint a stamp and the
//   loss) and the source test (sound, the tip shown, the gain);
// - ended: optionally every effect stops and the gate opens; the coverage
//   test runs: onPass or onFail; the tool goes home in 0.2 s;
// - cancelled: nothing, the tool stays where it is.
// The two sounds share one gate.
#include <functional>

#include "GUI/DragDrop.h"
#include "Kitchen/EraseMask.h"
#include "Kitchen/SoundGate.h"
#include "stage/ui/Widget.h"

class Form;

class MaskBrush {
public:
    struct Rule {
        int gain = 2;  // paint per move over the source (capped at 255)
        int loss = 2;  // paint per move over the target that erases (never below 0)
        RES_SOUND_ID sourceSound = 400;
        RES_SOUND_ID targetSound = 401;
        float gateSeconds = 0.5f;
        bool stopSoundsAtRelease = true;
        double threshold = 0.1;  // the coverage test passes below this share left
    };
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr float kGoHomeSeconds = 0.2f;

    MaskBrush(Rule rule, const char* gateKey) : _rule(rule), _gate(gateKey, rule.gateSeconds) {}

    // owner runs the timers and the way home; tool is the dragged widget,
    // head its rubbing part ("Panel_Brush"), tip the paint picture; source
    // and target are tested in world space. Null parts make their test fail.
    void bind(Form* owner, stage::ui::Widget* tool, stage::Node* head, stage::Node* tip, stage::Node* source,
              stage::Node* target);
    EraseMask& mask() { return _mask; }
    const EraseMask& mask() const { return _mask; }

    std::function<void()> onBegan;
    std::function<void()> onPass;
    std::function<void()> onFail;

    void onTouch(stage::ui::Widget::TouchEventType type);
    // One move's target test, stamp and loss; true when the head is over the target.
    bool brushTarget();
    // One move's source test and gain; true when the head is in the source.
    bool dipSource();
    // The coverage test.
    bool checkFinish() { return _mask.passes(_rule.threshold); }
    // The erase point of a finger at world point p.
    stage::Vec2 erasePoint(const stage::Vec2& p) const;

    int paint() const;
    void setPaint(int value);
    SoundGate& gate() { return _gate; }
    const Rule& rule() const { return _rule; }
    stage::ui::Widget* tool() const { return _tool; }

private:
    Rule _rule;
    DragDrop _drag{"", kTouchSound, kGoHomeSeconds};
    SoundGate _gate;
    EraseMask _mask;
    Form* _owner = nullptr;
    stage::ui::Widget* _tool = nullptr;
    stage::Node* _head = nullptr;
    stage::Node* _tip = nullptr;
    stage::Node* _source = nullptr;
    stage::Node* _target = nullptr;
};
