#pragma once
// Tidy the counter (window 41), a chore before the shop opens.
//
// Twelve pizzas lie on the counter, six of them bad (drawn at random). The
// player drags each bad pizza onto its faint slot on the belt; when all six
// are on it the belt runs off to the left and brings six good pizzas, which
// the player drags back to the empty spots. The last one opens the good-job
// popup for window 41, whose continuation shows the hall and posts
// "ENotify_FinishPrepareTask".
//
// Every pizza widget carries a code in its integer slot (k counts the bad
// and the good pizzas separately, from 1, in counter order):
//   good counter pizza 550 + k; bad counter pizza 560 + k; the k-th bad
//   pizza's belt slot 560 + k (0 once filled); after the belt: the k-th empty
//   spot 550 + k (0 once filled), every other counter pizza 0, the k-th
//   incoming pizza 550 + k.
// A drop counts during the drag, on the first move where the dragged pizza's
// world box contains the world position of the target with its own code.
#include <vector>

#include "GUI/DragDrop.h"
#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage {
class Node;
class Ref;
namespace ui {
class ImageView;
class ListView;
class Widget;
}  // namespace ui
}  // namespace stage

class CleanUpDeskForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Tidy.csb";
    static constexpr const char* kLandEffect = "particle/effect_wancheng_star.plist";
    static constexpr int kPizzaCount = 12;
    static constexpr int kBadCount = 6;
    static constexpr int kGoodCodeBase = 550;
    static constexpr int kBadCodeBase = 560;
    static constexpr int kSlotOpacity = 150;
    static constexpr int kSpotOpacity = 50;
    static constexpr float kGlideHome = 0.2f;
    static constexpr float kRestoreDelay = 0.3f;
    static constexpr float kBeltWait = 0.5f;
    static constexpr float kBeltMove = 2.0f;
    static constexpr float kPopupDelay = 0.5f;
    static constexpr float kGuideDelay = 2.0f;
    static constexpr int kPickSound = 50;
    static constexpr int kLandSound = 73;
    static constexpr const char* kGuideKey = "CleanUpDeskForm::onScheduleGuide";

    // Where the chore stands.
    enum class Phase { TO_BELT, BELT_RUNNING, TO_COUNTER, DONE };

    CleanUpDeskForm();
    ~CleanUpDeskForm() override;
    static CleanUpDeskForm* createInst();
    bool init() override;

    bool createUI();
    void addPizza();
    void addNewPizza();
    void transferMove();
    void onTouchPizzaShow(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onTouchPizzaTransfer(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void checkBadPizzaCollision(stage::ui::Widget* pizza, bool show);
    void checkWellPizzaCollision(stage::ui::Widget* pizza, bool show);
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);

    Phase getPhase() const { return _phase; }
    const std::vector<stage::ui::ImageView*>& getShowPizzas() const { return _showPizzas; }
    stage::ui::ListView* getOutgoingList() const { return _listOut; }
    stage::ui::ListView* getIncomingList() const { return _listIn; }
    stage::ui::Widget* getBelt() const { return _belt; }

private:
    void dragPizza(stage::ui::Widget* pizza, stage::ui::Widget::TouchEventType type, bool firstHalf);
    // The drop test of one half over its targets; true when this call ended the half.
    bool dropTest(stage::ui::Widget* pizza, bool show, const std::vector<stage::ui::Widget*>& targets, bool firstHalf);
    std::vector<stage::ui::Widget*> outgoingSlots() const;
    std::vector<stage::ui::Widget*> incomingPizzas() const;
    std::vector<stage::ui::Widget*> counterTargets() const;
    void endFirstHalf();
    void endSecondHalf();
    void cancelGuide();
    // A copy of the pizza with the given code and opacity, sized to its picture.
    stage::ui::ImageView* copyPizza(stage::ui::ImageView* pizza, int code, int opacity);
    void setPizzaPicture(stage::ui::ImageView* pizza, int imagesId);

    stage::ui::Widget* _panelShowPizza = nullptr;
    stage::ui::ListView* _listOut = nullptr;
    stage::ui::ListView* _listIn = nullptr;
    stage::ui::Widget* _belt = nullptr;
    std::vector<stage::ui::ImageView*> _showPizzas;
    Phase _phase = Phase::TO_BELT;
    DragDrop _drag{"Img_ShowPizza_Sd", kPickSound, kGlideHome};
};
