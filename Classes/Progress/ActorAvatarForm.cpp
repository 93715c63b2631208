/*
 * Builds a dress-up screen from a layout and turns touches into changes on one AvatarRender.
 * createUI binds the widgets; a class button then stores its tag in _currentClass, fills the board
 * with that class's items and opens it, and an item touch finds its avatar by the widget's tag.
 * _currentClass and _lastTappedId carry the choice over to refresh(), which also runs on the
 * unlock notice and puts the item on once it may be worn. openItemBoard and closeItemBoard change
 * the open flag, the board's touch state and the shift of _content together.
 */
#include "Progress/ActorAvatarForm.h"

#include <cstdlib>
#include <string>

#include "Data/ResourceManager.h"
#include "Entity/ItemList.h"
#include "Entity/Permission.h"
#include "GUI/PopupSupport.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UnlockItemForm.h"
#include "Hall/AvatarRender.h"
#include "Hall/GameScene.h"
#include "Progress/ProgressSupport.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;
using TouchType = Widget::TouchEventType;

namespace {

constexpr const char* kTag = "avatar";
constexpr float kItemScale = 0.8f;
constexpr float kContentMove = 0.5f;
constexpr float kContentShift = -80.0f;
constexpr float kGuideDelay = 0.5f;
constexpr float kButtonLock = 0.5f;
// This delay and kButtonsBack both count from the release of the camera button: the photo is asked
// for at 0.5 s and the buttons return at 1.0 s. kButtonsBack has to stay the larger one, or the
// buttons would be on screen again when the photo notice goes out.
constexpr float kCaptureDelay = 0.5f;
constexpr float kButtonsBack = 1.0f;
constexpr float kLockedReturn = 0.5f;

void playEffect(int id) { SoundManage::getInstance()->playSound(id); }

// An item may be worn when it is free (IsLock 0) or when a permission exists for its ItemKey. The
// permission is asked for on each call, so a locked item can become wearable while the screen is
// open.
bool wearable(const Avatar* item) {
    return item->IsLock == 0 || Permission::getInstance()->getItemPermission(item->ItemKey);
}

// A null parent gives null instead of a search, so one lookup can feed the next without a check in
// between, as refresh() does with an item image and its lock.
Widget* childIn(Node* parent, const std::string& name) {
    return parent ? ui::Helper::seekWidgetByName(parent, name) : nullptr;
}

}  // namespace

ActorAvatarForm* ActorAvatarForm::create() { return createAuto<ActorAvatarForm>(); }

ActorAvatarForm::ActorAvatarForm() : Form(WINDOW_ID_AVATAR) {
    // The lambda captures this, so the registration must not outlive the form; the destructor
    // removes it under the same target and notice name.
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kUnlockItem);
}

ActorAvatarForm::~ActorAvatarForm() {
    NotificationCenter::getInstance()->removeObserver(this, notify::kUnlockItem);
    ResourceManager::getInstance()->delayClearMemory();
}

bool ActorAvatarForm::init() {
    if (!Form::init()) return false;
    createUI();
    return true;
}

void ActorAvatarForm::createUI() {
    _root = ui::LayoutReader::createNode(kLayoutFile);
    if (!_root) {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; the screen stays empty (the back key leads to the hall)",
                        kLayoutFile);
        // The boards, _content and _avatar keep their null defaults here, and the methods that use
        // them test for that. The click guide and the opening sound are skipped too.
        return;
    }
    addChild(_root);
    GTools* tools = GTools::getInstance();
    const Size win = getWindowSize();

    Widget* next = progress::need(_root, "Btn_Next", kLayoutFile, kTag);
    Widget* capture = progress::need(_root, "Btn_Capture", kLayoutFile, kTag);
    Widget* random = progress::need(_root, "Btn_Random", kLayoutFile, kTag);
    if (next) next->addTouchEventListener([this](Ref* s, TouchType t) { onTouchGoHomeCallback(s, t); });
    if (capture) capture->addTouchEventListener([this](Ref* s, TouchType t) { onTouchCaptureCallback(s, t); });
    if (random) random->addTouchEventListener([this](Ref* s, TouchType t) { onTouchRandomCallback(s, t); });
    for (Widget* b : {next, capture, random}) {
        if (!b) continue;
        b->setTouchEnabled(true);
        tools->layoutTop(b);
    }

    _content = progress::need(_root, "Panel_Content", kLayoutFile, kTag);
    if (_content) _content->setContentSize(win);
    tools->layoutScale(progress::need(_root, "Img_Bg", kLayoutFile, kTag));
    if (Widget* base = progress::need(_root, "Img_Base", kLayoutFile, kTag)) base->setPositionX(win.width / 2);
    _avatarCenter = _root ? ui::Helper::seekNodeByName(_root, "Img_Avatar_Center") : nullptr;
    if (_avatarCenter) _avatarCenter->setPositionX(win.width / 2);
    _avatar = AvatarRender::create();
    if (_avatar && _content) {
        // The avatar is a child of _content and so slides with it when the board opens. Its place
        // is found in world coordinates and converted to the panel's space. Without the centre
        // marker it stands at half the width and a quarter of the height, for example (480, 160)
        // in a 960 x 640 window.
        const Vec2 at = _avatarCenter ? tools->toWorldPoint(_avatarCenter) : Vec2(win.width / 2, win.height / 4);
        _avatar->setPosition(_content->convertToNodeSpace(at));
        _content->addChild(_avatar, 10);
    }

    _toolsBoard = progress::need(_root, "Img_Tools_Bg", kLayoutFile, kTag);
    if (_toolsBoard) {
        for (int k = 1; k <= kClasses; ++k) {
            Widget* button = childIn(_toolsBoard, "Img_Item_" + std::to_string(k));
            if (!button) continue;
            // Widget names count from 1 and class ids from 0: Img_Item_1 gets tag 0, Img_Item_5
            // gets tag 4. onTouchToolsCallback takes the tag as the class id without further
            // conversion.
            button->setTag(k - 1);
            button->setTouchEnabled(true);
            button->addTouchEventListener([this](Ref* s, TouchType t) { onTouchToolsCallback(s, t); });
        }
        tools->layoutTop(_toolsBoard);
        tools->layoutRight(_toolsBoard);
        elasticPanelAction(_toolsBoard);
    }

    _itemBoard = progress::need(_root, "Img_Item_Bg", kLayoutFile, kTag);
    if (_itemBoard) {
        tools->layoutTop(_itemBoard);
        // Recorded after layoutTop and before openItemBoard changes the x, so the text holds the
        // closed place of the board.
        _itemBoard->setUserString(mav::MavUtils::pointToString(_itemBoard->getPosition()));
        for (int k = 1; k <= kBoardItems; ++k) {
            Widget* item = childIn(_itemBoard, "Img_Item_" + std::to_string(k));
            if (!item) continue;
            // Tag 0 means no item; onTouchToolsCallback replaces it with an AvatarID when a class
            // is chosen.
            item->setTag(0);
            item->setTouchEnabled(true);
            item->addTouchEventListener([this](Ref* s, TouchType t) { onTouchItemsCallback(s, t); });
            item->setScale(kItemScale);
            item->setUserString(mav::MavUtils::pointToString(item->getPosition()));
        }
        if (Widget* close = childIn(_itemBoard, "Btn_Close")) {
            close->addTouchEventListener([this](Ref*, TouchType t) {
                if (t == TouchType::ENDED) closeItemBoard();
            });
        }
    }

    // Has to follow the loop above, which switched touch on for each item: the board starts closed
    // and must not answer yet.
    setBoardTouch(false);
    delayExecute(this, kGuideDelay, [this] { randomClickGuide(); });
    playEffect(kSoundOpen);
}

// ---------------------------------------------------------------- boards

void ActorAvatarForm::setBoardTouch(bool on) {
    if (!_itemBoard) return;
    for (int k = 1; k <= kBoardItems; ++k)
        if (Widget* item = childIn(_itemBoard, "Img_Item_" + std::to_string(k))) item->setTouchEnabled(on);
    if (Widget* close = childIn(_itemBoard, "Btn_Close")) close->setTouchEnabled(on);
}

void ActorAvatarForm::openItemBoard() {
    _bBoardOpen = true;
    setBoardTouch(true);
    if (_itemBoard && _toolsBoard) {
        const Rect tools = GTools::getInstance()->toWorldRect(_toolsBoard);
        Node* parent = _itemBoard->getParent();
        // setPositionX works in the parent's space while the rectangle is in world coordinates,
        // hence the conversion. A converted left edge of 700 puts the board at x 710.
        const float x = parent ? parent->convertToNodeSpace(Vec2(tools.getMinX(), 0)).x : tools.getMinX();
        _itemBoard->setPositionX(x + 10);
        elasticPanelAction(_itemBoard);
    }
    if (_content) {
        // A slide still running from closeItemBoard is dropped first, or two moves would pull the
        // panel to different ends. The target is absolute, so opening twice still ends at x -80
        // and the shift does not add up.
        _content->stopAllActions();
        _content->runAction(MoveTo::create(kContentMove, Vec2(kContentShift, 0)));
    }
}

// May run while the board is already closed, as when the camera button is pressed; it then just
// sets the same state and targets again.
void ActorAvatarForm::closeItemBoard() {
    _bBoardOpen = false;
    // Back to its place off the screen, where nothing on it takes a touch.
    if (_itemBoard) restoreWidgetPosition(_itemBoard, 0);
    setBoardTouch(false);
    if (_content) {
        _content->stopAllActions();
        _content->runAction(MoveTo::create(kContentMove, Vec2::ZERO));
    }
    if (UIGuideForm* guide = UIGuideForm::current()) guide->autoHideGuide();
}

void ActorAvatarForm::setButtonVisible(bool visible) {
    for (const char* name : {"Btn_Next", "Btn_Capture", "Btn_Random", "Panel_Tools"})
        if (Widget* w = childIn(_root, name)) w->setVisible(visible);
}

void ActorAvatarForm::randomClickGuide() {
    UIGuideForm* guide = UIGuideForm::current();
    // The remainder is shifted by 1 to match the widget names: a draw of 7 gives 7 % 5 + 1 = 3, so
    // Img_Item_3 is pointed at.
    Widget* button = childIn(_toolsBoard, "Img_Item_" + std::to_string(std::rand() % kClasses + 1));
    if (guide && button) guide->showClick(GTools::getInstance()->toWorldPoint(button));
}

// Tests IsLock alone and not wearable(), so an item owned through a permission is not in the list
// and the random outfit does not draw it.
std::vector<int> ActorAvatarForm::getUnlockItemsByClass(int classId) const {
    std::vector<int> ids;
    for (const Avatar* a : ItemList::getInstance()->getAvatarClass(classId))
        if (a->IsLock == 0) ids.push_back(a->AvatarID);
    return ids;
}

// The offset from 0 to 2 is added to kSoundCloth, so the ids that follow 966 must stay cloth
// sounds.
void ActorAvatarForm::playChangeClothSoundEffect() { playEffect(kSoundCloth + GTools::getInstance()->random(0, 2)); }

// Serves two callers: the unlock notice, and onTouchToolsCallback after it has filled the board.
// Slot k shows items[k - 1], the same pairing as there, so both must read the class list in the
// same order.
void ActorAvatarForm::refresh(Ref*) {
    if (!_itemBoard) return;
    const std::vector<Avatar*> items = ItemList::getInstance()->getAvatarClass(_currentClass);
    for (int k = 1; k <= kBoardItems && k <= static_cast<int>(items.size()); ++k) {
        Widget* image = childIn(_itemBoard, "Img_Item_" + std::to_string(k));
        Widget* lock = childIn(image, "Img_Lock");
        if (!lock) continue;
        lock->setVisible(!wearable(items[static_cast<size_t>(k - 1)]));
        // Puts the lock at x = image width, y = 0 of its image: at (120, 0) for an image 120 wide.
        // It is set again on each refresh because the width can change with the picture.
        lock->setPosition(Vec2(image->getContentSize().width, 0));
    }
    if (_lastTappedId > 0 && _avatar) {
        // Put on only what may be worn now (a bought item, after its unlock).
        const Avatar* last = ItemList::getInstance()->getAvatarByID(_lastTappedId);
        if (last && wearable(last)) {
            // _currentClass still matches the tapped item here, since choosing another class
            // resets _lastTappedId to 0.
            _avatar->setAvatarItem(_currentClass, _lastTappedId);
            playChangeClothSoundEffect();
        }
    }
}

// ---------------------------------------------------------------- touches

void ActorAvatarForm::onTouchToolsCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button) return;
    if (type == TouchType::BEGAN) {
        if (UIGuideForm* guide = UIGuideForm::current()) guide->hideClick();
        playEffect(RES_SOUND_ID_BUTTON);
        return;
    }
    if (type != TouchType::ENDED) return;
    _currentClass = button->getTag();
    // Must be cleared before refresh() below. An id left from the previous class would otherwise
    // be put on under the new class number just by opening the board.
    _lastTappedId = 0;
    const std::vector<Avatar*> items = ItemList::getInstance()->getAvatarClass(_currentClass);
    if (static_cast<int>(items.size()) < kBoardItems)
        STAGE_LOG_WARN(kTag, "avatar class %d has %zu items, fewer than %d: the rest of the board stays empty",
                       _currentClass, items.size(), kBoardItems);
    for (int k = 1; k <= kBoardItems; ++k) {
        auto* image = dynamic_cast<ui::ImageView*>(childIn(_itemBoard, "Img_Item_" + std::to_string(k)));
        if (!image) continue;
        // Slots past the end of the list are hidden and lose their old id: with 4 items, slots 5
        // and 6 get tag 0.
        if (k > static_cast<int>(items.size())) {
            image->setVisible(false);
            image->setTag(0);
            continue;
        }
        const Avatar* item = items[static_cast<size_t>(k - 1)];
        image->setVisible(true);
        image->ignoreContentAdaptWithSize(true);
        image->loadTexture(item->UIIcon);
        image->setTag(item->AvatarID);
    }
    // Runs after the pictures are loaded, because the lock marks are placed by the current image
    // width.
    refresh(nullptr);
    openItemBoard();
}

void ActorAvatarForm::onTouchItemsCallback(Ref* sender, TouchType type) {
    auto* image = dynamic_cast<Widget*>(sender);
    if (!_bBoardOpen || !image) return;
    const Avatar* item = ItemList::getInstance()->getAvatarByID(image->getTag());
    if (!item) return;
    // Stored before the lock test, so that a locked item is remembered while its unlock popup is
    // up and refresh() can put it on after the purchase.
    _lastTappedId = item->AvatarID;
    if (!wearable(item)) {
        // The popup opens at touch-down; later phases of the same touch stop here, so one tap does
        // not open a second popup.
        if (type != TouchType::BEGAN) return;
        restoreAndDisableWidget(image, kLockedReturn);
        playEffect(RES_SOUND_ID_POPUP_OPEN);
        if (UnlockItemForm* unlock = UnlockItemForm::create()) {
            unlock->setKind(UNLOCK_KIND_AVATAR);
            unlock->setItemId(item->AvatarID);
            unlock->show();
        }
        return;
    }
    if (type == TouchType::BEGAN) {
        ButtonAction(image);
        playEffect(RES_SOUND_ID_BUTTON);
    } else if (type == TouchType::ENDED) {
        image->stopAllActions();
        // Ends the press animation at the board's resting scale of 0.8 set in createUI, not at 1.
        image->setScale(kItemScale);
        if (_avatar) _avatar->setAvatarItem(_currentClass, item->AvatarID);
        playChangeClothSoundEffect();
    }
}

void ActorAvatarForm::randomOutfit() {
    auto pick = [this](int classId) {
        const std::vector<int> ids = getUnlockItemsByClass(classId);
        // Leaving here on an empty list also keeps the modulo below from dividing by zero. The
        // returned 0 stands for an empty slot of the outfit.
        if (ids.empty()) {
            STAGE_LOG_WARN(kTag, "avatar class %d has no free item: the random outfit leaves it empty", classId);
            return 0;
        }
        return ids[static_cast<size_t>(std::rand()) % ids.size()];
    };
    if (!_avatar) return;
    // r runs from 0 to 99 and splits the outfits in halves: 37 gives a suit and clears coat and
    // pants, 72 clears the suit and draws a coat and pants. Clearing the other side keeps a suit
    // from being combined with either.
    const int r = std::rand() % 100;
    if (r < 50) {
        _avatar->suitId = pick(AVATAR_CLASS_SUIT);
        _avatar->coatId = 0;
        _avatar->pantsId = 0;
    } else {
        _avatar->suitId = 0;
        _avatar->coatId = pick(AVATAR_CLASS_COAT);
        _avatar->pantsId = pick(AVATAR_CLASS_PANTS);
    }
    _avatar->hatId = pick(AVATAR_CLASS_HAT);
    _avatar->itemId = pick(AVATAR_CLASS_ITEM);
    // The ids were written straight into the fields, without setAvatarItem, so saving and
    // redrawing have to be asked for here.
    _avatar->saveAvatar();
    _avatar->refreshAvatar();
    playChangeClothSoundEffect();
}

void ActorAvatarForm::onTouchRandomCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (type == TouchType::BEGAN) {
        ButtonAction(button);
    } else if (type == TouchType::ENDED) {
        randomOutfit();
    }
}

void ActorAvatarForm::onTouchCaptureCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (!button) return;
    if (type == TouchType::BEGAN) {
        ButtonAction(button);
        // Buttons and board start to leave at touch-down, which gives them the time of the press
        // plus kCaptureDelay to be gone before the photo.
        setButtonVisible(false);
        closeItemBoard();
    } else if (type == TouchType::ENDED) {
        delayEnableWidget(button, kButtonLock);
        playEffect(kSoundCapture);
        delayExecute(this, kCaptureDelay,
                     [] { NotificationCenter::getInstance()->postNotification(notify::kCapturePhoto); });
        runAction(Sequence::create(DelayTime::create(kButtonsBack), CallFunc::create([this] {
                                       setButtonVisible(true);
                                       if (_bBoardOpen)
                                           openItemBoard();
                                       else
                                           closeItemBoard();
                                       randomClickGuide();
                                   })));
    } else if (type == TouchType::CANCELED) {
        // No photo follows: the buttons come back at once.
        button->stopAllActions();
        button->setScale(1);
        setButtonVisible(true);
    }
}

void ActorAvatarForm::onTouchGoHomeCallback(Ref* sender, TouchType type) {
    auto* button = dynamic_cast<Widget*>(sender);
    if (type == TouchType::BEGAN) {
        ButtonAction(button);
    } else if (type == TouchType::ENDED) {
        // The hall opens 0.5 s after the release; if no GameScene is running by then, nothing
        // happens.
        delayExecute(button, kButtonLock, [] {
            if (GameScene* day = GameScene::running()) day->showWinForm(WINDOW_ID_HALL);
        });
    }
}
