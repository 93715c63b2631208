/*
 * Plays the payment at the counter: the customer walks in, the money is set out, the player sorts
 * it into the box, the register prints a ticket and the ticket is handed over. Timers, actions and
 * touch callbacks lead from one stage to the next, from onArrive to setOutMoney, storePiece,
 * playCloseCheckoutAnimation, showTicket and offerResult. _pieces, _bPaid and _bTicketGiven record
 * how far the order has come, and the idle hint reads the first and the last to choose its target.
 * If the layout cannot be used, payWithoutScreen credits the price and goes directly to the offer
 * of Next.
 */
#include "Kitchen/CheckOutForm.h"

#include <string>

#include "Data/ResourceManager.h"
#include "Data/SaveManage.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "Entity/RoleActionList.h"
#include "GUI/DragDrop.h"
#include "GUI/UIGuideForm.h"
#include "GUI/UIManager.h"
#include "Hall/GameScene.h"
#include "Hall/HallForm.h"
#include "Hall/NavMenuForm.h"
#include "Hall/RepeatSprite.h"
#include "Kitchen/CongratulationStarForm.h"
#include "Kitchen/OrderScore.h"
#include "Kitchen/StepSupport.h"
#include "Kitchen/ToppingDesk.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/anim/SkeletonAnimation.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "checkout";

NotificationCenter* notices() { return NotificationCenter::getInstance(); }
GTools* tools() { return GTools::getInstance(); }
void playSound(RES_SOUND_ID id) { SoundManage::getInstance()->playSound(id); }

// Null while no day scene is running, so callers check the result before use.
NavMenuForm* navBar() {
    GameScene* day = GameScene::running();
    return day ? day->getNavForm() : nullptr;
}

// Whether the role has the action and its skeleton the clip the action names.
bool canPlay(const RoleArmature* customer, int action) {
    // The record has to be found before its clip name can be asked for, and a customer without a
    // role has no record to look up.
    if (!customer->role) return false;
    const RoleAction* rec = RoleActionList::getInstance()->getRoleActionByID(customer->role->ID, action);
    return rec && customer->hasAnimation(rec->ActionName);
}

}  // namespace

CheckOutForm::CheckOutForm() : Form(kWindowId) {
    // The notice may come while there is no wall or floor yet, so freshDecorate checks both before
    // it reads their parents. The callback holds this form, which is why the destructor has to
    // remove it.
    notices()->addObserver(
        this, [this](Ref* o) { freshDecorate(o); }, notify::kRefreshDecoration);
}

CheckOutForm::~CheckOutForm() {
    notices()->removeObserver(this, notify::kRefreshDecoration);
    ResourceManager::getInstance()->delayClearMemory();
}

bool CheckOutForm::init() {
    if (!Form::init()) return false;
    // A failed set-up does not fail init: the form must live on to run the timer that
    // payWithoutScreen starts.
    if (!createUI()) payWithoutScreen();
    return true;
}

// Without a current customer the order is priced with 0 stars. The result is kept in _price, so
// the sum shown and the sum paid are the same number.
int CheckOutForm::getCustomerCoins() {
    Player* player = Player::getInstance();
    const RoleArmature* customer = player->currentRole();
    return order::priceOf(player->selFoods(), customer ? customer->stars : 0);
}

Widget* CheckOutForm::getCompartment(int kind) const {
    // Kinds count from 0 and layout names from 1: kind 2 is "Panel_Box_3". A tag outside the range
    // gives null.
    return kind >= 0 && kind < kKinds ? _compartments[kind] : nullptr;
}

// ---------------------------------------------------------------- set-up

bool CheckOutForm::createUI() {
    _root = kitchen::loadStepLayout(kLayoutFile, kTag);
    if (!_root) return false;
    addChild(_root);
    auto seek = [this](const char* name) { return ui::Helper::seekWidgetByName(_root, name); };
    _box = seek("Panel_Box");
    _paper = _box ? ui::Helper::seekWidgetByName(_box, "Panel_Paper") : nullptr;
    _coin = _box ? ui::Helper::seekWidgetByName(_box, "Panel_Coin") : nullptr;
    for (int k = 0; k < kKinds && _box; ++k)
        _compartments[k] = ui::Helper::seekWidgetByName(_box, "Panel_Box_" + std::to_string(k + 1));
    _stopPoint = ui::Helper::seekNodeByName(_root, "Img_Dot1");
    _hero = seek("Panel_Hero");
    _checker = seek("Img_Checker");
    _ticket = seek("Img_Ticket");
    _roleTarget = seek("Panel_Role_Target");
    _model = ui::Helper::seekNodeByName(_root, "Img_Model");
    _priceText = ui::Helper::seekNodeByName(_root, "Text_Price");
    // The picture _model and _priceText are optional and are checked at each use. The nodes listed
    // here are required, and later stages rely on them mostly without a check.
    bool complete = _box && _paper && _coin && _stopPoint && _hero && _checker && _ticket && _roleTarget;
    for (Widget* c : _compartments) complete = complete && c;
    if (!complete) {
        STAGE_LOG_ERROR(kTag,
                        "%s lacks Panel_Box (with Panel_Paper, Panel_Coin, Panel_Box_1 to 4), Img_Dot1, Panel_Hero, "
                        "Img_Checker, Img_Ticket or Panel_Role_Target; the order is paid without the counter",
                        kLayoutFile);
        // No tile, register or customer has been made yet, so taking out _root is all the node
        // tree needs.
        removeChild(_root);
        _root = nullptr;
        return false;
    }

    // The counter stands in the middle of any window; what lies on it moves
    // with it, and up by what the wider desk grows.
    const float width = _winSize.width;
    Node* desk = ui::Helper::seekNodeByName(_root, "Img_Desk");
    float raise = 0;
    if (desk && desk->getContentSize().width > 0) {
        // A desk 960 wide and 200 high in a window 1200 wide is scaled by 1.25, which gives a
        // raise of 200 * 0.25 = 50. The width test above keeps a desk without a size from causing
        // a division by zero.
        const float scale = width / desk->getContentSize().width;
        raise = desk->getContentSize().height * (scale - 1);
        desk->setScale(scale);
        desk->setPositionX(width * 0.5f);
    }
    // In the same window of 1200 the shift is (1200 - 960) / 2 = 120. The ticket then moves by 120
    // and 50, while the stop point and the customer's panel move by 120 sideways only, as they do
    // not rest on the desk.
    const float shift = (width - 960.0f) * 0.5f;
    for (Node* n : {static_cast<Node*>(_box), _stopPoint, static_cast<Node*>(_hero), static_cast<Node*>(_checker),
                    static_cast<Node*>(_ticket), static_cast<Node*>(_roleTarget), _model, _priceText}) {
        if (n) n->setPosition(n->getPosition() + Vec2(shift, n == _stopPoint || n == _hero ? 0 : raise));
    }

    if (Widget* wallPanel = seek("Panel_Wall")) {
        if ((_wall = RepeatSprite::create(kWallTile, REPEAT_DIRECTION_BOTH))) {
            // As wide as the window but only as high as the panel; with the anchor at zero the
            // tiles start at the panel's lower left corner.
            _wall->setSize(Size(width, wallPanel->getContentSize().height));
            _wall->setAnchorPoint(Vec2::ZERO);
            wallPanel->addChild(_wall);
        }
    }
    if (Widget* floorPanel = seek("Panel_Floor")) {
        if ((_floor = RepeatSprite::create(kFloorTile, REPEAT_DIRECTION_BOTH))) {
            _floor->setSize(Size(width, floorPanel->getContentSize().height));
            _floor->setAnchorPoint(Vec2::ZERO);
            floorPanel->addChild(_floor);
        }
    }

    // setOutMoney shows the two trays later, and a compartment appears once a piece of its kind is
    // touched.
    hideWidgetItem(_box);

    // The holder's own picture stays invisible; the register is its child.
    _checker->setCascadeOpacityEnabled(false);
    // With cascading off, the opacity of 0 stays on the holder and does not reach the register.
    _checker->setOpacity(0);
    _register = SkeletonAnimation::createWithJsonFile(kRegisterJson, kRegisterAtlas, 1.0f);
    // The register may be missing; the order then goes on and printTicket uses a timer instead of
    // the clips.
    if (_register) {
        _register->setAnimation(0, kClipIdle, true);
        const Size s = _checker->getContentSize();
        _register->setPosition(
            Vec2(s.width * 0.5f * _checker->getScaleX(), s.height * 0.5f * _checker->getScaleY()));
        _checker->addChild(_register, -1);
    }

    _ticket->setLocalZOrder(2);
    _ticket->setVisible(false);
    _ticket->setTouchEnabled(false);
    // The home is set after the shift above, so that a ticket let go elsewhere glides back to its
    // place in this window and not to the layout's place.
    DragDrop::setHome(_ticket);
    _ticket->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onTouchTicketCallback(s, t); });

    buildCustomer();

    // Fixed once here; paying later adds this value and does not work out the price again.
    _price = getCustomerCoins();
    if (_model) _model->setVisible(false);
    if (auto* text = dynamic_cast<ui::Text*>(_priceText)) text->setString(std::to_string(_price));
    if (_priceText) _priceText->setVisible(false);

    freshDecorate(nullptr);
    return true;
}

void CheckOutForm::buildCustomer() {
    RoleArmature* served = Player::getInstance()->currentRole();
    // The counter gets an armature of its own for the served role; the current one is only read.
    _customer = served ? RoleArmature::create(served->role, 1.0f) : nullptr;
    if (!_customer) {
        STAGE_LOG_WARN(kTag, "no customer to serve at the counter; the money is set out all the same");
        // Waits as long as the walk would take, then joins the same path as a customer who has
        // arrived.
        delayExecute(this, kWalkTime, [this] { onArrive(); });
        return;
    }
    _customer->touchable = false;
    _customer->setPosition(Vec2(kStartX, _stopPoint->getPositionY()));
    // Mirrored for the walk in; onArrive negates the sign, so the figure turns round at the
    // counter.
    _customer->setScaleX(-kRoleScale);
    _customer->setScaleY(kRoleScale);
    _hero->addChild(_customer);
    if (!canPlay(_customer, kActionWalk) || !canPlay(_customer, kActionArrive) || !canPlay(_customer, kActionIdle))
        STAGE_LOG_WARN(kTag, "role %d has no walk, pay or idle animation (actions 12, 6, 0); it comes up without them",
                       _customer->role ? _customer->role->ID : 0);
    // Idle is started before the walk, so a role without a walk clip is at least in its idle pose
    // while it moves.
    playRoleAction(kActionIdle, true);
    playRoleMoveAnimation();
}

void CheckOutForm::playRoleAction(int action, bool loop) {
    // What the role cannot play was logged once when it came in.
    if (_customer && canPlay(_customer, action)) _customer->playAnimationById(action, loop);
}

void CheckOutForm::playRoleMoveAnimation() {
    if (!_customer) return;
    playRoleAction(kActionWalk, true);
    // Arrival hangs on the move and not on a clip, so a role without animations still reaches
    // onArrive.
    _customer->runAction(Sequence::create(MoveTo::create(kWalkTime, _stopPoint->getPosition()),
                                          CallFunc::create([this] { onArrive(); })));
}

// Reached at the end of the walk or, with no customer, from the timer in buildCustomer; the money
// follows in both cases.
void CheckOutForm::onArrive() {
    if (_customer) {
        _customer->setScaleX(-_customer->getScaleX());
        playRoleAction(kActionArrive, false);
    }
    playSound(kArriveSound);
    delayExecute(this, kMoneyDelay, [this] { setOutMoney(); });
}

// ---------------------------------------------------------------- the money

void CheckOutForm::setOutMoney() {
    // Everything in the trays is hidden first, then the trays themselves are shown; setOutPieces
    // makes visible just the dots it uses.
    hideWidgetItem(_paper);
    hideWidgetItem(_coin);
    _paper->setVisible(true);
    _coin->setVisible(true);
    const int notes = tools()->random(1, 2) + 1;
    setOutPieces(_paper, notes, 0, 2, kNoteGrow);
    const int coins = tools()->random(1, 2) + 1;
    // Notes start at kind 0 and coins at kind 2, so the two trays draw on different pictures and
    // compartments.
    setOutPieces(_coin, coins, 2, 2, kCoinGrow);
    // The same delay as in setOutPieces, so the price appears and the hint is armed as the pieces
    // begin to grow.
    delayExecute(this, kPieceAppear, [this] {
        // The drawer opens when the idle clip ends its pass.
        if (_register) _register->addAnimation(0, kClipOpen, false);
        if (_model) _model->setVisible(true);
        if (_priceText) _priceText->setVisible(true);
        showGuide();
    });
}

void CheckOutForm::setOutPieces(Node* tray, int count, int firstKind, int kindCount, float growTime) {
    for (int k = 1; k <= count; ++k) {
        auto* piece = dynamic_cast<ui::ImageView*>(ui::Helper::seekWidgetByName(tray, "Img_Dot" + std::to_string(k)));
        if (!piece) {
            STAGE_LOG_WARN(kTag, "%s: %s has no image Img_Dot%d; one piece fewer", kLayoutFile, tray->getName().c_str(),
                           k);
            // A dot that is not found never enters _pieces, so allStored does not wait for it.
            continue;
        }
        const int kind = tools()->random(firstKind, kindCount);
        piece->setVisible(true);
        DragDrop::setHome(piece);
        // The tag carries the kind from here on; touch, storing and the hint find the compartment
        // by it. A piece of kind 1 shows kPiecePictures[1] and belongs in "Panel_Box_2".
        piece->setTag(kind);
        piece->loadTexture(kPiecePictures[kind]);
        piece->setScale(0);
        piece->runAction(Sequence::create(DelayTime::create(kPieceAppear), ScaleTo::create(growTime, 1.0f)));
        piece->setTouchEnabled(true);
        piece->addTouchEventListener([this](Ref* s, Widget::TouchEventType t) { onTouchCoinCallback(s, t); });
        _pieces.push_back(piece);
    }
}

void CheckOutForm::onTouchCoinCallback(Ref* sender, Widget::TouchEventType type) {
    auto* piece = dynamic_cast<Widget*>(sender);
    Widget* compartment = piece ? getCompartment(piece->getTag()) : nullptr;
    // A tag without a compartment ends the touch here, before anything is dragged or stored.
    if (!compartment) return;
    compartment->setVisible(true);
    kitchen::dragPiece(
        this, piece, static_cast<int>(type), kGuideKey, kTouchSound,
        [this, piece, compartment] {
            // storePiece turns the piece's touch off, so this test keeps a piece from being stored
            // twice.
            if (piece->isTouchEnabled() && DragDrop::hits(piece, compartment, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT))
                storePiece(piece);
        },
        [this] { showGuide(); });
}

// Slots are taken in number order. If slot 1 is filled and slot 2 is promised, the next piece gets
// slot 3; null means that none is left.
Node* CheckOutForm::freeSlotOf(Widget* compartment) const {
    for (int i = 1; i <= kSlots; ++i) {
        Node* slot = ui::Helper::seekNodeByName(compartment, "Img_Dot" + std::to_string(i));
        // A slot is free while hidden and not yet promised to a piece on its way.
        if (slot && !slot->isVisible() && slot->getUserInt() == 0) return slot;
    }
    return nullptr;
}

void CheckOutForm::storePiece(Widget* piece) {
    playSound(kStoreSound);
    piece->setTouchEnabled(false);
    // A piece may be dropped while it is still growing; its old scaling must not run against the
    // flight started below.
    piece->stopAllActions();
    Widget* compartment = getCompartment(piece->getTag());
    Node* slot = freeSlotOf(compartment);
    if (!slot) {
        STAGE_LOG_WARN(kTag, "compartment %d has no free slot; the piece is put away unseen", piece->getTag() + 1);
        // The piece still goes through afterStored, so a full compartment cannot keep the order
        // from closing.
        afterStored(piece);
        return;
    }
    // Taken now, not when the flight lands: a second piece of the kind
    // stored during the flight goes to the next slot.
    slot->setUserInt(1);
    Node* parent = piece->getParent();
    // Slot and piece have different parents, and MoveTo works in the piece's parent, so the goal
    // is converted by way of world space.
    const Vec2 target = parent->convertToNodeSpace(tools()->toWorldPoint(slot));
    // The reference keeps the slot alive until the flight has ended and its callback has run.
    RefPtr<Node> held(slot);
    // Turning, scaling and moving run together, so the piece lands with the slot's angle and size.
    // The callback then shows the slot's own picture and hides the piece, which makes the change
    // hard to see.
    piece->runAction(Sequence::create(Spawn::create(RotateTo::create(kStoreTime, slot->getRotation()),
                                                    ScaleTo::create(kStoreTime, slot->getScaleX()),
                                                    MoveTo::create(kStoreTime, target)),
                                      CallFunc::create([this, piece, held] {
                                          held->setVisible(true);
                                          afterStored(piece);
                                      })));
}

void CheckOutForm::afterStored(Widget* piece) {
    // The piece is hidden before allStored is asked, because a visible piece counts as not yet
    // stored.
    piece->setVisible(false);
    addParticleOnNode(kStarParticle, this, convertToNodeSpace(tools()->toWorldPoint(piece)), kParticleZ);
    if (allStored())
        playCloseCheckoutAnimation();
    else
        showGuide();
}

// A piece in flight is still visible, so the register closes after the last landing and not at the
// last drop.
bool CheckOutForm::allStored() const {
    for (Widget* p : _pieces)
        if (p->isVisible()) return false;
    return true;
}

// ---------------------------------------------------------------- paying

void CheckOutForm::playCloseCheckoutAnimation() {
    // The flag is set before the coins are added, so a second call neither pays nor prints again.
    if (_bPaid) return;
    _bPaid = true;
    if (_box) _box->setVisible(false);
    SaveManage::getInstance()->addIntSave(SAVE_ID_INT_COIN, _price, 0);
    // The coins are already in the save at this point; without a bar only their flight is left
    // out.
    if (NavMenuForm* nav = navBar()) nav->playAddCoinAnimation(tools()->toWorldPoint(_checker), kCoinFlight);
    playSound(kCloseSound);
    delayExecute(this, kCloseSoundDelay, [] { playSound(kReceiptSound); });
    printTicket();
    delayExecute(this, kGuideAfterClose, [this] { showGuide(); });
}

void CheckOutForm::printTicket() {
    // Both clips are needed, because the ticket is shown from the end of the second one. If either
    // is missing, a timer calls showTicket instead.
    if (!_register || !_register->hasAnimation(kClipClose) || !_register->hasAnimation(kClipPrint)) {
        STAGE_LOG_WARN(kTag, "%s has no %s or %s clip; the ticket comes out without them", kRegisterJson, kClipClose,
                       kClipPrint);
        delayExecute(this, kPrintFallback, [this] { showTicket(); });
        return;
    }
    // The closing clip replaces whatever is on track 0, and the printing clip is queued behind it.
    // The listener belongs to the queued entry alone, so the end of the closing clip does not
    // bring out the ticket.
    _register->setAnimation(0, kClipClose, false);
    SkeletonTrackEntry* print = _register->addAnimation(0, kClipPrint, false);
    _register->setTrackCompleteListener(print, [this](SkeletonTrackEntry*) {
        showTicket();
        _register->setAnimation(0, kClipIdle, true);
    });
}

void CheckOutForm::showTicket() {
    // Once the ticket has been given, a further call must not bring it back.
    if (_bTicketGiven || !_ticket) return;
    _ticket->setVisible(true);
    _ticket->setTouchEnabled(true);
}

void CheckOutForm::onTouchTicketCallback(Ref*, Widget::TouchEventType type) {
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            playSound(kTouchSound);
            kitchen::cancelGuide(this, kGuideKey);
            break;
        case Widget::TouchEventType::MOVED:
            if (Node* parent = _ticket->getParent())
                _ticket->setPosition(parent->convertToNodeSpace(_ticket->getTouchMovePosition()));
            // The ticket is handed over during the drag, as soon as the boxes overlap, without
            // waiting for a release. The flag keeps later moves of the same drag from starting a
            // second timer for the result.
            if (!_bTicketGiven && DragDrop::hits(_ticket, _roleTarget, DragDrop::Hit::BOXES_OVERLAP)) {
                _bTicketGiven = true;
                _ticket->setTouchEnabled(false);
                _ticket->setVisible(false);
                addParticleOnNode(kStarParticle, this, convertToNodeSpace(tools()->toWorldPoint(_roleTarget)),
                                  kParticleZ);
                delayExecute(this, kNextDelay, [] { offerResult(); });
            }
            break;
        default:
            // The release after a handover ends up here too. The ticket is hidden by then, and the
            // hint armed here shows nothing because onScheduleGuide stops at _bTicketGiven.
            restoreWidgetPosition(_ticket, kGlideHome);
            showGuide();
            break;
    }
}

void CheckOutForm::offerResult() {
    // The bar keeps the continuation: it must not reach this form.
    if (NavMenuForm* nav = navBar()) nav->showNext([] { showResult(); });
}

void CheckOutForm::showResult() {
    if (NavMenuForm* nav = navBar()) nav->hideNext();
    // With a result already open, a second press of Next ends here and does not stack another
    // popup.
    if (UIManager::getInstance()->findForm(WINDOW_ID_RESULT)) return;
    CongratulationStarForm* result = CongratulationStarForm::create();
    if (!result) {
        STAGE_LOG_ERROR(kTag, "no result popup; the order ends at once");
        // Without the popup nobody can close it, so the two steps of its close callback are done
        // at once and in the same order.
        if (GameScene* day = GameScene::running()) day->showWinForm(WINDOW_ID_HALL);
        notices()->postNotification(notify::kFinishJob);
        return;
    }
    // The callback captures nothing, so it does not depend on this form still being there when the
    // popup closes.
    result->setCloseCallback([] {
        if (GameScene* day = GameScene::running()) day->showWinForm(WINDOW_ID_HALL);
        notices()->postNotification(notify::kFinishJob);
    });
    result->show();
}

void CheckOutForm::payWithoutScreen() {
    _price = getCustomerCoins();
    // Marks the order as paid, so the normal closing path could not add the price a second time.
    _bPaid = true;
    SaveManage::getInstance()->addIntSave(SAVE_ID_INT_COIN, _price, 0);
    // No coins fly to the bar on this path, so the new total is announced by a notice.
    notices()->postNotification(notify::kRefreshCoin);
    // After the day scene has set the bar up for this window.
    delayExecute(this, kNextDelay, [] { offerResult(); });
}

// ---------------------------------------------------------------- decoration

void CheckOutForm::freshDecorate(Ref*) {
    // Runs once during set-up and again at each decoration notice. Each surface is handed over
    // with its panel, or with null if its tiles were not made.
    SaveManage* save = SaveManage::getInstance();
    HallForm::applyDecoration(_wall, HallForm::wallIdFor(save->getIntSave(SAVE_ID_INT_DECORATE_WALL_ID, 0)),
                              HallForm::kDefaultWallId, _wall ? _wall->getParent() : nullptr);
    HallForm::applyDecoration(_floor, HallForm::floorIdFor(save->getIntSave(SAVE_ID_INT_DECORATE_FLOOR_ID, 0)),
                              HallForm::kDefaultFloorId, _floor ? _floor->getParent() : nullptr);
}

// ---------------------------------------------------------------- idle hint

void CheckOutForm::showGuide() {
    // Arms the hint after each stage that waits for the player; the target is not fixed until the
    // hint fires.
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void CheckOutForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    // Money comes before the ticket: the first piece still visible is shown the way to its own
    // compartment, and one hint is enough.
    for (Widget* piece : _pieces) {
        if (!piece->isVisible()) continue;
        Widget* compartment = getCompartment(piece->getTag());
        const Size half = compartment->getContentSize() * 0.5f;
        overlay->showSlideGuide(tools()->toWorldPoint(piece),
                                tools()->toWorldPoint(compartment) + Vec2(half.width, half.height));
        return;
    }
    if (_bTicketGiven) return;
    if (!_ticket->isVisible()) {
        // Arming again makes the hint ask anew until the ticket is out.
        showGuide();  // still printing
        return;
    }
    overlay->showSlideGuide(tools()->toWorldPoint(_ticket), tools()->toWorldPoint(_roleTarget));
}
