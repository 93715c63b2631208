/*
 * Shows the medal cards in pages and lets the player pick one as the badge. createUI counts the
 * pages, createItems fills them and the ingredient slots, then changePage and updateSelection set
 * the dots, the taps and the frames. _cardWidgets holds the tiles in the order of _cards, so an
 * index divided by nine gives a tile's page, and a tile's tag holds its card's ID. The chosen
 * badge is not kept in the form: onCardClicked writes it to the save and updateSelection reads it
 * from there.
 */
#include "Progress/MedalListForm.h"

#include <algorithm>
#include <string>

#include "Data/SaveManage.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "Entity/Player.h"
#include "Hall/AvatarRender.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LoadingBar.h"
#include "stage/ui/PageView.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "medals";
constexpr const char* kRemoveKey = "MedalListForm::remove";
constexpr float kAvatarScale = 0.3f;
constexpr float kDotGap = 10.0f;

// A card without IsLock is open to everyone; for the others the permission decides. It is asked at
// each call, so a tap goes by the permission of that moment and not by the lock picture drawn when
// the tile was built.
bool cardLocked(const MedalCard* card) {
    return card->IsLock && !Permission::getInstance()->getItemPermission(card->Key);
}

// Gives null for a null root, a missing name and a widget that is no image, so callers need just
// one test.
ui::ImageView* imageIn(Node* root, const char* name) {
    return dynamic_cast<ui::ImageView*>(root ? ui::Helper::seekWidgetByName(root, name) : nullptr);
}

}  // namespace

MedalListForm* MedalListForm::create() { return createAuto<MedalListForm>(); }

MedalListForm::MedalListForm() : LayoutPopup(WINDOW_ID_MEDAL_LIST, kLayoutFile, kTag) {}

MedalListForm::~MedalListForm() = default;

void MedalListForm::createUI() {
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) return;
    popup::popInBox(_root, kLayoutFile, kTag);

    _pageView = dynamic_cast<ui::PageView*>(progress::need(_root, "PageView_1", kLayoutFile, kTag));
    if (_pageView) _pageView->setDirection(ui::ScrollView::Direction::HORIZONTAL);

    _cards = ItemList::getInstance()->getMedalCard();
    // Rounds up, so a started page counts: 9 cards give 17 / 9 = 1, 10 cards give 18 / 9 = 2, and
    // no cards give 8 / 9 = 0.
    _pageCount = static_cast<int>((_cards.size() + kCardsPerPage - 1) / kCardsPerPage);

    Widget* dots = progress::need(_root, "Panel_PointCount", kLayoutFile, kTag);
    Widget* dot1 = progress::need(_root, "Img_Point1", kLayoutFile, kTag);
    if (dots && dot1) {
        const Size d = dot1->getContentSize();
        // One slot per page, each a dot plus the gap wide. changePage divides this width by the
        // page count again to place the dots, so it has to be set before the first call. With dots
        // 20 wide and 3 pages the strip is 90 wide and the dots sit at 15, 45 and 75.
        dots->setContentSize(Size((d.width + kDotGap) * static_cast<float>(_pageCount), d.height));
    }

    if (Widget* role = progress::need(_root, "Panel_Role", kLayoutFile, kTag)) {
        if (AvatarRender* avatar = AvatarRender::create()) {
            avatar->playActorStandAnimation();
            avatar->playActorArmAnimation();
            avatar->setScale(kAvatarScale);
            avatar->setPosition(role->getContentSize().width * 0.5f * role->getScaleX(), 0);
            role->addChild(avatar);
        }
    }

    SaveManage* save = SaveManage::getInstance();
    progress::setText(progress::need(_root, "Txt_Level", kLayoutFile, kTag),
                      std::to_string(save->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0)), kTag);
    if (auto* bar = dynamic_cast<ui::LoadingBar*>(progress::need(_root, "LoadingBar_Exp", kLayoutFile, kTag)))
        bar->setPercent(Player::getInstance()->levelPercent());

    for (int tag : {1, 2}) {
        Widget* arrow = progress::need(_root, tag == 1 ? "Img_Left" : "Img_Right", kLayoutFile, kTag);
        if (!arrow) continue;
        arrow->setTag(tag);
        arrow->setTouchEnabled(true);
        // The page turns on CANCELED as well, so a finger that slides off the arrow before lifting
        // still counts.
        arrow->addTouchEventListener([this, arrow](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) {
                SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
                ButtonAction(arrow);
            } else if (type == Widget::TouchEventType::ENDED || type == Widget::TouchEventType::CANCELED) {
                changePage(arrow->getTag());
            }
        });
    }
    if (Widget* close = progress::need(_root, "Btn_Close", kLayoutFile, kTag)) {
        close->setTouchEnabled(true);
        close->addTouchEventListener([this, close](Ref*, Widget::TouchEventType t) { onClose(close, t); });
    }

    createItems();
    // Tag 0 is neither arrow, so the page stays 0, but the call is needed to place the dots and to
    // switch off taps on the later pages. It and updateSelection walk _cardWidgets, so createItems
    // must come first.
    changePage(0);
    updateSelection();
}

void MedalListForm::createItems() {
    Widget* pageTemplate = progress::need(_root, "Panel_List2", kLayoutFile, kTag);
    Widget* cardTemplate = progress::need(_root, "Panel_Tile1", kLayoutFile, kTag);
    // Runs on across the pages, and both inner loops test it, so the last page may stay partly
    // filled: of 11 cards, the second page holds two.
    size_t next = 0;
    if (_pageView && pageTemplate && cardTemplate) {
        for (int p = 0; p < _pageCount; ++p) {
            Widget* page = pageTemplate->clone();
            page->setVisible(true);
            _pageView->addPage(page);
            const Size s = page->getContentSize();
            for (int r = 0; r < 3 && next < _cards.size(); ++r) {
                for (int c = 0; c < 3 && next < _cards.size(); ++c) {
                    const MedalCard* card = _cards[next++];
                    Widget* tile = cardTemplate->clone();
                    tile->setVisible(true);
                    // The centre of a cell in a 3 by 3 grid. Height is measured from the bottom,
                    // so the row is subtracted to start at the top. On a page of 300 by 600 the
                    // first card sits at (50, 500), the fifth at (150, 300) and the ninth at (250,
                    // 100).
                    tile->setPosition(Vec2((c + 0.5f) * s.width / 3, s.height - (r + 0.5f) * s.height / 3));
                    tile->setTag(card->ID);
                    tile->setTouchEnabled(true);
                    tile->addTouchEventListener([this, tile](Ref*, Widget::TouchEventType type) {
                        if (type == Widget::TouchEventType::ENDED) onCardClicked(tile);
                    });
                    page->addChild(tile);
                    _cardWidgets.push_back(tile);
                    if (Widget* lock = ui::Helper::seekWidgetByName(tile, "Img_Lock"))
                        lock->setVisible(cardLocked(card));
                    if (ui::ImageView* icon = imageIn(tile, "Img_Icon")) {
                        if (card->Icon.empty())
                            STAGE_LOG_WARN(kTag, "medal card %d has no picture; the layout's stays", card->ID);
                        else
                            icon->loadTexture(card->Icon);
                    }
                }
            }
        }
    }

    // What the next level brings.
    const int level = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0);
    // A negative saved level leads to level 1, just as level 0 does; level 4 leads to 5.
    const int nextLevel = level < 0 ? 1 : level + 1;
    ItemList* items = ItemList::getInstance();
    const std::vector<FoodMaterials*> foods = items->getFoodMaterialsByLevel(nextLevel);
    for (int i = 1; i <= kFoodSlots; ++i) {
        const std::string name = "Panel_Food" + std::to_string(i);
        Widget* slot = progress::need(_root, name.c_str(), kLayoutFile, kTag);
        if (!slot) continue;
        // Slots past the end of the list are hidden, and ingredients past the last slot are not
        // shown.
        if (i > static_cast<int>(foods.size())) {
            slot->setVisible(false);
            continue;
        }
        const FoodMaterials* food = foods[static_cast<size_t>(i - 1)];
        slot->setVisible(true);
        progress::setText(ui::Helper::seekWidgetByName(slot, "Txt_LockLv"), "Lv." + std::to_string(food->UnlockLv),
                          kTag);
        if (ui::ImageView* icon = imageIn(slot, "Img_Icon")) {
            const Images* image = food->Icons.empty() ? nullptr : items->getImagesByID(food->Icons.front());
            if (image)
                icon->loadTexture(image->Path);
            else if (!food->IconPath.empty())
                icon->loadTexture(food->IconPath);  // no picture record: its own icon stands in
            else
                STAGE_LOG_WARN(kTag, "ingredient %d has no picture", food->ID);
        }
        if (Widget* lock = ui::Helper::seekWidgetByName(slot, "Img_Lock"))
            lock->setVisible(!Permission::getInstance()->getItemPermission(food->Key));
    }
}

void MedalListForm::changePage(int tag) {
    // No pages must be handled first, since the clamp for tag 2 would then give min(1, -1) = -1.
    // With three pages, tag 2 on the last page gives min(3, 2) = 2 and tag 1 on the first gives
    // max(-1, 0) = 0, so the ends do not wrap round.
    if (_pageCount <= 0) {
        _page = 0;
    } else if (tag == 1) {
        _page = std::max(_page - 1, 0);
    } else if (tag == 2) {
        _page = std::min(_page + 1, _pageCount - 1);
    }
    if (_pageView && _pageCount > 0) _pageView->scrollToPage(_page);
    // Only the cards of the page in view take taps.
    for (size_t i = 0; i < _cardWidgets.size(); ++i)
        _cardWidgets[i]->setTouchEnabled(static_cast<int>(i) / kCardsPerPage == _page);

    Widget* dots = progress::need(_root, "Panel_PointCount", kLayoutFile, kTag);
    if (!dots) return;
    if (Node* holder = dots->getParent()) dots->setPositionY(holder->getContentSize().height / 2);
    const Size s = dots->getContentSize();
    // k counts from 1 and _page from 0, hence the comparison with _page + 1. The width divided by
    // the page count is one slot, and k - 0.5 is its middle.
    for (int k = 1; k <= kDots; ++k) {
        const std::string name = "Img_Point" + std::to_string(k);
        auto* dot = imageIn(dots, name.c_str());
        if (!dot) continue;
        dot->setVisible(k <= _pageCount);
        if (_pageCount > 0)
            dot->setPosition(Vec2(s.width / static_cast<float>(_pageCount) * (k - 0.5f), s.height * 0.5f));
        dot->loadTexture(k == _page + 1 ? kDotCurrent : kDotOther);
    }
}

void MedalListForm::updateSelection() {
    const int badge = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_ROLE_ICON_ID, 0);
    // Repaints every tile and not just the new badge, so the old one loses its frame without
    // having to be remembered.
    for (Widget* card : _cardWidgets)
        if (ui::ImageView* frame = imageIn(card, "Img_Iconbg"))
            frame->loadTexture(card->getTag() == badge ? kFrameSelected : kFrameNormal);
}

void MedalListForm::onCardClicked(Widget* tile) {
    const MedalCard* card = ItemList::getInstance()->getMedalCardById(tile->getTag());
    if (!card || cardLocked(card)) return;
    // Saved before the two calls that follow: updateSelection reads the badge back from the save,
    // and a listener that does the same gets the new one.
    SaveManage::getInstance()->setIntSave(SAVE_ID_INT_ROLE_ICON_ID, card->ID);
    updateSelection();
    NotificationCenter::getInstance()->postNotification(notify::kRoleInfos);
}

void MedalListForm::onClose(Widget* button, Widget::TouchEventType type) {
    if (_bClosing) return;
    if (type == Widget::TouchEventType::BEGAN) {
        SoundManage::getInstance()->playSound(RES_SOUND_ID_BUTTON);
        ButtonAction(button);
    } else if (type == Widget::TouchEventType::ENDED) {
        // Stopping an action leaves the button at whatever scale it had reached, so the scale is
        // put back to 1 by hand.
        button->stopAllActions();
        button->setScale(1);
        _bClosing = true;
        popup::closePopup(
            this, _root, popup::kBox, [this](Ref*) { _root = nullptr; }, kTag);
    }
}
