#pragma once
// Slicing the pizza (window 59), after the herb. The baked pizza lies on the
// desk; the pizza cutter dragged onto it cuts once: the cutting hand runs,
// and 1.5 s later a cut line shows across the pizza and the desk turns by a
// quarter, so the second cut crosses the first. After the second cut Next
// leads to eating in the shop (a customer of role type 1) or to boxing
// (any other customer, or none).
//
// The cut lines are the inverted stencil of a clipping node holding the
// pizza picture: the pizza shows everywhere but along them.
#include "Entity/Sound.h"
#include "GUI/Form.h"

class DecoRender;
namespace stage {
class ClippingNode;
class Scale9Sprite;
namespace ui {
class ActionTimeline;
class Widget;
}  // namespace ui
}  // namespace stage

class CutPizzaForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_CUT_PIZZA;
    static constexpr const char* kLayoutFile = "ui/UI_AddCutMetrial.csb";
    static constexpr const char* kLinePicture = "imgs/common/dot.png";
    static constexpr const char* kCutClip = "animation0";
    static constexpr float kLineWidth = 5.0f;
    static constexpr float kCutSoundDelay = 0.5f;
    static constexpr float kCutShows = 1.5f;
    static constexpr float kTurnTime = 0.5f;
    static constexpr float kKnifeHome = 0.2f;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kCutSound = 453;
    static constexpr const char* kGuideKey = "CutPizzaForm::onScheduleGuide";
    // Role type of a customer who eats in the shop.
    static constexpr int kEatInRole = 1;

    CutPizzaForm() : Form(kWindowId) {}
    ~CutPizzaForm() override;
    static CutPizzaForm* createInst() { return stage::createAuto<CutPizzaForm>(); }
    bool init() override;

    bool createUI();
    void checkCollisionKnife();
    void playCutAnimation();
    void showGuide();
    void onScheduleGuide(float dt);
    // Where Next leads after the second cut: eating or boxing.
    static int nextWindow();

    // ---- read by tests
    int getCutsMade() const { return _cutsMade; }
    DecoRender* getPicture() const { return _picture; }
    stage::Node* getRoot() const { return _root; }
    stage::Node* getFirstLine() const { return _firstLine; }
    stage::Node* getSecondLine() const { return _secondLine; }
    stage::ui::Widget* getKnife() const { return _knife; }
    stage::Node* getDesk() const { return _desk; }

private:
    void afterCut();

    stage::Node* _root = nullptr;
    stage::Node* _desk = nullptr;
    stage::Node* _collision = nullptr;
    stage::ui::Widget* _knife = nullptr;
    stage::ui::ActionTimeline* _timeline = nullptr;
    DecoRender* _picture = nullptr;
    stage::ClippingNode* _clip = nullptr;
    stage::Node* _firstLine = nullptr;
    stage::Node* _secondLine = nullptr;
    int _cutsMade = 0;
};
