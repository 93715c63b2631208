#pragma once
// Clear the tables (window 42), the first closing chore.
//
// Nine used items stand on the desk; each is dragged to the area of its kind:
// six into the rack (the frame), one into the left basket, two into the right
// basket. An item lands on the first move where its area's world box contains
// its world position; it shrinks away and its picture shows in the rack or
// the basket. One second after the ninth landing the day scene shows the dish
// washing (window 43); the good-job popup comes at the end of that one.
//
// Each desk item keeps its kind in its integer slot (50 rack, 100 left
// basket, 150 right basket) and names its target picture by its engine tag
// (0 once landed); each target carries the same tag.
#include <vector>

#include "GUI/DragDrop.h"
#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage {
class Node;
class Ref;
}  // namespace stage

class CleanWashForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_CleanWash.csb";
    static constexpr int kFrameKind = 50;
    static constexpr int kLeftBasketKind = 100;
    static constexpr int kRightBasketKind = 150;
    static constexpr float kGlideHome = 0.2f;
    static constexpr float kRestoreDelay = 0.3f;
    static constexpr float kTouchPause = 0.5f;
    static constexpr float kShrinkTime = 0.1f;
    static constexpr float kNextDelay = 1.0f;
    static constexpr float kGuideDelay = 2.0f;
    static constexpr int kPickSound = 50;
    static constexpr int kLandSound = 73;
    static constexpr const char* kGuideKey = "CleanWashForm::onScheduleGuide";

    CleanWashForm();
    ~CleanWashForm() override;
    static CleanWashForm* createInst();
    bool init() override;

    bool createUI();
    void onTouchItem(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void checkCollision(stage::ui::Widget* item);
    void showItem(int tag);
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);

    const std::vector<stage::ui::Widget*>& getDeskItems() const { return _items; }
    const std::vector<stage::ui::Widget*>& getTargets() const { return _targets; }
    // The area of a kind code, or null.
    stage::Node* areaOf(int kind) const;
    bool isFinished() const { return _bFinished; }

private:
    void cancelGuide();

    stage::ui::Widget* _frame = nullptr;
    stage::ui::Widget* _basket = nullptr;
    stage::Node* _frameArea = nullptr;
    stage::Node* _leftArea = nullptr;
    stage::Node* _rightArea = nullptr;
    std::vector<stage::ui::Widget*> _targets;
    std::vector<stage::ui::Widget*> _items;
    bool _bFinished = false;
    DragDrop _drag{"Img_Sd", kPickSound, kGlideHome};
};
