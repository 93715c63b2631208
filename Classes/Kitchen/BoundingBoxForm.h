#pragma once
// Boxing the pizza (window 60), the last making step of a take-away order.
// The sliced pizza lies in an open box: the four flaps are swiped shut, the
// lid drops on, the four straps are swiped over it, four tapes are rubbed on
// at the corners and the bow goes on top. Four option lists (boxes, straps,
// tapes, bows: BoundBox.json types 1 to 4) choose the look of each part;
// only the list of the current part is shown. A locked option opens the
// unlock-at-level tip while the player's level is below its UnlockLv, else
// the unlock-for-coins popup; it is never chosen by that click.
//
// Once the bow shows, Next leads to the delivery game for a delivery order
// (demand 3) and to eating otherwise.
//
// Each part widget keeps its index as its tag and its state as its mark
// (0 open, 1 done). An option's Icons name Images records: 0 its icon in the
// list, 1 the part's main picture (box body, strap knot, every tape, the
// bow), 2 a flap or strap open, 3 half-way, 4 closed. A type without records
// or a record with missing pictures leaves the layout's pictures in place;
// the step still ends.
#include <vector>

#include "Entity/Sound.h"
#include "GUI/LayoutForm.h"
#include "stage/base/Geometry.h"
#include "stage/ui/Widget.h"

class BoundingBox;
class DecoRender;
namespace stage::ui {
class ListView;
}

class BoundingBoxForm : public LayoutForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_BOUNDING_BOX;
    static constexpr const char* kLayoutFile = "ui/UI_BoundingBox.csb";
    static constexpr const char* kGuideKey = "BoundingBoxForm::onScheduleGuide";
    static constexpr int kParts = 4;
    static constexpr int kTypeBox = 1;
    static constexpr int kTypeStrap = 2;
    static constexpr int kTypeTape = 3;
    static constexpr int kTypeBow = 4;
    static constexpr int kPhaseFlaps = 1;
    static constexpr int kPhaseStraps = 2;
    static constexpr int kPhaseTapes = 3;
    // Icons entries.
    static constexpr int kIconEntry = 0;
    static constexpr int kMainEntry = 1;
    static constexpr int kOpenEntry = 2;
    static constexpr int kHalfEntry = 3;
    static constexpr int kClosedEntry = 4;
    // A swipe or rub counts beyond this distance.
    static constexpr float kSwipeLength = 10.0f;
    static constexpr float kHalfWay = 0.1f;
    static constexpr float kPhaseDelay = 0.5f;
    static constexpr float kLidDrop = 0.5f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kGuideReach = 200.0f;
    static constexpr float kRubReach = 30.0f;
    static constexpr int kLidZOrder = 10;
    static constexpr int kDeliveryDemand = 3;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kFoldSound = 460;
    static constexpr RES_SOUND_ID kLidSound = 461;
    static constexpr RES_SOUND_ID kTapeSound = 462;
    static constexpr RES_SOUND_ID kBowSound = 463;

    BoundingBoxForm();
    ~BoundingBoxForm() override;
    static BoundingBoxForm* createInst();
    bool init() override;

    bool createUI();
    void createItems();
    void fitOptionStrip(stage::ui::ListView* list) const;
    // Puts an option's pictures on its part.
    void changeBoundBox(const BoundingBox* record);
    // Lock marks again (after a coin unlock).
    void refresh(stage::Ref* sender) override;
    bool checkFinishPizzaBounding() const;
    bool checkFinishBoxBounding() const;
    bool checkFinishTape() const;
    void showBoxBounding();
    void showTape();
    void showBow();
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);
    // Where Next leads once the bow shows: the delivery game or eating.
    static int nextWindow();
    // An option the player may use: free, or its unlock flag set.
    static bool isOpen(const BoundingBox* record);

    // ---- read by tests
    int getPhase() const { return _phase; }
    int getCurrentType() const { return _currentType; }
    // The chosen option id of a type (1 to 4); 0 when the type has no record.
    int getChosenId(int type) const;
    stage::ui::Widget* getFlap(int index) const { return part(_flaps, index); }
    stage::ui::Widget* getStrap(int index) const { return part(_straps, index); }
    // Tapes 0 to 3 ("Img_Tape_1" to "_4").
    stage::ui::Widget* getTape(int index) const { return part(_tapes, index); }
    stage::ui::Widget* getBow() const { return _bow; }
    stage::ui::Widget* getLid() const { return _lid; }
    stage::ui::ListView* getList(int type) const;
    // The list entry of an option, by its record id; null when there is none.
    stage::ui::Widget* getOptionWidget(int id) const;
    DecoRender* getPicture() const { return _picture; }

private:
    static stage::ui::Widget* part(const std::vector<stage::ui::Widget*>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size()) ? list[static_cast<size_t>(index)] : nullptr;
    }
    void buildPicture();
    void buildParts();
    void applyDefaults();
    void showList(int type);
    void chooseFirst(int type);
    void onClickOption(int id);
    void onSwipePart(stage::ui::Widget* widget, stage::ui::Widget::TouchEventType type, bool isFlap);
    void onRubTape(stage::ui::Widget* tape, stage::ui::Widget::TouchEventType type);
    void closePart(stage::ui::Widget* widget, bool isFlap);
    const BoundingBox* chosen(int type) const;
    // The picture of an option's entry; empty (logged once per option) when missing.
    std::string pictureOf(const BoundingBox* record, int entry);
    void showPicture(stage::ui::Widget* widget, const BoundingBox* record, int entry);

    stage::ui::Widget* _desk = nullptr;
    stage::ui::ListView* _lists[kParts] = {nullptr, nullptr, nullptr, nullptr};
    stage::ui::Widget* _bow = nullptr;
    stage::ui::Widget* _lid = nullptr;
    stage::ui::Widget* _tile = nullptr;
    DecoRender* _picture = nullptr;
    std::vector<stage::ui::Widget*> _options;
    std::vector<stage::ui::Widget*> _flaps;   // 0 the box body, 1 to 4 the flaps
    std::vector<stage::ui::Widget*> _straps;  // 0 the knot, 1 to 4 the straps
    std::vector<stage::ui::Widget*> _tapes;   // tags 0 to 3
    int _currentType = kTypeBox;
    std::vector<BoundingBox*> _currentRecords;
    int _chosen[kParts] = {0, 0, 0, 0};
    stage::Vec2 _touchBegan;
    int _phase = kPhaseFlaps;
    std::vector<int> _missingLogged;
};
