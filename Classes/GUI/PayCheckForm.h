#pragma once
// The parents' gate (window 7): a one-digit sum or difference and five
// number tiles. Dragging the right tile into the answer slot shows the right
// mark, locks the tiles and, 1 s later, runs the opener's callback with the
// gate and closes it. A wrong tile shows the wrong mark and the player may
// try again; "Btn_Close" closes the gate at any time without the callback.
//
//   if (PayCheckForm* gate = PayCheckForm::create([](stage::Ref*) { ... share ... })) gate->show();
//
// Every answer is a single digit (sums 1 to 9, differences 0 to 8); the five
// tiles hold distinct digits, the answer among them. Tiles are the widget
// children of "ListView_A", placed by their bottom-left corner; each keeps
// its digit in its tag and its laid-out position as its home point. The
// back key does nothing here.
#include <functional>
#include <vector>

#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ImageView;
class ListView;
class Text;
}  // namespace stage::ui

class PayCheckForm : public LayoutForm {
public:
    using Callback = std::function<void(stage::Ref* gate)>;

    static constexpr const char* kLayoutFile = "ui/UI_PayCheck.csb";
    static constexpr const char* kWrongFlag = "imgs/shop/ui_flag_0.png";
    static constexpr const char* kRightFlag = "imgs/shop/ui_flag_1.png";
    static constexpr const char* kChineseFont = "fonts/fzsejw.ttf";
    static constexpr const char* kDefaultFont = "fonts/ARLRDBD.TTF";
    static constexpr int kTitleMessageId = 19;
    static constexpr int kTipMessageId = 20;
    static constexpr int kTileCount = 5;
    static constexpr int kFlagOpacity = 180;
    static constexpr float kReturnSeconds = 0.2f;
    static constexpr float kTileLock = 0.5f;
    static constexpr float kSolvedDelay = 1.0f;
    static constexpr int kDragZOrder = 2;

    enum Operation : int { OPERATION_ADD = 0, OPERATION_SUBTRACT = 1 };

    // The gate with its question drawn, autoreleased; null when the form's
    // initialisation fails. The callback may be empty.
    static PayCheckForm* create(Callback callback);

    PayCheckForm();
    ~PayCheckForm() override;

    // Hands the gate to the day scene at z 10.
    void show();
    // Closes with the popup animation of "Panel_Content" (once).
    void closeForm(stage::Ref* sender) override;

    // Draws a new question and fills the tiles (randomAnswer).
    void randomNums();
    // The answer and four other distinct digits, shuffled, onto the tiles.
    void randomAnswer();
    // The tile's centre lies in the answer slot "Panel_Num".
    bool checkCollisionWithAnswer(stage::ui::Widget* tile);
    // Judges the digit in the slot.
    void checkAnswer();

    // ---- read by tests
    int getFirstNumber() const { return _first; }
    int getSecondNumber() const { return _second; }
    int getAnswer() const { return _answer; }
    int getOperation() const { return _operation; }
    bool isSolved() const { return _bSolved; }
    bool isClosing() const { return _bClosing; }
    // The digits on the tiles, in tile order.
    const std::vector<int>& getTileDigits() const { return _digits; }
    const std::vector<stage::ui::Widget*>& getTiles() const { return _tiles; }
    // The tile showing digit, or null.
    stage::ui::Widget* tileWithDigit(int digit) const;

private:
    void createUI();
    void onTileTouch(stage::ui::Widget* tile, stage::ui::Widget::TouchEventType type);
    // Moves the tile so that its centre lies under the world point.
    void followFinger(stage::ui::Widget* tile, const stage::Vec2& world);
    void sendHome(stage::ui::Widget* tile);

    Callback _callback;
    bool _bSolved = false;
    bool _bClosing = false;
    int _first = 0;
    int _second = 0;
    int _answer = 0;
    int _operation = OPERATION_ADD;
    std::vector<int> _digits;

    stage::ui::Text* _num1 = nullptr;
    stage::ui::Text* _num2 = nullptr;
    stage::ui::Text* _num3 = nullptr;  // the slot's digit; its tag holds it
    stage::ui::Text* _sign = nullptr;
    stage::ui::ListView* _list = nullptr;
    stage::ui::ImageView* _flag = nullptr;
    stage::ui::Widget* _slot = nullptr;
    stage::Size _flagSize;  // the mark's size in the layout (placeholder size)
    std::vector<stage::ui::Widget*> _tiles;
};
