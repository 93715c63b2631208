/*
 * Walks the shelf through the types that the served customer's recipe needs. resetData moves to
 * the next type with takes outstanding and rebuilds the shelf, needed and missing lists;
 * createItems then makes one widget per shelf entry, tagged with its index in that list. A tap
 * enters onClickedItem, which tests level and ownership before it records the take in Player. A
 * shelf is done when Player's chosen foods of the type reach the needed number, so the form keeps
 * no counter of its own. Purchase flags live in Permission, and refreshItems redraws the shelf
 * from them after a take, a purchase or a kFoodMetrial notification.
 */
#include "Kitchen/GetMetrialForm.h"

#include <algorithm>
#include <cmath>

#include "Data/ResourceManager.h"
#include "Data/SaveManage.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Images.h"
#include "Entity/ItemList.h"
#include "Entity/Model.h"
#include "Entity/Permission.h"
#include "Entity/Player.h"
#include "GUI/AlertDialog.h"
#include "GUI/SellTipForm.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "GUI/UnlockItemForm.h"
#include "GUI/UnlockTipForm.h"
#include "Hall/MetrialListForm.h"
#include "Kitchen/StepSupport.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "getmetrial";

// A missing widget, or a null root, gives a warning and a null result rather than a failure, so
// callers test what they get and the step runs on without that part.
Widget* seek(Node* root, const char* name) {
    Widget* w = root ? ui::Helper::seekWidgetByName(root, name) : nullptr;
    if (!w) STAGE_LOG_WARN(kTag, "%s has no \"%s\"", GetMetrialForm::kLayoutFile, name);
    return w;
}

void playEffect(int id) { SoundManage::getInstance()->playSound(id); }

Vec2 worldPoint(Node* node) { return GTools::getInstance()->toWorldPoint(node); }

}  // namespace

// pickedOfCurrentType counts the foods held by Player, so the list has to start empty: leftovers
// of an earlier order would make a shelf look finished before its first take.
GetMetrialForm::GetMetrialForm() : Form(WINDOW_ID_GET_METRIAL) {
    Player::getInstance()->resetSelFood();
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* sender) { refreshItems(sender); }, notify::kFoodMetrial);
}

GetMetrialForm::~GetMetrialForm() {
    // The observer's lambda captures this, so it has to be removed before the form is gone.
    NotificationCenter::getInstance()->removeObserver(this, notify::kFoodMetrial);
    // Balances the retain calls in createUI. A template the layout lacked, or a layout that never
    // loaded, leaves the pointer null.
    if (_rowModel) _rowModel->release();
    if (_itemModel) _itemModel->release();
    ResourceManager::getInstance()->delayClearMemory();
}

GetMetrialForm* GetMetrialForm::createInst() { return createAuto<GetMetrialForm>(); }

bool GetMetrialForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

// An index past the end falls back to the first icon, so an ingredient with a single picture can
// be asked for its second. No material, no icons or no image row gives an empty path.
std::string GetMetrialForm::pictureOf(const FoodMaterials* material, int index) {
    if (!material || material->Icons.empty()) return "";
    const int at = index < static_cast<int>(material->Icons.size()) ? index : 0;
    const Images* image = ItemList::getInstance()->getImagesByID(material->Icons[at]);
    return image ? image->Path : "";
}

// Types 1 to 4 give 0 and type 6 gives 1. A type 5 entry with six icons gives 5, the last of them;
// with five icons or fewer it gives 1. The result may lie past a short list, which pictureOf turns
// into 0.
int GetMetrialForm::shelfIconIndex(const FoodMaterials* material) {
    if (!material || material->Type < 5) return 0;
    if (material->Type == 5 && static_cast<int>(material->Icons.size()) > kHerbShelfIcon) return kHerbShelfIcon;
    return 1;
}

Widget* GetMetrialForm::iconOf(Widget* shelfItem) {
    return shelfItem ? ui::Helper::seekWidgetByName(shelfItem, "Img_Icon") : nullptr;
}

// ---------------------------------------------------------------- building

bool GetMetrialForm::createUI() {
    // The layout is the one thing createUI cannot do without. Any other missing widget leaves a
    // null member that later code tests.
    _root = kitchen::loadStepLayout(kLayoutFile, kTag);
    if (!_root) return false;
    addChild(_root);
    GTools* tools = GTools::getInstance();
    tools->layoutScale(seek(_root, "Img_Bg"));
    if (Widget* shadow = seek(_root, "Img_Cabinet_Sd")) shadow->setLocalZOrder(-1);
    tools->layoutRight(seek(_root, "Panel_Shelfs"));
    _shelf = dynamic_cast<ui::ListView*>(seek(_root, "ListView_Bar"));
    if (_shelf) _shelf->setScrollBarEnabled(false);
    // The row and item templates leave the layout; the shelf holds copies.
    for (auto [name, slot] : {std::pair{"Panel_Bar", &_rowModel}, std::pair{"Panel_Material", &_itemModel}}) {
        Widget* model = seek(_root, name);
        if (!model) continue;
        // Retained before it leaves its parent, which may hold the last reference. The item
        // template has an "Img_Icon" of its own, so both templates must be out of the tree before
        // the order icon is looked up by that name below.
        model->retain();
        model->removeFromParent();
        model->setVisible(true);
        *slot = model;
    }
    _basket = seek(_root, "Panel_Basket");
    // The home position is stored as text while the basket still stands where the layout put it;
    // comeWithNewType moves it away and brings it back.
    if (_basket) _basket->setUserString(mav::MavUtils::pointToString(_basket->getPosition()));
    _basketItems = seek(_root, "Panel_BasketItems");
    _dot = seek(_root, "Img_Dot1");
    // The order icon is the first "Img_Icon" of the layout.
    _orderIcon = dynamic_cast<ui::ImageView*>(seek(_root, "Img_Icon"));
    if (_orderIcon) {
        _orderIcon->ignoreContentAdaptWithSize(true);
        // Stays hidden until showTarget has loaded a picture into it.
        _orderIcon->setVisible(false);
    }
    _flag = dynamic_cast<ui::ImageView*>(seek(_root, "Img_Flag"));
    if (_flag) _flag->setVisible(false);
    _cookList = seek(_root, "Img_CookList");
    if (_cookList) {
        _cookList->setTouchEnabled(true);
        _cookList->addClickEventListener([this](Ref*) {
            playEffect(kTakeSound);
            ButtonAction(_cookList);
            if (MetrialListForm* card = MetrialListForm::create()) {
                card->_bFromMaterial = true;
                card->show();
            }
        });
    }
    initData();
    SoundManage::getInstance()->playMusic(RES_SOUND_ID_MUSIC_KITCHEN);
    return true;
}

// The early returns do not make createUI fail: the window still opens, with no shelf items, no
// target timer and no hint.
void GetMetrialForm::initData() {
    RoleArmature* customer = Player::getInstance()->currentRole();
    if (!customer) {
        STAGE_LOG_ERROR(kTag, "no customer is being served; the shelf stays empty");
        return;
    }
    ItemList* items = ItemList::getInstance();
    _recipe = items->getModelByID(customer->model);
    if (!_recipe) {
        STAGE_LOG_ERROR(kTag, "the customer's recipe %d has no row in config/Model.json; the shelf stays empty",
                        customer->model);
        return;
    }
    // Only ids with a row enter the list, so the needed counts are made of ingredients that exist
    // and an unknown id cannot hold a shelf open.
    for (int id : _recipe->Formula) {
        if (FoodMaterials* m = items->getFoodMaterialsByID(id))
            _recipeMaterials.push_back(m);
        else
            STAGE_LOG_ERROR(kTag, "recipe %d names ingredient %d, which config/Material.json lacks; it is left out",
                            _recipe->ID, id);
    }
    resetData();
    createItems();
    // Armed first, so that a single missing ingredient stops it at once.
    scheduleTarget();
    showTarget();
}

// The timer is known by its key: showTarget stops it through that key when one ingredient is left,
// and every new shelf arms it again.
void GetMetrialForm::scheduleTarget() {
    schedule([this](float dt) { showTarget(dt); }, kTargetInterval, kTargetKey);
}

// Right and wrong takes count alike, because onClickedItem adds both to the chosen foods.
int GetMetrialForm::pickedOfCurrentType() const {
    const auto& chosen = Player::getInstance()->selFoods();
    return static_cast<int>(std::count_if(chosen.begin(), chosen.end(),
                                          [this](const FoodMaterials* m) { return m && m->Type == _currentType; }));
}

// Stays on the current type while takes are outstanding, otherwise steps on. With one ingredient
// each of types 1, 3 and 6, the take on shelf 1 makes 1 < 1 false; type 2 gives 0 < 0, also false;
// type 3 gives 0 < 1 and stops the loop. The last type stops it even when nothing is needed there,
// so _currentType does not run past 6.
void GetMetrialForm::resetData() {
    ItemList* items = ItemList::getInstance();
    for (;;) {
        _shelfMaterials = items->getFoodMaterialsByType(items->getFoodMaterials(), _currentType);
        _neededMaterials = items->getFoodMaterialsByType(_recipeMaterials, _currentType);
        _missingMaterials = _neededMaterials;
        // These are plain pointers to widgets the list drops below, so they are forgotten before
        // the removal.
        _shelfItems.clear();
        if (pickedOfCurrentType() < static_cast<int>(_neededMaterials.size()) || _currentType >= kLastType) break;
        ++_currentType;
    }
    if (_shelf) _shelf->removeAllItems();
}

void GetMetrialForm::createItems() {
    // Without the list or either template nothing can be built; _shelfItems then stays empty and
    // no hint is armed.
    if (!_shelf || !_rowModel || !_itemModel) return;
    const int n = static_cast<int>(_shelfMaterials.size());
    if (n == 0)
        STAGE_LOG_ERROR(kTag, "config/Material.json has no ingredient of type %d; the shelf is empty", _currentType);
    // Rounds up: 7 ingredients give (7 + 2) / 3 = 3 rows, 6 give 2, and none gives 0.
    const int rows = (n + kItemsPerRow - 1) / kItemsPerRow;
    for (int r = 0; r < rows; ++r) {
        Widget* row = _rowModel->clone();
        _shelf->pushBackCustomItem(row);
        if (auto* label = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(row, "Text_1"))) label->setString("");
        auto* line = dynamic_cast<ui::ListView*>(ui::Helper::seekWidgetByName(row, "ListView_Items"));
        if (!line) {
            STAGE_LOG_ERROR(kTag, "%s: \"Panel_Bar\" has no \"ListView_Items\"; the shelf is empty", kLayoutFile);
            return;
        }
        line->setScrollBarEnabled(false);
        // The inner list only lays out its row; scrolling belongs to the outer shelf.
        line->setTouchEnabled(false);
        // The last row takes the remainder, 7 % 3 = 1 item. A remainder of 0 means that row is
        // full, so 6 ingredients end with a row of 3.
        const int inRow = (r == rows - 1 && n % kItemsPerRow) ? n % kItemsPerRow : kItemsPerRow;
        for (int k = 0; k < inRow; ++k) {
            const int i = r * kItemsPerRow + k;
            FoodMaterials* material = _shelfMaterials[i];
            Widget* item = _itemModel->clone();
            if (auto* icon = dynamic_cast<ui::ImageView*>(iconOf(item))) {
                icon->setTouchEnabled(true);
                icon->ignoreContentAdaptWithSize(true);
                icon->loadTexture(pictureOf(material, shelfIconIndex(material)));
                // The tag is the index into _shelfMaterials that onClickedItem reads back, so list
                // and widgets must be rebuilt together. The ingredient's ID goes on the item
                // itself, for refreshItems.
                icon->setTag(i);
                icon->addClickEventListener([this](Ref* sender) { onClickedItem(dynamic_cast<Widget*>(sender)); });
            }
            item->setUserInt(material->ID);
            line->pushBackCustomItem(item);
            _shelfItems.push_back(item);
        }
    }
    // The list's container grows with its rows; the shelf shows its top.
    _shelf->jumpToTop();
    _shelf->setTouchEnabled(true);
    // Sets the lock, coin and price of the fresh copies, which until now look like the template.
    refreshItems();
    showGuide();
}

// Works from level and purchase flags alone, so it can run at any time and as often as needed. An
// ingredient above the player's level shows the lock and no coin; otherwise the coin shows exactly
// while the ingredient is not owned.
void GetMetrialForm::refreshItems(Ref*) {
    const int level = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0);
    Permission* permission = Permission::getInstance();
    ItemList* items = ItemList::getInstance();
    for (Widget* item : _shelfItems) {
        const FoodMaterials* m = items->getFoodMaterialsByID(item->getUserInt());
        if (!m) continue;
        Widget* lock = ui::Helper::seekWidgetByName(item, "Img_Lock");
        Widget* gold = ui::Helper::seekWidgetByName(item, "Img_Gold");
        if (level < m->UnlockLv) {
            if (lock) lock->setVisible(true);
            if (gold) gold->setVisible(false);
        } else {
            if (lock) lock->setVisible(false);
            // Free ingredients are unlocked again on every refresh. The take relies on this: it
            // clears the flag whatever the price, and the refresh after it gives a free ingredient
            // back at once.
            if (m->Price == 0) permission->unlockItemPermission(m->Key);
            if (gold) gold->setVisible(!permission->getItemPermission(m->Key));
        }
        if (auto* price = dynamic_cast<ui::Text*>(ui::Helper::seekWidgetByName(item, "Txt_Num")))
            price->setString(std::to_string(m->Price));
    }
}

// Runs from the timer and also directly, on a new shelf or after the shown ingredient was taken.
// With nothing missing it returns and leaves the last picture standing.
void GetMetrialForm::showTarget(float) {
    if (_missingMaterials.empty()) return;
    _targetMaterial = _missingMaterials[GTools::getInstance()->random(0, static_cast<int>(_missingMaterials.size()))];
    if (_orderIcon) {
        _orderIcon->loadTexture(pictureOf(_targetMaterial, 0));
        // Types 5 and 6 are drawn at 1.2, the others at 0.8.
        _orderIcon->setScale(_targetMaterial->Type >= 5 ? kSauceIconScale : kIconScale);
        _orderIcon->setVisible(true);
    }
    // With a single ingredient left there is nothing to alternate with, so the timer goes. If the
    // other of two was taken, the next tick is what lands here.
    if (_missingMaterials.size() < 2) unschedule(kTargetKey);
}

// ---------------------------------------------------------------- taking

void GetMetrialForm::setShelfTouch(bool on) {
    // Only the icons are switched; the shelf itself can still be scrolled.
    for (Widget* item : _shelfItems)
        if (Widget* icon = iconOf(item)) icon->setTouchEnabled(on);
}

void GetMetrialForm::onClickedItem(Widget* icon) {
    if (!icon || _bFinished) return;
    // The finished shelf stays on screen for another second before the next one replaces it; taps
    // in that time must not add takes beyond the needed number.
    if (pickedOfCurrentType() >= static_cast<int>(_neededMaterials.size())) return;
    // A tap ends the waiting hint. It is armed again by a purchase or by the next shelf.
    kitchen::cancelGuide(this, kGuideKey);
    // Touch off for a moment; a finished shelf stays untouchable.
    icon->setTouchEnabled(false);
    icon->runAction(Sequence::create(DelayTime::create(kTapLock), CallFunc::create([this, icon] {
                                         if (!_bFinished) icon->setTouchEnabled(true);
                                     })));
    const int index = icon->getTag();
    if (index < 0 || index >= static_cast<int>(_shelfMaterials.size())) return;
    FoodMaterials* m = _shelfMaterials[index];

    const int level = SaveManage::getInstance()->getIntSave(SAVE_ID_INT_ROLE_LEVEL, 0);
    if (level < m->UnlockLv) {
        playEffect(kPopupSound);
        if (UnlockTipForm* tip = UnlockTipForm::create()) {
            tip->setKind(UNLOCK_KIND_MATERIAL);
            tip->setItemId(m->ID);
            tip->show();
        }
        return;
    }
    Permission* permission = Permission::getInstance();
    // Not owned means the tap only offers the sale. After buying, the player has to tap again to
    // take the ingredient.
    if (!permission->getItemPermission(m->Key)) {
        playEffect(kPopupSound);
        if (SellTipForm* sell = SellTipForm::create()) {
            sell->setPictureName(m->IconPath);
            sell->setPrice(m->Price);
            // The step may be gone when the popup answers.
            sell->setCallback([this, m] {
                if (UIManager::getInstance()->findForm(WINDOW_ID_GET_METRIAL) == this) buy(m);
            });
            sell->show();
        }
        return;
    }

    // The take.
    playEffect(kTakeSound);
    // The icon hides while a copy flies from the same spot, so the ingredient seems to leave the
    // shelf. It shows again after 0.5 s and can be taken once more.
    icon->setVisible(false);
    if (_basketItems) {
        auto* copy = ui::ImageView::create();
        if (auto* shown = dynamic_cast<ui::ImageView*>(icon))
            copy->loadTexture(shown->getRenderFile(), shown->getRenderFileType());
        copy->ignoreContentAdaptWithSize(true);
        copy->setTouchEnabled(false);
        copy->setScale(kTakenScale);
        copy->setPosition(_basketItems->convertToNodeSpace(worldPoint(icon)));
        _basketItems->addChild(copy);
        playItemEnter(copy);
    }
    // Clear first, then refresh: a priced ingredient comes out of the refresh with its coin
    // showing, a free one unlocked.
    permission->lockItemPermission(m->Key);
    refreshItems();
    icon->runAction(Sequence::create(DelayTime::create(kIconBack), Show::create()));

    bool right = false;
    // Matches by ID and removes one entry only. If A and B are needed and A is taken twice, the
    // first take gets the tick and the second the cross, yet both count and the shelf ends with B
    // still missing.
    auto missing = std::find_if(_missingMaterials.begin(), _missingMaterials.end(),
                                [m](const FoodMaterials* x) { return x->ID == m->ID; });
    if (missing != _missingMaterials.end()) {
        _missingMaterials.erase(missing);
        right = true;
    }
    if (_flag) {
        _flag->loadTexture(right ? kTickPicture : kCrossPicture);
        _flag->setVisible(true);
    }
    playEffect(right ? kRightSound : kWrongSound);
    // Has to come before the count below, which reads Player's list; otherwise the last take would
    // not end the shelf.
    Player::getInstance()->addSelFood(m);
    // A wrong take, or a right one that was not on display, leaves the order icon to the timer.
    if (_targetMaterial && _targetMaterial->ID == m->ID) showTarget();

    if (pickedOfCurrentType() < static_cast<int>(_neededMaterials.size())) return;
    if (_currentType >= kLastType) {
        finishStep();
        return;
    }
    // The pause leaves time for the last copy to fly and the flag to be seen. The lists go first
    // because createItems builds from them, and the timer comes last because showTarget draws from
    // the new missing list.
    delayExecute(this, kNextShelfDelay, [this] {
        resetData();
        comeWithNewType();
        createItems();
        // createItems has just made the icons touchable. They are shut here until comeWithNewType
        // has brought the basket back.
        setShelfTouch(false);
        scheduleTarget();
        showTarget();
        // A recipe without a sauce has nothing to take on the last shelf.
        if (_currentType >= kLastType && _neededMaterials.empty()) {
            STAGE_LOG_ERROR(kTag, "recipe %d has no sauce (Type 6); the step ends without one",
                            _recipe ? _recipe->ID : 0);
            finishStep();
        }
    });
}

// Runs its body once. The flag is set first, as the delayed callbacks that would make icons
// touchable again test it.
void GetMetrialForm::finishStep() {
    if (_bFinished) return;
    _bFinished = true;
    setShelfTouch(false);
    kitchen::cancelGuide(this, kGuideKey);
    kitchen::offerNextStep();
}

// Coins equal to the price are enough and leave 0. The new balance is saved before the
// notification goes out, so a listener that reads the save sees the reduced amount.
void GetMetrialForm::buy(FoodMaterials* m) {
    SaveManage* save = SaveManage::getInstance();
    const int coins = save->getIntSave(SAVE_ID_INT_COIN, 0);
    if (coins < m->Price) {
        if (AlertDialog* box = AlertDialog::createDialog(kMsgTooFewCoins, false, nullptr)) box->show();
        return;
    }
    save->setIntSave(SAVE_ID_INT_COIN, coins - m->Price);
    NotificationCenter::getInstance()->postNotification(notify::kRefreshCoin);
    Permission::getInstance()->unlockItemPermission(m->Key);
    refreshItems();
    // The tap that led to the purchase cancelled the hint, so it is armed anew.
    showGuide();
}

// The copy flies by way of the dot to a random point in the basket. All points are converted to
// the space of the copy's parent, in which MoveTo works. A first leg of 750 units takes 750 / 1500
// = 0.5 s. Without a parent or a basket the copy stays where it is.
void GetMetrialForm::playItemEnter(ui::ImageView* copy) {
    Node* parent = copy->getParent();
    if (!parent || !_basket) return;
    GTools* tools = GTools::getInstance();
    const Vec2 start = copy->getPosition();
    const Vec2 above = _dot ? parent->convertToNodeSpace(worldPoint(_dot)) : start;
    const Size size = _basket->getContentSize();
    const int a = tools->random(1, 10);
    const int b = tools->random(1, 10);
    // Tenths of the basket's scaled size: a = 5 lands half its width from the basket's world
    // point. The float divisor matters, since in whole numbers 5 / 10 would be 0.
    const Vec2 inBasket =
        parent->convertToNodeSpace(worldPoint(_basket) + Vec2(a / 10.0f * size.width * _basket->getScaleX(),
                                                              b / 10.0f * size.height * _basket->getScaleY()));
    copy->runAction(Sequence::create(MoveTo::create(start.distance(above) / kFlySpeed, above),
                                     MoveTo::create(start.distance(inBasket) / kFlySpeed, inBasket),
                                     CallFunc::create([] { playEffect(kInBasketSound); })));
}

// Swaps the basket between shelves: out past the window's right edge, emptied there, then home.
// With a window 1000 wide it goes to x = 1200 at its present height.
void GetMetrialForm::comeWithNewType() {
    if (!_basket) return;
    const float away = getWindowSize().width + 200;
    _basket->stopAllActions();
    _basket->runAction(Sequence::create(MoveTo::create(kBasketAway, Vec2(away, _basket->getPositionY())),
                                        CallFunc::create([this] {
                                            // Emptied and cleared of the flag only at the far end
                                            // of the move, so the old takes travel out with the
                                            // shelf they belong to.
                                            if (_basketItems) _basketItems->removeAllChildren();
                                            if (_flag) _flag->setVisible(false);
                                            restoreWidgetPosition(_basket, kBasketHome);
                                        }),
                                        DelayTime::create(kBasketHome + kShelfUnlockDelay), CallFunc::create([this] {
                                            // Touch returns 0.5 + 0.2 + 0.3 = 1 s after the basket
                                            // sets off, unless the step has ended meanwhile, as it
                                            // does on a last shelf with nothing needed.
                                            if (!_bFinished) setShelfTouch(true);
                                        })));
}

// ---------------------------------------------------------------- hint

void GetMetrialForm::showGuide() {
    // Uses the same key as the cancelGuide calls, which is how a tap or the end of the step stops
    // it.
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

// Points at the first shelf item, raised by half its height, whether or not the recipe needs that
// ingredient.
void GetMetrialForm::onScheduleGuide(float) {
    UIGuideForm* guide = UIGuideForm::current();
    if (!guide || _shelfItems.empty()) return;
    Widget* first = _shelfItems.front();
    guide->showClick(worldPoint(first) + Vec2(0, first->getContentSize().height * 0.5f));
}
