#pragma once
// Pour the base ingredients (window 47): flour, egg, milk, yeast, olive oil,
// water, black pepper, sugar and salt, always in that order (items 11 to
// 19). Each slides in beside the bowl; the player drags it onto the bowl and
// taps it there; its picture fades in inside the bowl and the bar grows by a
// ninth. After the salt the navigation bar's Next leads to window 48.
//
// The bowl picture of an ingredient is chosen at its hit and fades in once,
// whatever the length of the item's clip after the hit. An ingredient whose
// item cannot be built is logged and counted as poured, so the step still
// ends.
#include <array>

#include "GUI/Form.h"

class ItemWidget;

namespace stage::ui {
class LoadingBar;
class Widget;
}  // namespace stage::ui

class AddBaseMetrialForm : public Form {
public:
    static constexpr const char* kLayoutFile = "ui/UI_AddBase.csb";
    static constexpr const char* kGuideKey = "AddBaseMetrialForm::onScheduleGuide";
    static constexpr int kFirstType = 11;  // flour
    static constexpr int kLastType = 19;   // salt
    static constexpr int kCount = kLastType - kFirstType + 1;
    static constexpr float kFirstItemDelay = 1.0f;
    static constexpr float kSlideDelay = 0.2f;
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kEffectDelay = 0.5f;
    static constexpr float kEffectFade = 0.5f;
    static constexpr int kTouchSound = 50;
    static constexpr int kPouredSound = 57;

    AddBaseMetrialForm();
    ~AddBaseMetrialForm() override;
    static AddBaseMetrialForm* createInst();
    bool init() override;

    bool createUI();
    void addItem();
    void showGuide();
    void onScheduleGuide(float dt);
    // The sound of an ingredient's hit.
    static int hitSoundOf(int type);

    int getCurrentItemType() const { return _currentItemType; }
    ItemWidget* getCurrentItem() const { return _currentItem; }
    int getGuidePhase() const { return _guidePhase; }
    stage::ui::LoadingBar* getProgressBar() const { return _progressBar; }
    stage::Node* getRoot() const { return _root; }
    // The bowl picture "Img_Effect<n>" of an ingredient type, or null.
    stage::ui::Widget* effectOf(int type) const;
    bool isEffectShown(int type) const;

private:
    void onHit(int type);
    void onIngredientDone(ItemWidget* item);
    void cancelGuide();

    stage::Node* _root = nullptr;
    stage::ui::Widget* _bowl = nullptr;
    stage::ui::Widget* _collision = nullptr;
    stage::ui::Widget* _dot0 = nullptr;
    stage::ui::Widget* _dot1 = nullptr;
    stage::ui::LoadingBar* _progressBar = nullptr;
    int _currentItemType = kFirstType;
    ItemWidget* _currentItem = nullptr;  // a child of its layout image
    stage::ui::Widget* _currentTarget = nullptr;
    std::array<bool, kCount> _effectShown{};
    int _guidePhase = 1;
};
