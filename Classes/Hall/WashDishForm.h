#pragma once
// Wash the dishes (window 43), the second closing chore.
//
// Three dirty dishes are washed one after the other: the switch turns the
// tap on, the rag rubs the dish's spot away (its opacity drops by 1 per move
// over it), the switch turns the tap off and the clean dish is dragged to
// its picture in the cabinet. After the third dish the good-job popup opens
// for window 42 (the closing chores' first window); its continuation turns
// the pending after-work chore into the end of the day and shows the hall.
//
// Phases per dish: 0 water off, dish dirty; 1 water on, rub; 2 spot gone,
// water still on; 3 water off, put the dish away.
#include <vector>

#include "GUI/DragDrop.h"
#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage {
class Node;
class Ref;
}  // namespace stage

class WashDishForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_WashDish.csb";
    static constexpr int kDishCount = 3;
    static constexpr float kRagSlideIn = 1.0f;
    static constexpr float kGlideHome = 0.2f;
    static constexpr float kRagRestoreDelay = 0.3f;
    static constexpr float kScrubSoundGap = 0.5f;
    static constexpr float kPopupDelay = 0.5f;
    static constexpr float kGuideDelay = 2.0f;
    static constexpr int kPickSound = 50;
    static constexpr int kWaterSound = 62;
    static constexpr int kScrubSound = 70;
    static constexpr int kPutAwaySound = 73;
    static constexpr int kCabinetMargin = 10;
    static constexpr const char* kGuideKey = "WashDishForm::onScheduleGuide";
    static constexpr const char* kScrubKey = "WashDishForm::showSoundRepeat";

    WashDishForm();
    ~WashDishForm() override;
    static WashDishForm* createInst();
    bool init() override;

    bool createUI();
    void showRag();
    void onClickWaterHandle(stage::Ref* sender);
    void onTouchItem(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onTouchDish(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void checkCollision(stage::ui::Widget* rag);
    void checkDishCollision();
    void showSoundRepeat(float dt);
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);

    int getPhase() const { return _phase; }
    int getDishNumber() const { return _dishNumber; }
    bool isWaterOn() const;
    bool isFinished() const { return _bFinished; }
    stage::ui::Widget* getRag() const { return _rag; }
    stage::ui::Widget* getSwitch() const { return _switch; }
    stage::ui::Widget* getTip() const { return _tip; }
    stage::Node* getWater() const { return _water; }
    // Dish n (1 to 3), its spot and its cabinet picture; null when absent.
    stage::ui::Widget* getDish(int n) const;
    stage::ui::Widget* getSpot(int n) const;
    stage::ui::Widget* getCabinetDish(int n) const;

private:
    void cancelGuide();
    void setWater(bool on);

    stage::Node* _water = nullptr;
    stage::ui::Widget* _rag = nullptr;
    stage::ui::Widget* _switch = nullptr;
    stage::ui::Widget* _tip = nullptr;
    stage::Node* _dotWork = nullptr;
    std::vector<stage::ui::Widget*> _dishes;  // kDishCount entries, null for a missing one
    int _phase = 0;
    bool _bSoundPlaying = false;
    int _dishNumber = 1;
    bool _bFinished = false;
    DragDrop _ragDrag{"Img_Rag_Sd", kPickSound, kGlideHome};
    DragDrop _dishDrag{"", kPickSound, kGlideHome};
};
