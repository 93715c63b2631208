#pragma once
// Sauce, cheese and toppings (window 57), after cutting and before baking.
//
// Phases: 0 the sauce: the brush dipped into the sauce bowl is brushed over
// the dough (the plain dough lies over the sauced picture as an erase mask)
// until little dough is left; 1 the first cheese offered, 2 sprinkled: the
// toppings come into the dish one ingredient after the other and each piece
// dropped on the pizza becomes a placed piece that can be moved, turned,
// resized or thrown off; 3 the final cheese offered (its first touch locks
// the toppings and stores them in the order), 4 sprinkled: Next (baking).
//
// The toppings are the chosen ingredients of shelf types 1 to 4, in the
// order they were fetched; an ingredient whose cut pattern gives no pieces
// is passed over. An order without a sauce skips the sauce.
#include <vector>

#include "Entity/Sound.h"
#include "GUI/Form.h"
#include "Kitchen/MaskBrush.h"
#include "Kitchen/PlacedToppings.h"

class DecoRender;
class FoodMaterials;
class ItemWidget;
namespace stage::ui {
class Widget;
}

class AddCutMetrialForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_ADD_CUT_METRIAL;
    static constexpr const char* kLayoutFile = "ui/UI_AddCutMetrial.csb";
    // A piece in the dish, waiting to be laid on the pizza.
    static constexpr const char* kDishPieceName = "Img_DishPiece";
    static constexpr const char* kCheeseLayer = "imgs/production/ani_pizza_zhishitiao.png";
    static constexpr int kSauceType = 6;
    static constexpr int kMaskZOrder = 4;
    static constexpr int kCheeseZOrder = 5;
    static constexpr int kCheeseItem = 20;
    static constexpr float kSlide = 0.2f;
    static constexpr float kSauceDone = 0.3f;
    static constexpr float kPieceGuide = 1.0f;
    static constexpr float kBowlInset = 35.0f;
    static constexpr float kCheeseInset = 20.0f;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kSprinkleSound = 251;
    static constexpr const char* kGuideKey = "AddCutMetrialForm::onScheduleGuide";
    static constexpr const char* kSoundKey = "AddCutMetrialForm::showSoundRepeat";
    static MaskBrush::Rule rule();
    // Pieces in the dish and the icon they show, by cut pattern (0 pieces: none).
    static int piecesFor(int disposeType);

    AddCutMetrialForm();
    ~AddCutMetrialForm() override;
    static AddCutMetrialForm* createInst() { return stage::createAuto<AddCutMetrialForm>(); }
    bool init() override;

    bool createUI();
    void addSauce();
    void addCheese(int kind);
    void setMetrial();
    void onTouchDecorationItemCallback(DecorationNode* node, int event);
    void addItemsDataToDc();
    void showGuide();
    void onScheduleGuide(float dt);

    // ---- read by tests
    int getPhase() const { return _phase; }
    int getPiecesLeft() const { return _piecesLeft; }
    const FoodMaterials* getCurrent() const { return _current; }
    const std::vector<FoodMaterials*>& getToppings() const { return _toppings; }
    const std::vector<ItemWidget*>& getDishPieces() const { return _dishPieces; }
    ItemWidget* getCheeseItem() const { return _cheeseItem; }
    const PlacedToppings& getPlaced() const { return _placed; }
    MaskBrush& getBrush() { return _brush; }
    DecoRender* getPicture() const { return _picture; }
    stage::Node* getRoot() const { return _root; }
    stage::ui::Widget* getDesk() const { return _desk; }
    stage::ui::Widget* getBrushWidget() const { return _brushWidget; }
    stage::Node* getBowlArea() const { return _bowlArea; }

private:
    void sauceDone();
    void cheeseSprinkled(int kind);
    void placePiece(ItemWidget* piece);
    void nextIngredient();
    void lockToppings();

    std::vector<FoodMaterials*> _chosen;
    std::vector<FoodMaterials*> _toppings;
    size_t _finished = 0;
    const FoodMaterials* _current = nullptr;
    int _phase = 0;
    int _piecesLeft = 0;
    std::vector<ItemWidget*> _dishPieces;
    ItemWidget* _cheeseItem = nullptr;
    int _cheeseKind = 0;
    PlacedToppings _placed;
    MaskBrush _brush;

    stage::Node* _root = nullptr;
    stage::ui::Widget* _desk = nullptr;
    stage::ui::Widget* _dish = nullptr;
    stage::ui::Widget* _tile = nullptr;
    stage::Node* _bowl = nullptr;
    stage::Node* _bowlArea = nullptr;
    stage::ui::Widget* _brushWidget = nullptr;
    stage::Node* _brushSauce = nullptr;
    stage::Node* _cheese = nullptr;
    stage::Node* _dot3 = nullptr;
    DecoRender* _picture = nullptr;
};
