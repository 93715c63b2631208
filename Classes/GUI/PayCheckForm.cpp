/*
 * Asks a small sum or difference and judges the number tile that is dragged into the answer slot.
 * createUI finds the widgets, wires the touches and then has randomNums draw the question, which
 * passes on to randomAnswer to give each tile its digit as tag and text. A drag that reaches the
 * slot copies the tile's tag to the slot's text widget, and checkAnswer compares that tag with the
 * answer. Tile touches are ignored once the question is solved or the form is closing.
 */
#include "GUI/PayCheckForm.h"

#include <algorithm>

#include "Entity/MessageList.h"
#include "GUI/PopupSupport.h"
#include "Platform/MavSDK.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/ListView.h"
#include "stage/ui/Text.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "pay-check";
constexpr const char* kContent = "Panel_Content";
constexpr const char* kRemoveKey = "PayCheckForm::remove";

// An unknown id gives an empty string, so the title or tip stays blank and the form still opens.
std::string messageText(int id) {
    const Message* message = MessageList::getInstance()->getMessageByID(id);
    if (!message) STAGE_LOG_WARN(kTag, "message %d has no text", id);
    return message ? message->Name : std::string();
}

// The centre of a widget in its parent's space.
Vec2 centreInParent(const Widget* w) {
    // The content size is unscaled, hence the scale factors. A tile at (100, 50) with anchor (0,
    // 0), size 80x60 and scale 1 has its centre at (140, 80).
    const Size s = w->getContentSize();
    const Vec2 a = w->getAnchorPoint();
    return w->getPosition() + Vec2((0.5f - a.x) * s.width * w->getScaleX(), (0.5f - a.y) * s.height * w->getScaleY());
}

}  // namespace

PayCheckForm* PayCheckForm::create(Callback callback) {
    PayCheckForm* gate = createAuto<PayCheckForm>();
    if (!gate) return nullptr;
    gate->_callback = std::move(callback);
    gate->createUI();
    MavSDK::hideBannerAD();
    return gate;
}

PayCheckForm::PayCheckForm() : LayoutForm(WINDOW_ID_PAY_CHECK, kLayoutFile, kTag) { MavSDK::hideBannerAD(); }

PayCheckForm::~PayCheckForm() = default;

void PayCheckForm::show() { popup::showOnScene(this, kTag); }

// ---------------------------------------------------------------- building

void PayCheckForm::createUI() {
    GTools* tools = GTools::getInstance();
    _root = popup::attachLayout(this, kRemoveKey);
    if (!_root) {
        // Nothing to answer: leave as soon as the gate is shown, unanswered.
        _bClosing = true;
        // The numbers are drawn even without a layout, so the getters hold a valid question; with
        // no tiles, randomAnswer only fills the digit list.
        randomNums();
        return;
    }

    if (Widget* content = getChildWidgetByName(_root, kContent))
        tools->autoLayoutNode(content, {LayoutCode::CENTER_X});
    else
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"", kLayoutFile, kContent);
    tools->layoutScale(getChildWidgetByName(_root, "Img_Bg"));

    _num1 = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Num1"));
    _num2 = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Num2"));
    _num3 = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Num3"));
    _sign = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Tag1"));
    _list = dynamic_cast<ui::ListView*>(getChildWidgetByName(_root, "ListView_A"));
    _flag = dynamic_cast<ui::ImageView*>(getChildWidgetByName(_root, "Img_Flag"));
    _slot = getChildWidgetByName(_root, "Panel_Num");
    if (!_num1 || !_num2 || !_num3 || !_sign || !_list || !_flag || !_slot)
        STAGE_LOG_WARN(kTag, "%s lacks one of Txt_Num1..3, Txt_Tag1, ListView_A, Img_Flag, Panel_Num", kLayoutFile);

    if (_num3) {
        // The answer can be 0 too, but this tag cannot count as one: checkAnswer follows a drop,
        // which has overwritten it by then.
        _num3->setTag(0);
        _num3->setVisible(false);
    }
    if (_flag) {
        // Taken before loadIcon changes the picture, because checkAnswer fits both marks to this
        // same size.
        _flagSize = _flag->getContentSize();
        popup::loadIcon(_flag, _flag->getRenderFile(), _flagSize);
        _flag->setOpacity(kFlagOpacity);
        _flag->setVisible(false);
    }

    const char* font = tools->getCurrentSysLanguage() == GameLanguage::CHINESE ? kChineseFont : kDefaultFont;
    if (auto* title = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Title"))) {
        title->setString(messageText(kTitleMessageId));
        title->setFontName(font);
    }
    if (auto* tip = dynamic_cast<ui::Text*>(getChildWidgetByName(_root, "Txt_Tip"))) {
        tip->setString(messageText(kTipMessageId));
        tip->setFontName(font);
    }

    if (_list) {
        for (Widget* tile : _list->getItems()) {
            // The home point must be saved here, before a drag changes the position.
            tile->setUserString(mav::MavUtils::pointToString(tile->getPosition()));
            tile->setTouchEnabled(true);
            tile->setLocalZOrder(0);
            tile->addTouchEventListener([this, tile](Ref*, Widget::TouchEventType t) { onTileTouch(tile, t); });
            _tiles.push_back(tile);
        }
        if (_tiles.size() != kTileCount)
            STAGE_LOG_WARN(kTag, "%s: \"ListView_A\" holds %zu tiles instead of %d", kLayoutFile, _tiles.size(),
                           kTileCount);
    }

    if (Widget* close = getChildWidgetByName(_root, "Btn_Close")) {
        tools->autoLayoutNode(close, {LayoutCode::RIGHT, LayoutCode::TOP});
        close->addClickEventListener([this, close](Ref*) {
            delayEnableWidget(close, kTileLock);
            closeForm(nullptr);
        });
    }

    // Comes last because it writes into the text widgets and tiles collected above.
    randomNums();
}

// ---------------------------------------------------------------- the question

void PayCheckForm::randomNums() {
    GTools* tools = GTools::getInstance();
    // The upper bound of random is exclusive, so this gives 0 or 1 and the next call 1 to 8.
    _operation = tools->random(0, 2);
    const int k = tools->random(1, 9);
    if (_operation == OPERATION_ADD) {
        _first = k;
        // With a first number of 3 the second is 0 to 6, which keeps the sum at 9 or less.
        _second = tools->random(0, 10 - _first);
        _answer = _first + _second;
    } else {
        // Built backwards from the difference so that it cannot be negative: a second number of 3
        // and d of 4 give 7 - 3 with answer 4.
        _second = k;
        const int d = tools->random(0, 10 - _second);
        _first = _second + d;
        _answer = d;
    }
    if (_num1) _num1->setString(std::to_string(_first));
    if (_num2) _num2->setString(std::to_string(_second));
    if (_sign) _sign->setString(_operation == OPERATION_ADD ? "+" : "-");
    if (_num3) _num3->setString(std::to_string(_answer));
    randomAnswer();
}

void PayCheckForm::randomAnswer() {
    GTools* tools = GTools::getInstance();
    _digits.assign(1, _answer);
    // The answer goes in first and duplicates are drawn again. The loop can end because there are
    // ten digits and only five are needed.
    for (int i = 0; i < kTileCount - 1; ++i) {
        int digit = 0;
        do {
            digit = tools->random(0, 10);
        } while (std::find(_digits.begin(), _digits.end(), digit) != _digits.end());
        _digits.push_back(digit);
    }
    // Shuffles from the end; i + 1 lets a digit stay in its place, which an even shuffle needs.
    for (int i = static_cast<int>(_digits.size()) - 1; i > 0; --i)
        std::swap(_digits[i], _digits[tools->random(0, i + 1)]);

    // A layout with fewer tiles must still offer the answer.
    const size_t at = static_cast<size_t>(std::find(_digits.begin(), _digits.end(), _answer) - _digits.begin());
    // With three tiles and the answer at index 4, it changes places with the digit at index 0, 1
    // or 2.
    if (!_tiles.empty() && at >= _tiles.size())
        std::swap(_digits[at], _digits[tools->random(0, static_cast<int>(_tiles.size()))]);

    for (size_t i = 0; i < _tiles.size() && i < _digits.size(); ++i) {
        Widget* tile = _tiles[i];
        // The tag is what gets judged; the text only shows it.
        tile->setTag(_digits[i]);
        if (auto* text = dynamic_cast<ui::Text*>(getChildWidgetByName(tile, "Txt_Num")))
            text->setString(std::to_string(_digits[i]));
    }
}

// Digits beyond the last tile are skipped, so a digit that was drawn but has no tile gives null.
Widget* PayCheckForm::tileWithDigit(int digit) const {
    for (size_t i = 0; i < _tiles.size() && i < _digits.size(); ++i)
        if (_digits[i] == digit) return _tiles[i];
    return nullptr;
}

// ---------------------------------------------------------------- dragging

void PayCheckForm::followFinger(Widget* tile, const Vec2& world) {
    Node* parent = tile->getParent();
    if (!parent) return;
    // The offset from position to centre is taken off the finger's point: for an 80x60 tile
    // anchored at (0, 0) it is (40, 30), so a finger at (200, 200) puts the tile at (160, 170).
    const Vec2 offset = centreInParent(tile) - tile->getPosition();
    tile->setPosition(parent->convertToNodeSpace(world) - offset);
}

void PayCheckForm::sendHome(Widget* tile) {
    restoreWidgetPosition(tile, kReturnSeconds);
    // The raised z order lasts until the glide is over, so the tile passes above its neighbours. A
    // new touch stops this action, and the reset cannot lower a tile that is being dragged again.
    tile->runAction(
        Sequence::create(DelayTime::create(kReturnSeconds), CallFunc::create([tile] { tile->setLocalZOrder(0); })));
}

void PayCheckForm::onTileTouch(Widget* tile, Widget::TouchEventType type) {
    if (_bSolved || _bClosing) return;
    switch (type) {
        case Widget::TouchEventType::BEGAN:
            // A tile still gliding home is taken from where it is.
            tile->stopAllActions();
            followFinger(tile, tile->getTouchBeganPosition());
            tile->setLocalZOrder(kDragZOrder);
            break;
        case Widget::TouchEventType::MOVED:
            followFinger(tile, tile->getTouchMovePosition());
            // The slot is tested on moves alone, so releasing a tile does not submit it; it just
            // goes home.
            if (!checkCollisionWithAnswer(tile)) break;
            if (_num3) {
                _num3->setString(std::to_string(tile->getTag()));
                _num3->setTag(tile->getTag());
                _num3->setVisible(true);
            }
            delayEnableWidget(tile, kTileLock);  // ends this drag
            // The tile must be sent home here: after a right answer the guard at the top ignores
            // its release event.
            sendHome(tile);
            checkAnswer();
            break;
        case Widget::TouchEventType::ENDED:
        case Widget::TouchEventType::CANCELED: sendHome(tile); break;
    }
}

bool PayCheckForm::checkCollisionWithAnswer(Widget* tile) {
    if (!tile || !_slot || !tile->getParent()) return false;
    // Compared in world space because tile and slot may have different parents. Only the centre
    // counts; a tile whose edge overlaps the slot is not yet in it.
    const Vec2 centre = tile->getParent()->convertToWorldSpace(centreInParent(tile));
    return GTools::getInstance()->toWorldRect(_slot).containsPoint(centre);
}

void PayCheckForm::checkAnswer() {
    // Without the slot's text widget there is no tag to compare, and no answer counts as right.
    const bool right = _num3 && _num3->getTag() == _answer;
    if (_flag) {
        popup::loadIcon(_flag, right ? kRightFlag : kWrongFlag, _flagSize);
        _flag->setVisible(true);
    }
    // After a wrong answer the question and the digits stay as they are, and the mark remains
    // until the next drop replaces it.
    if (!right) return;
    _bSolved = true;
    delayExecute(this, kSolvedDelay, [this] {
        // The callback comes before closeForm, so the opener receives the gate before this path
        // starts to close it.
        if (_callback) _callback(this);
        closeForm(nullptr);
    });
}

void PayCheckForm::closeForm(Ref*) {
    if (_bClosing) return;
    // Set before the popup animation starts, so a second tap or the delayed close after a right
    // answer returns above, and tiles stop reacting meanwhile.
    _bClosing = true;
    popup::closePopup(this, _root, kContent, nullptr, kTag);
}
