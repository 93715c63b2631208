#pragma once
// Fetch the ingredients (window 46), the first making step.
//
// The shelf shows one ingredient class at a time (Type 1 to 6, the types
// the recipe does not use skipped, 6 always last). The player takes as many
// of the shown type as the recipe needs, right or wrong; each take flies
// into the basket with a tick or a cross and is appended to Player's chosen
// ingredients. Then the basket is carried off and the next type comes. After
// the last sauce take the navigation bar's Next leads to window 47.
//
// Locked ingredients (level below UnlockLv) only open the unlock-level
// popup; an ingredient with a price must be bought before each take (its
// unlock flag is cleared by the take and set again by the purchase).
//
// The order icon shows a random missing ingredient, changing every 3 s while
// two or more are missing and at once when the shown one is taken.
//
// Data the step cannot use is logged once and never leaves it stuck: no
// customer or recipe builds nothing (the back key still leaves), a recipe
// without a sauce ends the step at the sauce shelf, formula ids without a row
// are skipped.
#include <string>
#include <vector>

#include "GUI/Form.h"

class FoodMaterials;
class Model;

namespace stage::ui {
class ImageView;
class ListView;
class Widget;
}  // namespace stage::ui

class GetMetrialForm : public Form {
public:
    static constexpr const char* kLayoutFile = "ui/UI_GetMetrial.csb";
    static constexpr const char* kTickPicture = "imgs/selection/ui_xuanshicai_duigou.png";
    static constexpr const char* kCrossPicture = "imgs/selection/ui_xuanshicai_chacha.png";
    static constexpr const char* kGuideKey = "GetMetrialForm::onScheduleGuide";
    static constexpr const char* kTargetKey = "GetMetrialForm::showTarget";
    static constexpr int kLastType = 6;
    static constexpr int kItemsPerRow = 3;
    static constexpr float kTargetInterval = 3.0f;
    static constexpr float kTapLock = 0.5f;
    static constexpr float kIconBack = 0.5f;
    static constexpr float kNextShelfDelay = 1.0f;
    static constexpr float kBasketAway = 0.5f;
    static constexpr float kBasketHome = 0.2f;
    static constexpr float kShelfUnlockDelay = 0.3f;
    static constexpr float kFlySpeed = 1500.0f;
    static constexpr float kTakenScale = 0.6f;
    static constexpr float kSauceIconScale = 1.2f;
    static constexpr float kIconScale = 0.8f;
    static constexpr int kTakeSound = 50;
    static constexpr int kPopupSound = 51;
    static constexpr int kInBasketSound = 200;
    static constexpr int kRightSound = 201;
    static constexpr int kWrongSound = 202;
    static constexpr int kMsgTooFewCoins = 3;
    // A herb's second icon is the pinch of leaves it lays on the pizza; its
    // jar for the shelf is the sixth, when the list has one.
    static constexpr int kHerbShelfIcon = 5;

    GetMetrialForm();
    ~GetMetrialForm() override;
    static GetMetrialForm* createInst();
    bool init() override;

    bool createUI();
    void initData();
    void resetData();
    void createItems();
    void refreshItems(stage::Ref* sender = nullptr);
    void showTarget(float dt = 0);
    void onClickedItem(stage::ui::Widget* icon);
    void playItemEnter(stage::ui::ImageView* copy);
    void comeWithNewType();
    void showGuide();
    void onScheduleGuide(float dt);

    // ---- state (tests, screenshots)
    int getCurrentType() const { return _currentType; }
    const Model* getRecipe() const { return _recipe; }
    const std::vector<FoodMaterials*>& getRecipeMaterials() const { return _recipeMaterials; }
    const std::vector<FoodMaterials*>& getShelfMaterials() const { return _shelfMaterials; }
    const std::vector<FoodMaterials*>& getNeededMaterials() const { return _neededMaterials; }
    const std::vector<FoodMaterials*>& getMissingMaterials() const { return _missingMaterials; }
    const FoodMaterials* getTargetMaterial() const { return _targetMaterial; }
    const std::vector<stage::ui::Widget*>& getShelfItems() const { return _shelfItems; }
    // The "Img_Icon" of a shelf item.
    static stage::ui::Widget* iconOf(stage::ui::Widget* shelfItem);
    // Which of an ingredient's icons the shelf shows: the first; the second
    // for sauces; the herb's jar for herbs (the second when it has none).
    static int shelfIconIndex(const FoodMaterials* material);
    stage::Node* getRoot() const { return _root; }
    stage::ui::ImageView* getOrderIcon() const { return _orderIcon; }
    stage::ui::ImageView* getFlag() const { return _flag; }
    stage::ui::Widget* getBasket() const { return _basket; }
    stage::ui::Widget* getBasketItems() const { return _basketItems; }
    bool isFinished() const { return _bFinished; }

private:
    // The chosen ingredients of the current type.
    int pickedOfCurrentType() const;
    void setShelfTouch(bool on);
    void buy(FoodMaterials* material);
    void finishStep();
    void scheduleTarget();
    static std::string pictureOf(const FoodMaterials* material, int index);

    stage::Node* _root = nullptr;
    stage::ui::ListView* _shelf = nullptr;
    stage::ui::Widget* _rowModel = nullptr;
    stage::ui::Widget* _itemModel = nullptr;
    stage::ui::Widget* _basket = nullptr;
    stage::ui::Widget* _basketItems = nullptr;
    stage::ui::Widget* _dot = nullptr;
    stage::ui::ImageView* _orderIcon = nullptr;
    stage::ui::ImageView* _flag = nullptr;
    stage::ui::Widget* _cookList = nullptr;

    const Model* _recipe = nullptr;
    std::vector<FoodMaterials*> _recipeMaterials;  // registry records, not owned
    int _currentType = 1;
    std::vector<FoodMaterials*> _shelfMaterials;
    std::vector<FoodMaterials*> _neededMaterials;
    std::vector<FoodMaterials*> _missingMaterials;
    FoodMaterials* _targetMaterial = nullptr;
    std::vector<stage::ui::Widget*> _shelfItems;
    bool _bFinished = false;
};
