#pragma once
// Cutting the ingredients (window 56), after fermenting. Every chosen
// ingredient with a cut pattern (1 to 7) comes in the dish in turn; dragged
// onto the board it is cut with the knife or by taps, as its pattern says,
// and its pieces are dragged into the dish. When the last piece of the last
// ingredient lies in the dish Next leads to the sauce and toppings. An
// order with nothing to cut offers Next at once.
//
// Patterns (cuts or taps, pieces): 1 a tap then four cuts (5), 2 one cut
// (2), 3 four cuts (5), 4 three cuts in halves (4), 5 six taps on its
// parts (6), 6 one tap (1), 7 one tap (2).
#include <vector>

#include "Entity/Sound.h"
#include "GUI/Form.h"

class FoodMaterials;
class ItemWidget;
namespace stage::ui {
class ImageView;
class LoadingBar;
class Widget;
}  // namespace stage::ui

class CutMetrialForm : public Form {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_CUT_METRIAL;
    static constexpr const char* kLayoutFile = "ui/UI_CutMetrial.csb";
    static constexpr const char* kCutClip = "animation0";
    // The pieces cut off the ingredient, waiting on the board for the dish.
    static constexpr const char* kPieceName = "Img_CutPiece";
    static constexpr float kSlide = 0.2f;
    static constexpr float kBringIn = 0.5f;
    static constexpr float kCutSoundDelay = 0.8f;
    static constexpr float kTapAgain = 1.0f;
    static constexpr float kPieceShows = 0.1f;
    static constexpr float kBarMove = 1.0f;
    static constexpr float kPieceStack = 20.0f;
    static constexpr float kKnifeInset = 50.0f;
    static constexpr float kHintReach = 100.0f;
    static constexpr int kPieceZOrder = 2;
    static constexpr int kPieceTouchZOrder = 100;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kBarSound = 57;
    static constexpr RES_SOUND_ID kDropSound = 73;
    static constexpr RES_SOUND_ID kChopSound = 962;
    static constexpr const char* kGuideKey = "CutMetrialForm::onScheduleGuide";
    static constexpr const char* kBarKey = "CutMetrialForm::updateLoadingBar";

    // Cuts or taps, pieces and the icons shown in the dish and as a piece.
    struct Pattern {
        int cuts = 0;
        int pieces = 0;
        int dishIcon = 1;
        int pieceIcon = 2;
        bool knife = false;
    };
    static Pattern patternOf(int disposeType);

    CutMetrialForm();
    ~CutMetrialForm() override;
    static CutMetrialForm* createInst() { return stage::createAuto<CutMetrialForm>(); }
    bool init() override;

    bool createNewMetrial();
    void resetNewMetrial();
    void checkCollisionFood();
    void checkCollisionKnife();
    void playCutAnimation();
    void resetLoadingBar();
    void addMetrialTile();
    void showGuide();
    void onScheduleGuide(float dt);

    // ---- read by tests
    stage::Node* getRoot() const { return _root; }
    const std::vector<FoodMaterials*>& getCutFoods() const { return _cutFoods; }
    const FoodMaterials* getCurrentFood() const { return _currentFood; }
    int getBoardState() const { return _boardState; }
    int getCutIndex() const { return _cutIndex; }
    int getCutCount() const { return _cutCount; }
    const std::vector<ItemWidget*>& getCutPieces() const { return _cutPieces; }
    stage::ui::Widget* getIngredient() const { return _metrial; }
    stage::ui::Widget* getKnife() const { return _knife; }
    stage::ui::Widget* getTapArea() const { return _tapArea; }
    stage::Node* getBoard() const;
    stage::Node* getDish() const { return _dish; }

private:
    void onTapped();
    void onCutEnd();
    void finishIngredient();
    void onPieceInDish(ItemWidget* piece);
    void setKnifeAt(float x);
    float cutX(int index) const;
    void offerKnife();
    std::string icon(int index) const;
    int cutSound() const;

    std::vector<FoodMaterials*> _cutFoods;
    size_t _foodIndex = 0;
    const FoodMaterials* _currentFood = nullptr;
    int _disposeType = 0;
    int _cutCount = 0;
    int _cutIndex = 1;
    float _barWidth = 0;
    int _boardState = 0;
    std::vector<ItemWidget*> _cutPieces;

    stage::Node* _root = nullptr;
    stage::ui::Widget* _dish = nullptr;
    stage::ui::Widget* _tile = nullptr;
    stage::Node* _desk = nullptr;
    stage::ui::Widget* _metrial = nullptr;
    stage::ui::LoadingBar* _board = nullptr;
    stage::ui::Widget* _tapArea = nullptr;
    stage::ui::Widget* _knife = nullptr;
    stage::Node* _hand = nullptr;
    stage::ui::LoadingBar* _progress = nullptr;
    stage::Node* _progressPointer = nullptr;
    stage::Node* _dot1 = nullptr;
    stage::Node* _dot2 = nullptr;
    stage::Node* _dot3 = nullptr;
    stage::Vec2 _metrialHome;
    float _halfWidth = 0;
    bool _bCutting = false;
};
