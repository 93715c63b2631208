#pragma once
// The checkout (window 63): the served customer walks up to the counter and
// lays down two or three notes and two or three coins. The player drags
// each piece into its compartment of the register's drawer; when the last
// one is in, the register closes, the order's price is added to the saved
// coins (once) with a coin flight to the bar, and the register prints a
// ticket. Handing the ticket to the customer offers Next, which opens the
// result popup; its confirm shows the hall and finishes the job.
//
// The stages are carried by timers, the pieces' visibility and the
// register's animation. A compartment slot is taken the moment a piece is
// sent to it, so two pieces of one kind stored close together never share
// a slot.
//
// Opened by the day scene with the order in progress (`Player`: the current
// customer with its stars, the chosen ingredients). Bad input never stops
// the order: a customer whose role cannot walk or pay is logged and the
// money is set out all the same; a layout that cannot be read pays at once
// and offers Next.
#include <vector>

#include "Entity/Sound.h"
#include "GUI/Form.h"
#include "stage/ui/Widget.h"

class RepeatSprite;
class RoleArmature;
namespace stage {
class SkeletonAnimation;
}

class CheckOutForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_CHECKOUT;
    static constexpr const char* kLayoutFile = "ui/UI_Checkout.csb";
    static constexpr const char* kRegisterJson = "skeleton/checkout/shouyinji.json";
    static constexpr const char* kRegisterAtlas = "skeleton/checkout/shouyinji.atlas";
    static constexpr const char* kClipIdle = "shouyinji_daiji";
    static constexpr const char* kClipOpen = "shouyinji_open";
    static constexpr const char* kClipClose = "shouyinji_close";
    static constexpr const char* kClipPrint = "shouyinji_dapiao";
    static constexpr const char* kWallTile = "imgs/tile/qiang_01.png";
    static constexpr const char* kFloorTile = "imgs/tile/diban_01.png";
    static constexpr const char* kStarParticle = "particle/effect_wancheng_star.plist";
    static constexpr const char* kGuideKey = "CheckOutForm::onScheduleGuide";

    // Money pieces by kind (the piece's tag): two notes, then the gold and
    // the silver coin. Kind k goes to compartment "Panel_Box_<k + 1>".
    static constexpr int kKinds = 4;
    static constexpr const char* kPiecePictures[kKinds] = {
        "imgs/checkout/ani_kuanjiemian_qian01.png",
        "imgs/checkout/ani_kuanjiemian_qian02.png",
        "imgs/checkout/ani_kuanjiemian_jinbi.png",
        "imgs/checkout/ani_kuanjiemian_yinbi.png",
    };
    static constexpr int kSlots = 3;

    static constexpr float kWalkTime = 5.0f;
    static constexpr float kStartX = -200.0f;
    static constexpr float kRoleScale = 0.55f;
    static constexpr float kMoneyDelay = 0.5f;   // arrival -> money set out
    static constexpr float kPieceAppear = 1.0f;  // set out -> pieces grow, register opens
    static constexpr float kNoteGrow = 0.3f;
    static constexpr float kCoinGrow = 0.5f;
    static constexpr float kStoreTime = 0.3f;
    static constexpr float kGlideHome = 0.2f;
    static constexpr float kCloseSoundDelay = 0.5f;
    static constexpr float kGuideAfterClose = 1.0f;
    static constexpr float kNextDelay = 1.0f;
    // Without a print clip the ticket comes out after this.
    static constexpr float kPrintFallback = 1.0f;
    static constexpr int kCoinFlight = 3;
    static constexpr int kParticleZ = 100;

    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kStoreSound = 73;
    static constexpr RES_SOUND_ID kArriveSound = 500;
    static constexpr RES_SOUND_ID kCloseSound = 501;
    static constexpr RES_SOUND_ID kReceiptSound = 502;

    // Customer actions used here.
    static constexpr int kActionIdle = 0;
    static constexpr int kActionArrive = 6;
    static constexpr int kActionWalk = 12;

    CheckOutForm();
    ~CheckOutForm() override;
    static CheckOutForm* createInst() { return stage::createAuto<CheckOutForm>(); }
    bool init() override;

    bool createUI();
    // The price of the order in progress (see order::priceOf).
    static int getCustomerCoins();
    void playRoleMoveAnimation();
    void onTouchCoinCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void playCloseCheckoutAnimation();
    void onTouchTicketCallback(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    // Opens the result popup, whose confirm shows the hall and posts
    // "ENotify_FinishJob". Reads only the day scene: the bar may run it
    // after this form is gone. A second call while a result popup is open
    // does nothing.
    static void showResult();
    void freshDecorate(stage::Ref* sender);
    void showGuide();
    void onScheduleGuide(float dt);

    // ---- read by tests
    int getPrice() const { return _price; }
    bool isPaid() const { return _bPaid; }
    stage::Node* getRoot() const { return _root; }
    RoleArmature* getCustomer() const { return _customer; }
    stage::SkeletonAnimation* getRegister() const { return _register; }
    stage::ui::Widget* getTicket() const { return _ticket; }
    stage::ui::Widget* getRoleTarget() const { return _roleTarget; }
    const std::vector<stage::ui::Widget*>& getPieces() const { return _pieces; }
    // Compartment of a kind ("Panel_Box_<kind + 1>"), or null.
    stage::ui::Widget* getCompartment(int kind) const;
    RepeatSprite* getWall() const { return _wall; }
    RepeatSprite* getFloor() const { return _floor; }

private:
    void buildCustomer();
    void playRoleAction(int action, bool loop);
    void onArrive();
    void setOutMoney();
    void setOutPieces(stage::Node* tray, int count, int firstKind, int kindCount, float growTime);
    void storePiece(stage::ui::Widget* piece);
    void afterStored(stage::ui::Widget* piece);
    void printTicket();
    void showTicket();
    void payWithoutScreen();
    static void offerResult();
    stage::Node* freeSlotOf(stage::ui::Widget* compartment) const;
    bool allStored() const;

    stage::Node* _root = nullptr;
    stage::ui::Widget* _box = nullptr;
    stage::ui::Widget* _paper = nullptr;
    stage::ui::Widget* _coin = nullptr;
    stage::ui::Widget* _compartments[kKinds] = {};
    stage::Node* _stopPoint = nullptr;
    stage::ui::Widget* _hero = nullptr;
    stage::ui::Widget* _checker = nullptr;
    stage::ui::Widget* _ticket = nullptr;
    stage::ui::Widget* _roleTarget = nullptr;
    stage::Node* _model = nullptr;
    stage::Node* _priceText = nullptr;
    RoleArmature* _customer = nullptr;
    stage::SkeletonAnimation* _register = nullptr;
    RepeatSprite* _wall = nullptr;
    RepeatSprite* _floor = nullptr;
    std::vector<stage::ui::Widget*> _pieces;  // notes first, then coins
    int _price = 0;
    bool _bPaid = false;
    bool _bTicketGiven = false;
};
