#pragma once
// The medal list (window 69): the player's avatar, level and progress, the
// medal cards in pages of nine (locked ones marked), and the first five
// ingredients the next level unlocks. Tapping a card the player owns (or one
// that needs no earning) makes it the badge: it is saved as
// SAVE_ID_INT_ROLE_ICON_ID, framed, and "ENotify_RoleInfos" tells the
// navigation bar to redraw it.
//
//   if (MedalListForm* medals = MedalListForm::create()) medals->show();
//
// Built when it first enters the scene; closed by "Btn_Close" only (the back
// key reaches closeForm, which this popup leaves empty). With no cards there
// are no pages and no dots, and the arrows keep page 0. A card without a
// picture shows the layout's picture (logged).
#include <vector>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

class MedalCard;

namespace stage::ui {
class PageView;
}

class MedalListForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_MedalList.csb";
    static constexpr const char* kDotCurrent = "imgs/medal/ui_jiangzhang_xihongshixiao.png";
    static constexpr const char* kDotOther = "imgs/medal/ui_jiangzhang_xihongshixiao_02.png";
    static constexpr const char* kFrameSelected = "imgs/medal/ui_jiangzhang_yuaningjuxing.png";
    static constexpr const char* kFrameNormal = "imgs/medal/ui_jiangzhang_jiangzhang_kuang_01.png";
    static constexpr int kCardsPerPage = 9;
    static constexpr int kDots = 5;
    static constexpr int kFoodSlots = 5;

    static MedalListForm* create();
    MedalListForm();
    ~MedalListForm() override;

    // Tag 1 one page back, 2 one page on (clamped); anything else keeps the page.
    void changePage(int tag);
    void updateSelection();

    // ---- read by tests
    int getPage() const { return _page; }
    int getPageCount() const { return _pageCount; }
    stage::ui::PageView* getPageView() const { return _pageView; }
    const std::vector<stage::ui::Widget*>& getCardWidgets() const { return _cardWidgets; }

private:
    void createUI() override;
    void createItems();
    void onCardClicked(stage::ui::Widget* card);
    void onClose(stage::ui::Widget* button, stage::ui::Widget::TouchEventType type);

    stage::ui::PageView* _pageView = nullptr;
    std::vector<MedalCard*> _cards;
    std::vector<stage::ui::Widget*> _cardWidgets;
    int _page = 0;
    int _pageCount = 0;
};
