#pragma once
// Adding the herb (window 58), after baking. The baked pizza lies on the
// desk; the herb chosen at the shelves waits in the dish. Each drop of the
// herb on the pizza lays a pinch there (a placed piece that can be moved,
// turned, resized or thrown off the desk) and offers Next, which adds the
// pinches to the order and opens the slicing step. An order without a herb
// offers Next at once.
#include <vector>

#include "Entity/Sound.h"
#include "GUI/Form.h"
#include "Kitchen/PlacedToppings.h"

class DecoRender;
class FoodMaterials;
class ItemWidget;
namespace stage::ui {
class Widget;
}

class AddHerbForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_ADD_HERB;
    static constexpr const char* kLayoutFile = "ui/UI_AddCutMetrial.csb";
    static constexpr int kHerbType = 5;
    static constexpr const char* kHerbName = "Img_Herb";
    static constexpr float kHerbArrives = 0.5f;
    static constexpr float kFirstGuide = 1.0f;
    static constexpr float kDishSlide = 0.2f;
    static constexpr float kReleaseLock = 0.5f;
    static constexpr RES_SOUND_ID kPlaceSound = 50;
    static constexpr const char* kGuideKey = "AddHerbForm::onScheduleGuide";

    AddHerbForm();
    ~AddHerbForm() override;
    static AddHerbForm* createInst() { return stage::createAuto<AddHerbForm>(); }
    bool init() override;

    bool createUI();
    void addMetrial();
    void onTouchDecorationItemCallback(DecorationNode* node, int event);
    // Appends the pinches on the pizza to Player's placed list.
    void addItemsDataToDc();
    void showGuide();
    void onScheduleGuide(float dt);

    // ---- read by tests
    stage::Node* getRoot() const { return _root; }
    DecoRender* getPicture() const { return _picture; }
    ItemWidget* getHerbItem() const { return _herbItem; }
    const FoodMaterials* getHerb() const { return _herb; }
    const PlacedToppings& getPlaced() const { return _placed; }
    stage::ui::Widget* getDesk() const { return _desk; }

private:
    void placeHerb();
    void offerNext();

    std::vector<FoodMaterials*> _chosen;
    stage::Node* _root = nullptr;
    stage::ui::Widget* _dish = nullptr;
    stage::ui::Widget* _desk = nullptr;
    DecoRender* _picture = nullptr;
    const FoodMaterials* _herb = nullptr;
    ItemWidget* _herbItem = nullptr;
    PlacedToppings _placed;
};
