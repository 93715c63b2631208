#pragma once
// The result popup (window 67) that closes an order: "x N" stars the
// customer gave. Its confirm has the level recomputed (the star total
// already holds the order's stars), flies the stars to the bar's level
// panel, then runs the opener's close callback, through the level-up popup
// when the level rose. The first release locks the button, so the order is
// closed once whatever is tapped twice. The back key leaves it open.
#include <functional>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

class CongratulationStarForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_CongratulationStars.csb";

    static CongratulationStarForm* create();
    CongratulationStarForm();
    ~CongratulationStarForm() override;

    void setCloseCallback(std::function<void()> callback) { _closeCallback = std::move(callback); }

    // The stars shown: the current customer's (0 without one).
    static int starCount();

private:
    void createUI() override;
    void onConfirm(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void afterClose();

    std::function<void()> _closeCallback;
    stage::ui::Widget* _btnConfirm = nullptr;
    int _stars = 0;
};
