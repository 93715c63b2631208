#pragma once
// Eating in the shop (window 61), after slicing. The four slices of the
// finished pizza stand on dishes along the counter; each one the player
// drags to the customer is eaten at once, with a bite, chewing and the
// role's voices. 1.5 s after the fourth bite the order is scored (once), the
// customer shows whether it is pleased, and the bar's Next leads to the star
// marking popup and from there to the checkout.
//
// The continuation and the popup's close callback hold only the score and
// the role: this form is gone by the time the checkout opens.
#include <vector>

#include "Entity/Sound.h"
#include "GUI/Form.h"

class DecoRender;
class RoleArmature;
namespace stage::ui {
class Widget;
}

class EatPizzaForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_EAT;
    static constexpr const char* kLayoutFile = "ui/UI_EatPizza.csb";
    static constexpr int kSlices = 4;
    static constexpr float kCustomerScale = 0.85f;
    static constexpr float kPictureScale = 0.5f;
    static constexpr float kGlideHome = 0.2f;
    static constexpr float kPickLock = 0.5f;
    static constexpr float kChewDelay = 1.0f;
    static constexpr float kScoreDelay = 1.5f;
    static constexpr float kStarsDelay = 0.2f;
    static constexpr float kCheckoutDelay = 0.5f;
    static constexpr RES_SOUND_ID kPickSound = 50;
    static constexpr RES_SOUND_ID kEatSound = 73;
    static constexpr RES_SOUND_ID kStarsSound = 51;
    static constexpr const char* kGuideKey = "EatPizzaForm::onScheduleGuide";
    static constexpr const char* kScoreKey = "EatPizzaForm::getCustomerScore";
    // A slice's mark (its node's user int).
    static constexpr int kOnCounter = 0;
    static constexpr int kEaten = 1;
    // The customer's actions (its role's RoleAction ids).
    enum : int {
        ACTION_IDLE = 0,
        ACTION_CHEW_A = 1,
        ACTION_CHEW_B = 2,
        ACTION_BITE = 4,
        ACTION_PLEASED = 7,
        ACTION_DISPLEASED = 8
    };

    // The voices of a role (ids 1 to 4; any other role is silent: 0). Two
    // ids in a row mean one of the two, half the time each.
    struct Voices {
        RES_SOUND_ID bite, chewA, chewB, pleased, displeased;
        RES_SOUND_ID tier[3];
    };
    static Voices voicesOf(int roleId);

    EatPizzaForm() : Form(kWindowId) {}
    ~EatPizzaForm() override;
    static EatPizzaForm* createInst() { return stage::createAuto<EatPizzaForm>(); }
    bool init() override;

    void createUI();
    void createPizzaItem();
    void onTouchPizzaToCustomer(stage::Ref* sender, int touchEvent);
    void playRoleEatPizzaAnimation();
    void getCustomerScore();
    void showGuide();
    void onScheduleGuide(float dt);

    // ---- read by tests
    stage::Node* getRoot() const { return _root; }
    stage::Node* getCollision() const { return _collision; }
    RoleArmature* getCustomer() const { return _customer; }
    const std::vector<stage::ui::Widget*>& getSlices() const { return _slices; }
    const std::vector<DecoRender*>& getPictures() const { return _pictures; }
    int eatenCount() const;
    bool isScored() const { return _scored; }

private:
    void eat(stage::ui::Widget* slice);
    // The voice id of a pair (first or first + 1, half the time each); 0 stays 0.
    static RES_SOUND_ID either(RES_SOUND_ID first);
    static void playVoice(RES_SOUND_ID id);

    stage::Node* _root = nullptr;
    stage::Node* _collision = nullptr;
    RoleArmature* _customer = nullptr;
    std::vector<stage::ui::Widget*> _slices;
    std::vector<DecoRender*> _pictures;
    Voices _voices{};
    bool _scored = false;
};
