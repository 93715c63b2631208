/*
 * Runs the cutting step: the chosen ingredients that need it are cut one after another and their
 * pieces are dragged into the dish. The dish brings an ingredient, the player drags it to the
 * board, taps or knife strokes divide it by its pattern, and the last piece in the dish brings the
 * next ingredient or offers Next. _boardState holds the stage: 0 while the ingredient waits in the
 * dish, 1 when it lies on the board, 2 once pieces are out. _disposeType stays with the ingredient
 * being cut, while _currentFood already moves on at its last cut.
 */
#include "Kitchen/CutMetrialForm.h"

#include <algorithm>

#include "Data/ResourceManager.h"
#include "Entity/FoodMaterials.h"
#include "Entity/Player.h"
#include "GameLayout.h"
#include "GUI/DragDrop.h"
#include "GUI/Item/ItemFactory.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Kitchen/ToppingDesk.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/MavUtils.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "cutmetrial";
constexpr int kParts = 6;  // pattern 5: the parts over the whole picture, Icons[3] to Icons[8]

// An id of 0 means no sound, so callers can pass on the result of a lookup that found none.
void play(RES_SOUND_ID id) {
    if (id > 0) SoundManage::getInstance()->playSound(id);
}

Vec2 middleOf(Node* node) {
    const Size s = node->getContentSize();
    return Vec2(s.width * node->getScaleX() / 2, s.height * node->getScaleY() / 2);
}
}  // namespace

// The first two numbers of a row are the cuts and the pieces they give. Pattern 1 makes 5 pieces
// with 4 cuts because the last cut leaves two, while pattern 5 makes 6 with 6 because each tap
// lifts off one part. An unknown type gives an empty pattern, and its 0 cuts are what the
// constructor tests for.
CutMetrialForm::Pattern CutMetrialForm::patternOf(int disposeType) {
    switch (disposeType) {
        case 1: return {4, 5, 1, 3, false};
        case 2: return {1, 2, 1, 2, true};
        case 3: return {4, 5, 1, 2, true};
        case 4: return {3, 4, 1, 3, true};
        case 5: return {6, 6, 2, 9, false};
        case 6: return {1, 1, 1, 2, false};
        case 7: return {1, 2, 1, 3, false};
        default: return {};
    }
}

CutMetrialForm::CutMetrialForm() : Form(kWindowId) {
    // Null entries and DisposeType 0 are passed over silently, an unknown pattern with a warning.
    // What remains keeps the order of selFoods and has a pattern with at least one cut, which
    // resetNewMetrial relies on.
    for (FoodMaterials* m : Player::getInstance()->selFoods()) {
        if (!m || m->DisposeType == 0) continue;
        if (patternOf(m->DisposeType).cuts == 0) {
            STAGE_LOG_WARN(kTag, "Material %d has cut pattern %d, which does not exist; it is not cut", m->ID,
                           m->DisposeType);
            continue;
        }
        _cutFoods.push_back(m);
    }
}

CutMetrialForm::~CutMetrialForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool CutMetrialForm::init() {
    if (!Form::init()) return false;
    return createNewMetrial();
}

Node* CutMetrialForm::getBoard() const { return _board; }

// Reads _currentFood at the moment of the call, so the pictures of an ingredient's pieces must be
// asked for before finishIngredient moves on to the next one.
std::string CutMetrialForm::icon(int index) const {
    return kitchen::iconPicture(_currentFood, static_cast<size_t>(index), kTag);
}

int CutMetrialForm::cutSound() const {
    switch (_currentFood ? _currentFood->Type : 0) {
        case 1: return 452;
        case 2: return 450;
        case 3:
        case 4: return 451;
        default: return 0;
    }
}

// Sets up what stays the same for the whole step; resetNewMetrial then refills it for each
// ingredient. Returning false makes init fail. Panel_HandKnife may be missing, and setKnifeAt then
// does nothing, but the widgets tested together below are used later without a null check.
bool CutMetrialForm::createNewMetrial() {
    _root = kitchen::loadStepLayout(kLayoutFile, kTag);
    if (!_root) return false;
    addChild(_root);
    GTools* tools = GTools::getInstance();
    tools->layoutScale(ui::Helper::seekNodeByName(_root, "Img_Bg"));
    Node* deskPicture = ui::Helper::seekNodeByName(_root, "Img_Desk");
    tools->autoLayoutNode(deskPicture, {LayoutCode::CENTER_X});
    tools->autoLayoutNode(ui::Helper::seekNodeByName(_root, "Img_BarBg"), {LayoutCode::CENTER_X});
    _dish = ui::Helper::seekWidgetByName(_root, "Panel_Dish");
    _tile = ui::Helper::seekWidgetByName(_root, "Panel_Tile");
    _desk = ui::Helper::seekNodeByName(_root, "Panel_Desk");
    _metrial = ui::Helper::seekWidgetByName(_root, "Img_Metrial");
    _board = dynamic_cast<ui::LoadingBar*>(ui::Helper::seekNodeByName(_root, "Load_Metrial"));
    _tapArea = ui::Helper::seekWidgetByName(_root, "Img_DeskMetrial");
    _knife = ui::Helper::seekWidgetByName(_root, "Img_Knife");
    _hand = ui::Helper::seekNodeByName(_root, "Panel_HandKnife");
    _progress = dynamic_cast<ui::LoadingBar*>(ui::Helper::seekNodeByName(_root, "Loading_Bar"));
    _progressPointer = ui::Helper::seekNodeByName(_root, "Panel_Bar");
    _dot1 = ui::Helper::seekNodeByName(_root, "Img_Dot1");
    _dot2 = ui::Helper::seekNodeByName(_root, "Img_Dot2");
    _dot3 = ui::Helper::seekNodeByName(_root, "Img_Dot3");
    if (!_dish || !_tile || !_desk || !_metrial || !_board || !_tapArea || !_knife || !_progress || !_progressPointer ||
        !_dot1 || !_dot2 || !_dot3) {
        STAGE_LOG_ERROR(kTag, "%s lacks a widget of the cutting board; the step is not shown", kLayoutFile);
        return false;
    }
    // The board's area lies on the board picture, wherever the window puts it.
    if (deskPicture) _desk->setPosition(deskPicture->getPosition());
    if (_hand && deskPicture) _hand->setPositionY(deskPicture->getPositionY());
    // The dish rests beside the board: a wider window centres the board
    // further right, which would put it under the dish.
    _dot2->setPositionX(_dot2->getPositionX() + (_winSize.width - GAME_BASE_W) / 2);

    _currentFood = _cutFoods.empty() ? nullptr : _cutFoods.front();
    // The dish starts where it also goes between two ingredients, so the first one arrives by the
    // same slide as the later ones.
    _dish->setPosition(_dot1->getPosition());

    _tapArea->ignoreContentAdaptWithSize(true);
    // The area itself is transparent and serves to catch touches. Cascading is off so that the two
    // halves pattern 4 hangs on it stay visible.
    _tapArea->setCascadeOpacityEnabled(false);
    _tapArea->setOpacity(0);
    _tapArea->setVisible(true);
    _tapArea->setTouchEnabled(false);
    _tapArea->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::BEGAN) kitchen::cancelGuide(this, kGuideKey);
        // A release outside the area counts too, so a swipe across the picture cuts just as a tap
        // does.
        if (type == Widget::TouchEventType::ENDED || type == Widget::TouchEventType::CANCELED) onTapped();
    });

    _metrial->ignoreContentAdaptWithSize(true);
    _metrial->setTouchEnabled(true);
    const Size dish = _dish->getContentSize();
    // The ingredient lies half way across and 60% up the dish: a dish of 400 by 200 at scale 1
    // gives (200, 120). The user string keeps this point as the place to slide back to.
    _metrialHome = Vec2(dish.width * 0.5f * _dish->getScaleX(), dish.height * 0.6f * _dish->getScaleY());
    _metrial->setUserString(mav::MavUtils::pointToString(_metrialHome));
    _metrial->setVisible(false);
    _metrial->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        kitchen::dragPiece(
            this, _metrial, static_cast<int>(type), kGuideKey, kTouchSound, [this] { checkCollisionFood(); }, nullptr);
    });

    _knife->setLocalZOrder(2);
    // The knife is parked at _dot3 and slides to its resting place when offered. In a window 1000
    // wide, a knife 200 wide rests at x = 900 less kKnifeInset.
    _knife->setPosition(_dot3->getPosition());
    _knife->setUserString(mav::MavUtils::pointToString(
        Vec2(_winSize.width - _knife->getContentSize().width / 2 - kKnifeInset, _knife->getPositionY())));
    _knife->setTouchEnabled(true);
    _knife->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        kitchen::dragPiece(
            this, _knife, static_cast<int>(type), kGuideKey, kTouchSound, [this] { checkCollisionKnife(); }, nullptr);
    });

    // The picture on the board is a loading bar, so a cut can take away part of it by lowering the
    // percent.
    _board->ignoreContentAdaptWithSize(true);
    _board->setVisible(false);
    _board->setPercent(100);
    _progress->setPercent(0);
    if (_cutFoods.empty()) {
        // Nothing to cut: the way on is open at once.
        STAGE_LOG_INFO(kTag, "no chosen ingredient needs cutting; Next is offered at once");
        _knife->setVisible(false);
        // Once the day scene has shown the step (it hides Next when it does).
        scheduleOnce([](float) { kitchen::offerNextStep(); }, 0, "CutMetrialForm::offerNext");
        return true;
    }
    resetNewMetrial();
    return true;
}

// Sends the dish to _dot1, and after kBringIn refills it out of play and slides it in to _dot2.
// The refill resets all that the last ingredient left behind: cut counter, pieces, board children,
// progress and knife. _disposeType changes only inside the delay, so until then the finished
// ingredient's pattern still applies.
void CutMetrialForm::resetNewMetrial() {
    _dish->setUserString(mav::MavUtils::pointToString(_dot1->getPosition()));
    restoreWidgetPosition(_dish, kSlide);
    _boardState = 0;
    delayExecute(this, kBringIn, [this] {
        _disposeType = _currentFood->DisposeType;
        const Pattern pattern = patternOf(_disposeType);
        auto* picture = static_cast<ui::ImageView*>(_metrial);
        picture->removeAllChildren();
        picture->loadTexture(icon(pattern.dishIcon));
        if (_disposeType == 5)
            for (int i = 0; i < kParts; ++i) {
                ui::ImageView* part = ui::ImageView::create(icon(3 + i));
                part->setPosition(middleOf(picture));
                picture->addChild(part);
            }
        _cutCount = pattern.cuts;
        _metrial->setPosition(_metrialHome);
        _metrial->setVisible(true);
        _metrial->setTouchEnabled(true);
        _cutIndex = 1;
        _cutPieces.clear();
        _board->removeAllChildren();
        _progress->setPercent(0);
        _progressPointer->stopAllActions();
        _progressPointer->setPosition(Vec2::ZERO);
        _tile->removeAllChildren();
        _dish->setUserString(mav::MavUtils::pointToString(_dot2->getPosition()));
        restoreWidgetPosition(_dish, kSlide);
        _knife->setVisible(false);
        _knife->setTouchEnabled(false);
        showGuide();
    });
}

// Moves the ingredient from the dish to the board if it was dropped on the desk; a miss, or a drop
// once _boardState has left 0, changes nothing here. Patterns 2, 3 and 4 then get the knife at
// once, while 1, 5, 6 and 7 wait for a tap.
void CutMetrialForm::checkCollisionFood() {
    if (_boardState != 0 || !DragDrop::hits(_metrial, _desk, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT)) return;
    const int type = _currentFood->Type;
    play(type == 1 || type == 2 ? 402 : type == 3 || type == 4 ? 403 : 0);
    // The tap area loads the same picture as the board, so its size follows what lies there.
    auto* tapPicture = static_cast<ui::ImageView*>(_tapArea);
    if (_disposeType == 5) {
        _board->loadTexture(icon(2));
        tapPicture->loadTexture(icon(2));
        for (int i = 0; i < kParts; ++i) {
            ui::ImageView* part = ui::ImageView::create(icon(3 + i));
            part->setPosition(middleOf(_metrial));
            // Tags 0 to 5 match the taps: the first tap, with _cutIndex at 1, removes tag 0.
            part->setTag(i);
            _board->addChild(part);
        }
    } else {
        _board->loadTexture(icon(1));
        tapPicture->loadTexture(icon(1));
    }
    _board->setPercent(100);
    _board->setVisible(true);
    _metrial->setVisible(false);
    _metrial->setTouchEnabled(false);
    restoreWidgetPosition(_metrial, kSlide);
    _boardState = 1;
    switch (_disposeType) {
        case 2:
        case 4:
            _barWidth = _board->getContentSize().width;
            // The middle is also what cutX(1) gives for the single cut of pattern 2. Pattern 4
            // halves the picture first, so it starts here too.
            setKnifeAt(GTools::getInstance()->toWorldPoint(_board).x);
            offerKnife();
            break;
        case 3:
            _barWidth = _board->getContentSize().width;
            setKnifeAt(cutX(_cutIndex));
            offerKnife();
            break;
        default: _tapArea->setTouchEnabled(true); break;
    }
    showGuide();
}

// Gives the world x of a cut, counted from 1. With 4 cuts on a picture 500 wide, each step is 500
// / 5 = 100, so the cuts fall at +150, +50, -50 and -150 from the board's point.
float CutMetrialForm::cutX(int index) const {
    const float x0 = GTools::getInstance()->toWorldPoint(_board).x;
    // Whole cuts spread evenly across the picture, from its right side.
    return x0 + _barWidth / 2 - static_cast<float>(index) * _barWidth / static_cast<float>(_cutCount + 1);
}

void CutMetrialForm::setKnifeAt(float x) {
    if (!_hand) return;
    // x is a world coordinate, but the node is placed in its parent's space, so it has to be
    // converted first.
    Node* parent = _hand->getParent();
    _hand->setPositionX(parent ? parent->convertToNodeSpace(Vec2(x, 0)).x : x);
}

void CutMetrialForm::offerKnife() {
    restoreWidgetPosition(_knife, kSlide);
    _knife->setVisible(true);
    _knife->setTouchEnabled(true);
}

// Handles the patterns that begin with a tap. Pattern 1 uses its tap to change the picture and
// then goes on with the knife; 5, 6 and 7 are cut by taps alone. In those, addMetrialTile comes
// before finishIngredient, because it picks the piece's picture from the current ingredient.
void CutMetrialForm::onTapped() {
    switch (_disposeType) {
        case 1:
            play(kTouchSound);
            _board->loadTexture(icon(2));
            // Measured after the new picture is loaded, since cutX spreads the cuts over this
            // width.
            _barWidth = _board->getContentSize().width;
            setKnifeAt(cutX(_cutIndex));
            offerKnife();
            _tapArea->setTouchEnabled(false);
            return;
        case 5: {
            if (_cutIndex > _cutCount) return;
            play(kChopSound);
            _tapArea->setTouchEnabled(false);
            _board->removeChildByTag(_cutIndex - 1);
            addMetrialTile();
            resetLoadingBar();
            // The part the tap took is gone; the next tap may come a second later.
            if (_cutIndex++ < _cutCount) {
                delayEnableWidget(_tapArea, kTapAgain);
                return;
            }
            break;
        }
        case 6:
            play(kChopSound);
            _tapArea->setTouchEnabled(false);
            addMetrialTile();
            resetLoadingBar();
            break;
        case 7:
            play(kChopSound);
            _tapArea->setTouchEnabled(false);
            addMetrialTile();
            addMetrialTile();
            resetLoadingBar();
            break;
        default: return;
    }
    // The last tap: nothing is left on the board.
    _tapArea->setTouchEnabled(false);
    // onPieceInDish takes a percent above 0 as a sign that there is still something to cut, so the
    // board has to be emptied here.
    _board->setPercent(0);
    finishIngredient();
}

// A stroke counts when the knife is dropped on the board and no cut is running. The knife is
// hidden and parked at _dot3, from where it slides back to its resting place after the cut.
void CutMetrialForm::checkCollisionKnife() {
    if (_bCutting || !DragDrop::hits(_knife, _board, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT)) return;
    _knife->setTouchEnabled(false);
    _knife->setVisible(false);
    _knife->setPosition(_dot3->getPosition());
    playCutAnimation();
}

void CutMetrialForm::playCutAnimation() {
    _bCutting = true;
    // Looked up now and captured by value: by the time the delayed sound plays, finishIngredient
    // may already have made the next ingredient current.
    const int sound = cutSound();
    delayExecute(this, kCutSoundDelay, [sound] { play(sound); });
    ui::ActionTimeline* timeline = ui::LayoutReader::createTimeline(kLayoutFile);
    if (!timeline || !timeline->IsAnimationInfoExists(kCutClip)) {
        STAGE_LOG_WARN(kTag, "%s has no \"%s\"; the cut falls at once", kLayoutFile, kCutClip);
        onCutEnd();
        return;
    }
    RefPtr<ui::ActionTimeline> held(timeline);
    timeline->setLastFrameCallFunc([this, held] {
        held->clearLastFrameCallFunc();
        // After the timeline's own frame: the cut's effects may remove nodes it drives.
        scheduleOnce([this](float) { onCutEnd(); }, 0, "CutMetrialForm::onCutEnd");
    });
    _root->runAction(timeline);
    timeline->play(kCutClip, false);
}

// Applies one finished stroke. Patterns 1 to 3 shorten the picture from cut to cut; pattern 4
// first replaces it with two halves and then cuts each of them. The knife is made usable again
// first, and the branch for the last cut withdraws its touch.
void CutMetrialForm::onCutEnd() {
    _bCutting = false;
    if (_disposeType >= 1 && _disposeType <= 3) {
        _knife->setTouchEnabled(true);
        _knife->setVisible(true);
        // With 4 cuts the percent goes 80, 60, 40, 20, the same fifths cutX uses for the knife. It
        // must be worked out before _cutIndex is raised.
        _board->setPercent(static_cast<float>(_cutCount - _cutIndex + 1) / static_cast<float>(_cutCount + 1) * 100.0f);
        if (_cutIndex <= _cutCount) {
            addMetrialTile();
            resetLoadingBar();
            ++_cutIndex;
        }
        restoreWidgetPosition(_knife, kSlide);
        setKnifeAt(cutX(_cutIndex));
        // True right after the last cut, which leaves two pieces: the one added above and the
        // remainder added here. So 4 cuts give 5 pieces.
        if (_cutIndex > _cutCount) {
            addMetrialTile();
            _board->setVisible(false);
            _board->setPercent(0);
            _knife->setTouchEnabled(false);
            finishIngredient();
        }
        return;
    }
    if (_disposeType != 4) return;
    _knife->setTouchEnabled(true);
    _knife->setVisible(true);
    _board->setPercent(0);
    _board->setVisible(false);
    const float tapX = GTools::getInstance()->toWorldPoint(_tapArea).x;
    // The three strokes of pattern 4 give 0, 2 and 2 pieces. The first puts the halves on the tap
    // area, tag 0 on the left and tag 1 on the right, and moves the knife over the middle of the
    // left one.
    if (_cutIndex == 1) {
        const std::string half = icon(2);
        for (int i = 0; i < 2; ++i) {
            ui::ImageView* piece = ui::ImageView::create(half);
            _halfWidth = piece->getContentSize().width;
            const Size area = _tapArea->getContentSize();
            const float dx = _halfWidth * piece->getScaleX() / 2;
            piece->setPosition(Vec2(area.width * _tapArea->getScaleX() / 2 + (i == 0 ? -dx : dx),
                                    area.height * _tapArea->getScaleY() / 2));
            piece->setTag(i);
            piece->setCascadeOpacityEnabled(false);
            _tapArea->addChild(piece);
        }
        setKnifeAt(tapX - _halfWidth / 2);
        resetLoadingBar();
        _cutIndex = 2;
    } else if (_cutIndex == 2) {
        // The left half is cut up now, so the knife goes to the middle of the right half before
        // tag 0 is removed.
        setKnifeAt(tapX + _halfWidth / 2);
        resetLoadingBar();
        addMetrialTile();
        _cutIndex = 3;
        addMetrialTile();
        _tapArea->removeChildByTag(0);
    } else {
        resetLoadingBar();
        addMetrialTile();
        addMetrialTile();
        _tapArea->removeChildByTag(1);
        _knife->setTouchEnabled(false);
        finishIngredient();
    }
    restoreWidgetPosition(_knife, kSlide);
}

// Moves on to the next ingredient at the last cut, before its pieces are in the dish. With two
// ingredients and the index at 0, the first call makes it 1 and the second ingredient current; the
// next makes it 2, and _currentFood stays as it is. onPieceInDish reads the index to choose
// between another round and Next.
void CutMetrialForm::finishIngredient() {
    if (_foodIndex < _cutFoods.size()) {
        ++_foodIndex;
        if (_foodIndex < _cutFoods.size()) _currentFood = _cutFoods[_foodIndex];
    }
}

// Moves the pointer to the share of cuts done and lets the bar follow it. Callers run it before
// raising _cutIndex: the first of 4 cuts sends the pointer to a quarter of the width.
void CutMetrialForm::resetLoadingBar() {
    if (_progress->getPercent() >= 100) return;
    play(kBarSound);
    const float width = _progress->getContentSize().width;
    const float to = _cutCount > 0 ? static_cast<float>(_cutIndex) / static_cast<float>(_cutCount) * width : width;
    // A move still running from the cut before is dropped along with its closing callback, which
    // would otherwise stop the new schedule too early.
    _progressPointer->stopAllActions();
    unschedule(kBarKey);
    _progressPointer->runAction(
        Sequence::create(MoveTo::create(kBarMove, Vec2(to, 0)), CallFunc::create([this] { unschedule(kBarKey); })));
    schedule(
        [this, width](float) {
            if (width > 0) _progress->setPercent(std::min(100.0f, _progressPointer->getPositionX() / width * 100.0f));
        },
        kBarKey);
}

// Makes one piece, hidden at first, and after kPieceShows turns it into an item that can be
// dragged to the dish. The held reference keeps the picture alive through the delay even if the
// dish is emptied.
void CutMetrialForm::addMetrialTile() {
    // The picture this ingredient's pieces show (captured now: the next
    // ingredient may be current when the piece appears).
    const Pattern pattern = patternOf(_disposeType);
    ui::ImageView* image = ui::ImageView::create(icon(pattern.cuts > 0 ? pattern.pieceIcon : 2));
    image->setName(kPieceName);
    image->setOpacity(0);
    _tile->addChild(image, kPieceZOrder);
    RefPtr<ui::ImageView> held(image);
    delayExecute(this, kPieceShows, [this, held] {
        ui::ImageView* piece = held.get();
        if (!piece->getParent()) return;  // the dish was emptied meanwhile
        // Pieces not yet in the dish are counted so that a new one does not cover them: with two
        // waiting, the third is placed two kPieceStack steps lower than the first.
        int waiting = 0;
        for (ItemWidget* p : _cutPieces)
            if (!p->flyOffOnRestore) ++waiting;
        GTools* tools = GTools::getInstance();
        const Vec2 board = tools->toWorldPoint(_board);
        const Size size = _board->getContentSize();
        const Vec2 world(board.x + size.width * _board->getScaleX() / 2 - piece->getContentSize().width / 2,
                         board.y + size.height * _board->getScaleY() / 2 - kPieceStack * static_cast<float>(waiting));
        piece->setPosition(_tile->convertToNodeSpace(world));
        piece->setOpacity(255);
        ItemWidget* item = ItemFactory::getInstance()->create(piece, 0, 0);
        if (!item) return;
        item->setTargetWidget(_tile);
        item->touchZOrder = kPieceTouchZOrder;
        // For these pieces the flag doubles as the mark for "in the dish": false here, set to true
        // by onPieceInDish, and read by the count above, the guide and the test for the end.
        item->flyOffOnRestore = false;
        item->touchCallback = [this](ItemWidget*) { kitchen::cancelGuide(this, kGuideKey); };
        item->finishTriggerCallback = [this](ItemWidget* p) { onPieceInDish(p); };
        _cutPieces.push_back(item);
        _boardState = 2;
        showGuide();
    });
}

// Leaves a copy of the piece's picture in the dish and checks whether the ingredient is done. That
// takes three things: the pieces made so far are all in the dish, enough have been made, and the
// board is empty.
void CutMetrialForm::onPieceInDish(ItemWidget* piece) {
    if (piece->flyOffOnRestore) return;  // already in the dish
    play(kDropSound);
    GTools* tools = GTools::getInstance();
    if (auto* render = dynamic_cast<ui::ImageView*>(piece->getRender())) {
        ui::ImageView* copy = ui::ImageView::create(render->getRenderFile());
        const Size tile = _tile->getContentSize();
        // Picks a spot between 20% and 70% of the tile's size, so copies are scattered but keep
        // off its edges: 60 to 210 on a tile 300 wide at scale 1.
        copy->setPosition(Vec2(tile.width * static_cast<float>(tools->random(2, 7)) * 0.1f * _tile->getScaleX(),
                               tile.height * static_cast<float>(tools->random(2, 7)) * 0.1f * _tile->getScaleY()));
        _tile->addChild(copy);
    }
    piece->flyOffOnRestore = true;
    const bool allIn =
        std::all_of(_cutPieces.begin(), _cutPieces.end(), [](ItemWidget* p) { return p->flyOffOnRestore; });
    // For patterns 1 to 3 _cutIndex ends one above the cuts, which equals the pieces, 5 for 4
    // cuts. Pattern 5 ends at 7 with 6 pieces and could never meet this, so it goes by the board's
    // percent instead.
    const bool allMade = _disposeType == 5 || static_cast<int>(_cutPieces.size()) >= _cutIndex;
    if (!allIn || !allMade || _board->getPercent() > 0) return;
    if (_foodIndex < _cutFoods.size()) {
        delayExecute(this, kBringIn, [this] { resetNewMetrial(); });
    } else {
        kitchen::cancelGuide(this, kGuideKey);
        kitchen::offerNextStep();
    }
}

void CutMetrialForm::showGuide() {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

// Shows the hint that fits the stage: ingredient to desk, then a swipe or the knife to the board,
// then the first piece not yet in the dish to the dish. Without an overlay nothing is shown.
void CutMetrialForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    GTools* tools = GTools::getInstance();
    switch (_boardState) {
        case 0: overlay->showSlideGuide(tools->toWorldPoint(_metrial), tools->toWorldPoint(_desk)); break;
        case 1: {
            const Vec2 tap = tools->toWorldPoint(_tapArea);
            switch (_disposeType) {
                case 1:
                case 5:
                    // In pattern 1 the area takes touches until its tap has been made; after that
                    // the knife is the next thing to move.
                    if (_tapArea->isTouchEnabled())
                        overlay->showSlideGuide(tap, tap + Vec2(kHintReach, 0));
                    else
                        overlay->showSlideGuide(tools->toWorldPoint(_knife), tap);
                    break;
                case 6:
                case 7: overlay->showSlideGuide(tap, tap + Vec2(0, kHintReach)); break;
                case 2:
                case 3:
                case 4: overlay->showSlideGuide(tools->toWorldPoint(_knife), tap); break;
                default: break;
            }
            break;
        }
        case 2:
            for (ItemWidget* p : _cutPieces)
                if (!p->flyOffOnRestore && p->getRender()) {
                    overlay->showSlideGuide(tools->toWorldPoint(p->getRender()), tools->toWorldPoint(_dish));
                    break;
                }
            break;
        default: break;
    }
}
