/*
 * Runs the herb step from layout to hand-over: init builds the desk through createUI, and after a
 * short delay addMetrial turns the chosen herb into a draggable item. The item's callbacks drive
 * the rest: a finished drop goes to placeHerb, which puts a piece into _placed and calls
 * offerNext. Touches on a placed piece go through onTouchDecorationItemCallback back to _placed.
 * Pressing Next empties _placed into the picture before the slicing window is opened, so pieces
 * stay adjustable until then.
 */
#include "Kitchen/AddHerbForm.h"

#include "Data/ResourceManager.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Player.h"
#include "GUI/Item/ItemFactory.h"
#include "GUI/UIGuideForm.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/StepSupport.h"
#include "Kitchen/ToppingDesk.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"

using namespace stage;

namespace {
constexpr const char* kTag = "addherb";
}

// _chosen is a vector held by value, so this step works on the selection as it stood when the form
// was built. The records themselves are still reached through pointers and are not owned here.
AddHerbForm::AddHerbForm() : Form(kWindowId), _chosen(Player::getInstance()->selFoods()) {}

AddHerbForm::~AddHerbForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool AddHerbForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

bool AddHerbForm::createUI() {
    _root = kitchen::loadDeskLayout(this, kTag);
    if (!_root) return false;
    _desk = ui::Helper::seekWidgetByName(_root, "Panel_Desk");
    if (!_desk) {
        STAGE_LOG_ERROR(kTag, "%s has no \"Panel_Desk\"; the step is not shown", kLayoutFile);
        return false;
    }
    for (const char* name : {"Img_Knife", "Img_Bowl", "Img_Brush", "Img_Cheese"})
        if (Node* n = ui::Helper::seekNodeByName(_root, name)) n->setVisible(false);
    _dish = kitchen::placeDish(_root);
    _picture = kitchen::pictureOn(_desk);
    if (_picture) {
        _picture->showCheese(0);
        _picture->showCheese(1);
        _picture->freshPizza();
    }
    delayExecute(this, kHerbArrives, [this] { addMetrial(); });
    return true;
}

void AddHerbForm::addMetrial() {
    // The first non-null record of the herb type wins; further herbs in the selection are ignored.
    // _herb stays null when there is none, which the test below relies on.
    for (const FoodMaterials* m : _chosen)
        if (m && m->Type == kHerbType) {
            _herb = m;
            break;
        }
    auto* tile = ui::Helper::seekWidgetByName(_root, "Panel_Tile");
    if (!_herb || !tile) {
        // Nothing to add: the way on is open at once.
        STAGE_LOG_INFO(kTag, "the order has no herb%s; Next is offered at once", _herb ? " tile" : "");
        offerNext();
        return;
    }
    const std::string picture = kitchen::iconPicture(_herb, 1, kTag);
    ui::ImageView* image = ui::ImageView::create(picture);
    image->setName(kHerbName);
    const Size size = tile->getContentSize();
    // The centre is multiplied by the tile's own scale: a tile 100 wide at scale 0.8 gives x = 40,
    // not 50.
    image->setPosition(Vec2(size.width * 0.5f * tile->getScaleX(), size.height * 0.5f * tile->getScaleY()));
    tile->addChild(image);
    _herbItem = ItemFactory::getInstance()->create(image, 0, 0);
    if (!_herbItem) {
        STAGE_LOG_WARN(kTag, "the herb cannot be made; Next is offered at once");
        offerNext();
        return;
    }
    _herbItem->setTargetWidget(_desk);
    _herbItem->touchCallback = [this](ItemWidget*) { kitchen::cancelGuide(this, kGuideKey); };
    _herbItem->finishTriggerCallback = [this](ItemWidget*) { placeHerb(); };
    // After a release the item refuses touches for kReleaseLock seconds, so the next drag cannot
    // start at once. The hint is armed again here because touching the item cancelled it.
    _herbItem->releaseCallback = [this](ItemWidget* item) {
        showGuide();
        item->setEnabled(false);
        delayExecute(this, kReleaseLock, [item] { item->setEnabled(true); });
    };
    if (_dish) restoreWidgetPosition(_dish, kDishSlide);
    delayExecute(this, kFirstGuide, [this] { showGuide(); });
}

void AddHerbForm::placeHerb() {
    SoundManage::getInstance()->playSound(kPlaceSound);
    const Size desk = _desk->getContentSize();
    const Vec2 at(desk.width * 0.5f * _desk->getScaleX(), desk.height * 0.5f * _desk->getScaleY());
    // Every piece starts at the desk's centre, wherever the herb was let go. The callback routes
    // later touches on the piece to this form, which supplies the desk they are judged against.
    _placed.place(_picture, _herb->Type, _herb->ID, at,
                  [this](DecorationNode* node, int event) { onTouchDecorationItemCallback(node, event); });
    offerNext();
}

void AddHerbForm::offerNext() {
    GameScene* scene = GameScene::running();
    NavMenuForm* nav = scene ? scene->getNavForm() : nullptr;
    if (!nav) return;
    // The continuation holds the form: the step change removes it from the
    // scene, and the pinches are read before that.
    RefPtr<AddHerbForm> self(this);
    nav->showNext([self] {
        self->addItemsDataToDc();
        if (GameScene* day = GameScene::running()) day->showWinForm(WINDOW_ID_CUT_PIZZA);
    });
}

void AddHerbForm::onTouchDecorationItemCallback(DecorationNode* node, int event) {
    _placed.onTouch(node, event, _desk);
}

void AddHerbForm::addItemsDataToDc() {
    // Appending has to come first: the assignment below replaces _placed with an empty set, and
    // nothing would be left to hand over.
    _placed.appendTo(_picture);
    // Once handed over, a second press cannot add the same pinches again.
    _placed.lock();
    _placed = PlacedToppings();
}

void AddHerbForm::showGuide() {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void AddHerbForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    // The hint may fire long after it was armed, so the item and its render node are checked at
    // that moment. A hidden herb gets no hint.
    if (!overlay || !_herbItem || !_herbItem->getRender() || !_herbItem->getRender()->isVisible()) return;
    GTools* tools = GTools::getInstance();
    overlay->showSlideGuide(tools->toWorldPoint(_herbItem->getRender()), tools->toWorldPoint(_desk));
}
