#pragma once
// The decoration shop (window 68): two tabs of up to six pictures each,
// wallpapers (BoundingBox Type 6) and floors (Type 5). A free or owned
// picture is applied at once: its id is saved (SAVE_ID_INT_DECORATE_WALL_ID
// or _FLOOR_ID) and "ENotify_Refresh_Decoration" makes the hall and the
// checkout redraw. A locked one opens the unlock-at-level tip while the
// player's level is below its UnlockLv, else the unlock-for-coins popup;
// after a coin unlock ("ENotify_UnlockItem") the last tapped picture is
// applied.
//
//   if (DecorationShopForm* shop = DecorationShopForm::create()) shop->show();
//
// Built when it first enters the scene; closed by "Btn_Close" only. A
// decoration whose first icon has no Images record shows a placeholder
// (logged). A floor icon ignores taps for 1 s after each tap.
#include <vector>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

class BoundingBox;

class DecorationShopForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_DecorationShop.csb";
    static constexpr int kTypeFloor = 5;
    static constexpr int kTypeWall = 6;
    static constexpr int kSlots = 6;

    static DecorationShopForm* create();
    DecorationShopForm();
    ~DecorationShopForm() override;

    // Shows the tab of the floor-tab flag.
    void onCutType();
    // Lock marks again, then the last tapped decoration applied.
    void refresh(stage::Ref* sender) override;
    // Saves a floor or wallpaper id and announces it; other types do nothing.
    void onClickedBounding(int id);

    // ---- read by tests
    bool isFloorTab() const { return _bFloorTab; }
    int getLastTappedId() const { return _lastTappedId; }

private:
    void createUI() override;
    void fillPanel(const char* panelName, int type);
    void onTapPicture(stage::ui::Widget* icon, int id, int type);

    stage::ui::Widget* _btnWall = nullptr;
    stage::ui::Widget* _btnFloor = nullptr;
    bool _bFloorTab = false;
    int _lastTappedId = 0;
};
