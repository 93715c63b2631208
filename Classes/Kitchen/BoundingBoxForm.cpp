/*
 * Closes a pizza box through a chain of touch-driven phases. createUI binds the layout, builds the
 * part widgets, fills the option lists and applies a default look; after that onSwipePart and
 * closePart finish flaps and straps, and onRubTape finishes tapes. Whenever the last part of a
 * group is marked done, a delayed call starts the next stage: showBoxBounding, showTape, then
 * showBow, which offers Next. The marks on the widgets, _phase and the option ids in _chosen are
 * the shared state, and pictures are derived from them, so an option can be changed at any point
 * without losing progress.
 */
#include "Kitchen/BoundingBoxForm.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Data/ResourceManager.h"
#include "Entity/BoundingBox.h"
#include "Entity/ItemList.h"
#include "Entity/Player.h"
#include "GUI/PopupSupport.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UnlockItemForm.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/StepSupport.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "boxing";

// Types run from 1 to 4 while _chosen and _lists are indexed from 0. This check must pass before a
// type from outside is used as type - 1.
bool typeOk(int type) { return type >= BoundingBoxForm::kTypeBox && type <= BoundingBoxForm::kTypeBow; }

// The distance a flap or strap of this tag was swiped along its own way:
// 1 to the right, 2 up, 3 to the left, 4 down.
float alongPart(int tag, const Vec2& from, const Vec2& to) {
    // The result is signed, so a swipe the wrong way never reaches the positive threshold. With
    // tag 3, going from x = 300 to x = 280 gives 20, and the reverse gives -20. Movement across
    // the part's direction is ignored, and an unknown tag yields 0, which never closes anything.
    switch (tag) {
        case 1: return to.x - from.x;
        case 2: return to.y - from.y;
        case 3: return from.x - to.x;
        case 4: return from.y - to.y;
        default: return 0;
    }
}

}  // namespace

BoundingBoxForm::BoundingBoxForm() : LayoutForm(kWindowId, kLayoutFile, kTag) {
    // The observer captures this form, so the destructor has to remove it under the same name;
    // otherwise an unlock announced later would call into a destroyed object.
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kUnlockItem);
}

BoundingBoxForm::~BoundingBoxForm() {
    NotificationCenter::getInstance()->removeObserver(this, notify::kUnlockItem);
    ResourceManager::getInstance()->delayClearMemory();
}

BoundingBoxForm* BoundingBoxForm::createInst() { return createAuto<BoundingBoxForm>(); }

bool BoundingBoxForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

int BoundingBoxForm::nextWindow() {
    // Only the player's current customer is read, no member of the form. That is why the function
    // can be static and can run from the Next continuation after the form has gone.
    const RoleArmature* customer = Player::getInstance()->currentRole();
    if (!customer) {
        STAGE_LOG_WARN(kTag, "no current customer after boxing; the pizza is eaten in the shop");
        return WINDOW_ID_EAT;
    }
    return customer->demand == kDeliveryDemand ? WINDOW_ID_EXPRESS : WINDOW_ID_EAT;
}

bool BoundingBoxForm::isOpen(const BoundingBox* record) { return popup::boundingBoxOpen(record); }

int BoundingBoxForm::getChosenId(int type) const { return typeOk(type) ? _chosen[type - 1] : 0; }

ui::ListView* BoundingBoxForm::getList(int type) const { return typeOk(type) ? _lists[type - 1] : nullptr; }

Widget* BoundingBoxForm::getOptionWidget(int id) const {
    for (Widget* w : _options)
        if (w->getTag() == id) return w;
    return nullptr;
}

// ---------------------------------------------------------------- set-up

bool BoundingBoxForm::createUI() {
    if (!attachLayout("the step is not shown")) return false;
    GTools* tools = GTools::getInstance();
    tools->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    // Stretches the strip behind the box to the full window width. The width test keeps a node
    // without a size from causing a division by zero.
    if (Node* under = ui::Helper::seekNodeByName(_root, "Img_BoxBg"); under && under->getContentSize().width > 0)
        under->setScaleX(_winSize.width / under->getContentSize().width);
    _desk = ui::Helper::seekWidgetByName(_root, "Panel_Desk");
    _lists[0] = dynamic_cast<ui::ListView*>(ui::Helper::seekWidgetByName(_root, "ListView_Items"));
    _tile = ui::Helper::seekWidgetByName(_root, "Panel_Tile");
    _bow = ui::Helper::seekWidgetByName(_root, "Img_Flower");
    _lid = ui::Helper::seekWidgetByName(_root, "Img_Box1");
    // These three are required because later code dereferences them without a check. The option
    // list and the tile may be missing: the step then runs without choices.
    if (!_desk || !_bow || !_lid) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Panel_Desk\", \"Img_Flower\" or \"Img_Box1\"; the step is not shown",
                        kLayoutFile);
        return false;
    }
    _desk->setPositionX(_winSize.width * 0.5f);

    if (ui::ListView* first = _lists[0]) {
        first->setContentSize(Size(_winSize.width, first->getContentSize().height));
        first->setScrollBarEnabled(false);
        first->setVisible(true);
        // The other three lists are cloned while the first has received no options yet; cloning
        // after createItems would copy the box options into them. They share its parent and
        // z-order, and all but the first start hidden.
        for (int k = 1; k < kParts; ++k) {
            auto* copy = dynamic_cast<ui::ListView*>(first->clone());
            if (!copy) continue;
            copy->setVisible(false);
            first->getParent()->addChild(copy, first->getLocalZOrder());
            _lists[k] = copy;
        }
    } else {
        STAGE_LOG_WARN(kTag, "%s has no \"ListView_Items\"; no options are offered", kLayoutFile);
    }

    // The order matters from here on. buildParts must fill _flaps, _straps and _tapes before
    // applyDefaults, because changeBoundBox indexes them directly, and createItems must set
    // _chosen before the defaults are read and create the tiles before refresh marks their locks.
    buildPicture();
    buildParts();
    _bow->setVisible(false);
    // Zero opacity prepares the fade-in in showBow; making the bow visible there would otherwise
    // show it at full strength at once.
    _bow->setOpacity(0);

    createItems();
    applyDefaults();
    refresh(nullptr);
    showGuide(nullptr);
    return true;
}

void BoundingBoxForm::buildPicture() {
    Node* panel = ui::Helper::seekNodeByName(_root, "Panel_Pizza");
    _picture = DecoRender::create();
    if (!panel || !_picture) {
        STAGE_LOG_WARN(kTag, "no \"Panel_Pizza\" or no pizza picture; the box is empty");
        _picture = nullptr;
        return;
    }
    const Size size = panel->getContentSize();
    _picture->setPosition(Vec2(size.width * 0.5f * panel->getScaleX(), size.height * 0.5f * panel->getScaleY()));
    _picture->showCheese(0);
    _picture->showCheese(1);
    _picture->freshPizza();
    panel->addChild(_picture, 1);
    const Sprite* sprite = _picture->getRenderSprite();
    const float width = sprite ? sprite->getContentSize().width : 0;
    // Fits the picture to the panel's width with one uniform factor: a panel 400 wide and a sprite
    // 500 wide give 0.8. It is done after freshPizza, and a picture without a sprite keeps its own
    // scale.
    if (width > 0) _picture->setScale(size.width / width);
}

void BoundingBoxForm::buildParts() {
    // Both ends of the range are included, and the tag is the position in the target vector rather
    // than the number in the name. Flaps and straps run from 0 to 4, so the two agree; tapes start
    // at 1, so "Img_Tape_1" gets tag 0 and "Img_Tape_4" gets tag 3. The swipe directions and the
    // tape hints depend on these tags.
    auto collect = [this](const char* pattern, int from, int to, std::vector<Widget*>& into) {
        for (int i = from; i <= to; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, pattern, i);
            Widget* w = ui::Helper::seekWidgetByName(_root, name);
            if (!w) {
                STAGE_LOG_WARN(kTag, "%s has no \"%s\"; that part is left out", kLayoutFile, name);
                w = Widget::create();  // a stand-in, so the part counts
                w->setVisible(false);
                addChild(w);
            }
            w->setTag(static_cast<int>(into.size()));
            w->setUserInt(0);
            into.push_back(w);
        }
    };
    collect("Img_PizzaBox_%d", 0, kParts, _flaps);
    collect("Img_BoundBox_%d", 0, kParts, _straps);
    collect("Img_Tape_%d", 1, kParts, _tapes);

    for (size_t i = 0; i < _flaps.size(); ++i) {
        Widget* flap = _flaps[i];
        flap->setVisible(true);
        // Index 0 is the body or the knot: it changes its picture with the option but takes no
        // touch and gets no listener. The straps already accept touches here, yet stay hidden
        // until the lid has landed.
        flap->setTouchEnabled(i > 0);
        Widget* strap = _straps[i];
        strap->setVisible(false);
        strap->setTouchEnabled(i > 0);
        if (i == 0) continue;
        flap->addTouchEventListener(
            [this, flap](Ref*, Widget::TouchEventType type) { onSwipePart(flap, type, true); });
        strap->addTouchEventListener(
            [this, strap](Ref*, Widget::TouchEventType type) { onSwipePart(strap, type, false); });
    }
    for (Widget* tape : _tapes) {
        tape->setVisible(true);
        // The tapes count as visible but are fully transparent, so rubbing only has to fade them
        // in. Their touch stays off until showTape, which keeps them from being rubbed on while
        // flaps or straps are still open.
        tape->setOpacity(0);
        tape->setTouchEnabled(false);
        tape->addTouchEventListener([this, tape](Ref*, Widget::TouchEventType type) { onRubTape(tape, type); });
    }
}

void BoundingBoxForm::createItems() {
    ItemList* items = ItemList::getInstance();
    for (int t = kTypeBox; t <= kTypeBow; ++t) {
        _currentType = t;
        _currentRecords = items->getBoundingBoxByType(t);
        // This runs before the list check below, so each type gets a default option even when its
        // list or the tile template is missing.
        chooseFirst(t);
        if (_currentRecords.empty())
            STAGE_LOG_WARN(kTag, "config/BoundBox.json has no option of type %d; its part keeps the layout's look", t);
        ui::ListView* list = _lists[t - 1];
        if (!list || !_tile) continue;
        for (BoundingBox* record : _currentRecords) {
            Widget* tile = _tile->clone();
            tile->setTag(record->ID);
            tile->setVisible(true);
            if (auto* icon = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(tile, "Img_Icon"))) {
                const std::string picture = pictureOf(record, kIconEntry);
                if (!picture.empty()) icon->loadTexture(picture);
                icon->setTouchEnabled(true);
                // The touch is passed on to the list beneath, so a drag that starts on an icon can
                // still scroll the strip.
                icon->setSwallowTouches(false);
                // The click handler keeps the id, not the record, and onClickOption looks the
                // record up again on each click.
                const int id = record->ID;
                icon->addClickEventListener([this, id](Ref*) { onClickOption(id); });
            }
            _options.push_back(tile);
            list->pushBackCustomItem(tile);
        }
        fitOptionStrip(list);
    }
}

// The strip keeps the layout's left margin on both sides of the window and is
// no wider than its options: stretched to the window's width from its margin
// it ran off the right edge and under the bar's Next.
void BoundingBoxForm::fitOptionStrip(ui::ListView* list) const {
    // With a window 960 wide and the list at x = 40 the room is 880. Five options of width 100
    // with a margin of 10 need 540, so the strip is 540 wide; twelve need 1310 and are cut to 880,
    // leaving the rest to scrolling. A list without options takes the whole room.
    float options = 0;
    for (Widget* item : list->getItems()) options += item->getContentSize().width * item->getScaleX();
    // The size is unsigned, so subtracting 1 from an empty list would wrap round to a huge gap
    // count.
    if (!list->getItems().empty())
        options += list->getItemsMargin() * static_cast<float>(list->getItems().size() - 1);
    const float room = std::max(0.0f, _winSize.width - 2 * list->getPositionX());
    list->setContentSize(Size(options > 0 ? std::min(options, room) : room, list->getContentSize().height));
}

// The first open option of the type is the one in use until the player picks
// another; a type whose options are all locked starts with its first.
void BoundingBoxForm::chooseFirst(int type) {
    const std::vector<BoundingBox*> records = ItemList::getInstance()->getBoundingBoxByType(type);
    auto open = std::find_if(records.begin(), records.end(), [](const BoundingBox* r) { return isOpen(r); });
    const BoundingBox* first = open != records.end() ? *open : records.empty() ? nullptr : records.front();
    // An id of 0 stands for no option; chosen() turns it into null, and callers then leave the
    // part's picture alone.
    _chosen[type - 1] = first ? first->ID : 0;
}

// The chosen options' pictures from the start, so what is shown is what the
// swipes close.
void BoundingBoxForm::applyDefaults() {
    for (int t = kTypeBox; t <= kTypeBow; ++t)
        if (const BoundingBox* record = chosen(t)) changeBoundBox(record);
}

const BoundingBox* BoundingBoxForm::chosen(int type) const {
    const int id = getChosenId(type);
    return id > 0 ? ItemList::getInstance()->getBoundingBoxById(id) : nullptr;
}

std::string BoundingBoxForm::pictureOf(const BoundingBox* record, int entry) {
    // An index outside Icons, an unknown image id and an empty path all end the same way, with an
    // empty string. The warning is kept to one per record, not one per entry, so it names just the
    // first entry found missing.
    const Images* image = nullptr;
    if (record && entry >= 0 && entry < static_cast<int>(record->Icons.size()))
        image = ItemList::getInstance()->getImagesByID(record->Icons[static_cast<size_t>(entry)]);
    if (image && !image->Path.empty()) return image->Path;
    if (record && std::find(_missingLogged.begin(), _missingLogged.end(), record->ID) == _missingLogged.end()) {
        _missingLogged.push_back(record->ID);
        STAGE_LOG_WARN(kTag, "box option %d lacks its picture %d (Icons or Images); the layout's stays", record->ID,
                       entry);
    }
    return {};
}

void BoundingBoxForm::showPicture(Widget* widget, const BoundingBox* record, int entry) {
    auto* image = dynamic_cast<ui::ImageView*>(widget);
    if (!image) return;
    const std::string picture = pictureOf(record, entry);
    if (!picture.empty()) image->loadTexture(picture);
}

// ---------------------------------------------------------------- options

void BoundingBoxForm::showList(int type) {
    for (int t = kTypeBox; t <= kTypeBow; ++t)
        if (_lists[t - 1]) _lists[t - 1]->setVisible(t == type);
}

void BoundingBoxForm::onClickOption(int id) {
    const BoundingBox* record = ItemList::getInstance()->getBoundingBoxById(id);
    if (!record || !typeOk(record->Type)) return;
    SoundManage::getInstance()->playSound(kTouchSound);
    if (isOpen(record)) {
        // The choice is stored before the pictures change, because a part still in its half-way
        // pause reads _chosen when it finishes closing.
        _chosen[record->Type - 1] = record->ID;
        changeBoundBox(record);
        return;
    }
    // A locked option is only offered; a second click after the unlock chooses it.
    popup::offerBoundingBoxUnlock(record, UNLOCK_KIND_BOUNDING);
}

void BoundingBoxForm::changeBoundBox(const BoundingBox* record) {
    if (!record) return;
    switch (record->Type) {
        case kTypeBox:
        case kTypeStrap: {
            std::vector<Widget*>& parts = record->Type == kTypeBox ? _flaps : _straps;
            showPicture(parts[0], record, kMainEntry);
            // Each flap or strap gets the picture that matches its own mark. If two of four flaps
            // are shut when another box is picked, those two take the new closed picture and the
            // others the new open one.
            for (int i = 1; i <= kParts; ++i)
                showPicture(parts[static_cast<size_t>(i)], record,
                            parts[static_cast<size_t>(i)]->getUserInt() ? kClosedEntry : kOpenEntry);
            break;
        }
        case kTypeTape:
            for (Widget* tape : _tapes) showPicture(tape, record, kMainEntry);
            break;
        case kTypeBow: showPicture(_bow, record, kMainEntry); break;
        default: break;
    }
}

void BoundingBoxForm::refresh(Ref*) {
    ItemList* items = ItemList::getInstance();
    // Only the lock marks follow the unlock state here; the option in use does not change. Each
    // tile carries its record id as its tag, which is how it finds its record again.
    for (Widget* option : _options)
        if (Node* lock = ui::Helper::seekNodeByName(option, "Img_Lock"))
            lock->setVisible(!isOpen(items->getBoundingBoxById(option->getTag())));
}

// ---------------------------------------------------------------- the parts

bool BoundingBoxForm::checkFinishPizzaBounding() const {
    // The first entry is skipped because the box body is never marked done. Skipping it needs a
    // non-empty vector, which holds once buildParts has run, as it adds an entry even for a part
    // absent from the layout.
    return std::all_of(_flaps.begin() + 1, _flaps.end(), [](Widget* w) { return w->getUserInt() != 0; });
}

bool BoundingBoxForm::checkFinishBoxBounding() const {
    return std::all_of(_straps.begin() + 1, _straps.end(), [](Widget* w) { return w->getUserInt() != 0; });
}

bool BoundingBoxForm::checkFinishTape() const {
    return std::all_of(_tapes.begin(), _tapes.end(), [](Widget* w) { return w->getUserInt() != 0; });
}

void BoundingBoxForm::onSwipePart(Widget* widget, Widget::TouchEventType type, bool isFlap) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            SoundManage::getInstance()->playSound(kTouchSound);
            // One start point is shared by flaps, straps and tapes, and each new touch overwrites
            // it.
            _touchBegan = widget->getTouchBeganPosition();
            kitchen::cancelGuide(this, kGuideKey);
            break;
        case Widget::TouchEventType::MOVED: kitchen::cancelGuide(this, kGuideKey); break;
        case Widget::TouchEventType::ENDED:
            // The swipe is judged only on release and must be longer than kSwipeLength: exactly 10
            // does not count, 10.5 does. The mark test keeps a part that is already closed from
            // closing again.
            if (widget->getUserInt() == 0 &&
                alongPart(widget->getTag(), _touchBegan, widget->getTouchEndPosition()) > kSwipeLength)
                closePart(widget, isFlap);
            break;
        case Widget::TouchEventType::CANCELED:
            // A touch taken away (by a popup or the system) is no swipe.
            break;
    }
}

void BoundingBoxForm::closePart(Widget* widget, bool isFlap) {
    // The mark is set only after the half-way pause, so until then switching touch off is what
    // prevents a second close of the same part.
    widget->setTouchEnabled(false);
    const int type = isFlap ? kTypeBox : kTypeStrap;
    showPicture(widget, chosen(type), kHalfEntry);
    widget->runAction(Sequence::create(DelayTime::create(kHalfWay), CallFunc::create([this, widget, isFlap, type] {
                                           // The option may have changed meanwhile: the closed look is the chosen one's.
                                           showPicture(widget, chosen(type), kClosedEntry);
                                           widget->setUserInt(1);
                                           SoundManage::getInstance()->playSound(kFoldSound);
                                           const bool done = isFlap ? checkFinishPizzaBounding() : checkFinishBoxBounding();
                                           // Several parts can be in their pause at once, and only
                                           // the one finishing last sees the whole group done.
                                           // Comparing _phase as well, and advancing it straight
                                           // away instead of after the delay, lets each transition
                                           // start once.
                                           if (done && _phase == (isFlap ? kPhaseFlaps : kPhaseStraps)) {
                                               _phase = isFlap ? kPhaseStraps : kPhaseTapes;
                                               delayExecute(this, kPhaseDelay, [this, isFlap] {
                                                   if (isFlap)
                                                       showBoxBounding();
                                                   else
                                                       showTape();
                                               });
                                           } else if (!done) {
                                               // The touch that closed this part cancelled the
                                               // hint, so it is armed again for the parts still
                                               // open.
                                               delayExecute(this, kPhaseDelay, [this] { showGuide(nullptr); });
                                           }
                                       })));
}

void BoundingBoxForm::onRubTape(Widget* tape, Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            SoundManage::getInstance()->playSound(kTouchSound);
            _touchBegan = tape->getTouchBeganPosition();
            kitchen::cancelGuide(this, kGuideKey);
            break;
        case Widget::TouchEventType::MOVED:
            // Tapes react during the movement rather than on release, and any direction counts,
            // since only the straight distance from the start point is measured. The mark is set
            // at once, so further move events of the same touch stop here.
            if (tape->getUserInt() != 0 || tape->getTouchMovePosition().distance(_touchBegan) <= kSwipeLength) break;
            tape->runAction(FadeIn::create(kFadeIn));
            tape->setUserInt(1);
            SoundManage::getInstance()->playSound(kTapeSound);
            // Switching the touch off ends this touch: no release follows.
            tape->setTouchEnabled(false);
            // No phase value follows the tapes. The marks and the disabled touch ensure that a
            // tape completes only once, so the last one starts the bow a single time.
            if (checkFinishTape())
                delayExecute(this, kPhaseDelay, [this] { showBow(); });
            else
                delayExecute(this, kPhaseDelay, [this] { showGuide(nullptr); });
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED: break;
    }
}

void BoundingBoxForm::showBoxBounding() {
    _currentType = kTypeStrap;
    _currentRecords = ItemList::getInstance()->getBoundingBoxByType(kTypeStrap);
    // Chosen afresh rather than kept from set-up, so an option unlocked in the meantime can become
    // the default. No pick is lost, as the strap list has been hidden until now.
    chooseFirst(kTypeStrap);
    if (const BoundingBox* record = chosen(kTypeStrap)) changeBoundBox(record);
    // A copy does the falling while the real lid keeps its layout position, which serves as the
    // landing point. The copy starts one window height above it and is swapped for the real lid on
    // arrival.
    Widget* drop = _lid->clone();
    Node* parent = _lid->getParent();
    drop->setPosition(_lid->getPosition() + Vec2(0, _winSize.height));
    drop->setVisible(true);
    parent->addChild(drop, kLidZOrder);
    drop->runAction(Sequence::create(MoveTo::create(kLidDrop, _lid->getPosition()), CallFunc::create([this, drop] {
                                         drop->setVisible(false);
                                         _lid->setVisible(true);
                                         ButtonAction(_lid);
                                         SoundManage::getInstance()->playSound(kLidSound);
                                         delayExecute(this, kPhaseDelay, [this] {
                                             // The straps appear only after the lid has landed and
                                             // the delay has passed, so they cannot be swiped
                                             // during the fall. Index 0, the knot, is shown along
                                             // with them.
                                             for (Widget* strap : _straps) strap->setVisible(true);
                                             showList(kTypeStrap);
                                             showGuide(nullptr);
                                         });
                                     })));
}

void BoundingBoxForm::showTape() {
    _currentType = kTypeTape;
    _currentRecords = ItemList::getInstance()->getBoundingBoxByType(kTypeTape);
    chooseFirst(kTypeTape);
    if (const BoundingBox* record = chosen(kTypeTape)) changeBoundBox(record);
    // Touch has to be on before the hint fires: onScheduleGuide passes over parts that do not
    // accept touches.
    for (Widget* tape : _tapes) tape->setTouchEnabled(true);
    showList(kTypeTape);
    showGuide(nullptr);
}

void BoundingBoxForm::showBow() {
    _currentType = kTypeBow;
    _currentRecords = ItemList::getInstance()->getBoundingBoxByType(kTypeBow);
    chooseFirst(kTypeBow);
    if (const BoundingBox* record = chosen(kTypeBow)) changeBoundBox(record);
    _bow->setVisible(true);
    _bow->runAction(FadeIn::create(kFadeIn));
    SoundManage::getInstance()->playSound(kBowSound);
    // The bow needs no gesture. Its list remains usable while Next is on offer, so the player can
    // still change the bow before leaving.
    showList(kTypeBow);
    GameScene* scene = GameScene::running();
    NavMenuForm* nav = scene ? scene->getNavForm() : nullptr;
    // Without a running scene or its navigation bar the bow still shows, but no Next is offered.
    if (!nav) return;
    // The continuation reads only Player, never this form, which the change removes.
    nav->showNext([] {
        if (GameScene* day = GameScene::running()) day->showWinForm(nextWindow());
    });
}

// ---------------------------------------------------------------- hint

void BoundingBoxForm::showGuide(Ref*) {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void BoundingBoxForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    // The hint picks its group when it fires, not when it was armed, so it fits the phase reached
    // by then.
    const std::vector<Widget*>* parts = _phase == kPhaseFlaps    ? &_flaps
                                        : _phase == kPhaseStraps ? &_straps
                                                                 : &_tapes;
    const size_t first = _phase == kPhaseTapes ? 0 : 1;
    for (size_t i = first; i < parts->size(); ++i) {
        Widget* w = (*parts)[i];
        // A part in its half-way pause is not marked yet but already refuses touches; the second
        // test keeps the hint from pointing at it.
        if (w->getUserInt() != 0 || !w->isTouchEnabled()) continue;
        const Vec2 p = GTools::getInstance()->toWorldPoint(w);
        Vec2 from = p, to = p;
        if (_phase == kPhaseTapes) {
            const float r = kRubReach;
            // Even tags are hinted from upper left to lower right, odd tags from lower left to
            // upper right. For a tape at (100, 100) with tag 0 and a reach of 30, the hint runs
            // from (70, 130) to (130, 70).
            const bool falling = w->getTag() % 2 == 0;
            from = p + Vec2(-r, falling ? r : -r);
            to = p + Vec2(r, falling ? -r : r);
        } else {
            const float d = kGuideReach;
            // These directions must match alongPart, or the hint would show a swipe that does not
            // close the part. Tag 4 falls under the default and points down.
            switch (w->getTag()) {
                case 1: to = p + Vec2(d, 0); break;
                case 2: to = p + Vec2(0, d); break;
                case 3: to = p - Vec2(d, 0); break;
                default: to = p - Vec2(0, d); break;
            }
        }
        overlay->showSlideGuide(from, to);
        return;
    }
}
