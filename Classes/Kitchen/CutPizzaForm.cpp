/*
 * Builds the slicing desk, then runs two identical cuts of which the second ends the step. A knife
 * drag reports to checkCollisionKnife(), which counts the cut, starts the hand animation and
 * schedules afterCut(); that shows the matching line and either turns the desk for another cut or
 * offers Next. The counter _cutsMade steers everything: it tells afterCut() which line is due and
 * stops drags, collisions and guides once it reaches 2. The knife is out of reach from the moment
 * a cut counts until the desk has finished turning, so cuts can't overlap.
 */
#include "Kitchen/CutPizzaForm.h"

#include "Data/ResourceManager.h"
#include "Entity/Player.h"
#include "Entity/Role.h"
#include "GUI/DragDrop.h"
#include "GUI/UIGuideForm.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/DecoRender.h"
#include "Kitchen/StepSupport.h"
#include "Kitchen/ToppingDesk.h"
#include "Role/RoleArmature.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/scene/ClippingNode.h"
#include "stage/scene/Scale9Sprite.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "cutpizza";

Node* cutLine(const Size& size) {
    Scale9Sprite* line = Scale9Sprite::create(CutPizzaForm::kLinePicture);
    Node* node = line ? static_cast<Node*>(line) : Node::create();
    node->setContentSize(size);
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setVisible(false);
    return node;
}
}  // namespace

CutPizzaForm::~CutPizzaForm() { ResourceManager::getInstance()->delayClearMemory(); }

bool CutPizzaForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

int CutPizzaForm::nextWindow() {
    const RoleArmature* customer = Player::getInstance()->currentRole();
    if (!customer || !customer->role) {
        // No customer to ask: the pizza is boxed, which any order can end with.
        STAGE_LOG_WARN(kTag, "no current customer after slicing; the pizza goes to boxing");
        return WINDOW_ID_BOUNDING_BOX;
    }
    return customer->role->Type == kEatInRole ? WINDOW_ID_EAT : WINDOW_ID_BOUNDING_BOX;
}

bool CutPizzaForm::createUI() {
    _root = kitchen::loadDeskLayout(this, kTag);
    if (!_root) return false;
    _desk = ui::Helper::seekNodeByName(_root, "Img_Desk");
    _collision = ui::Helper::seekNodeByName(_root, "Panel_DeskCollision");
    _knife = ui::Helper::seekWidgetByName(_root, "Img_Knife");
    // Later code uses these three without further checks, so a layout lacking one of them makes
    // init() fail here.
    if (!_desk || !_collision || !_knife) {
        STAGE_LOG_ERROR(kTag, "%s lacks \"Img_Desk\", \"Panel_DeskCollision\" or \"Img_Knife\"; the step is not shown",
                        kLayoutFile);
        return false;
    }
    // The topping step's things have no part here.
    for (const char* name : {"Panel_Dish", "Img_Bowl", "Img_Brush", "Img_Cheese"})
        if (Node* n = ui::Helper::seekNodeByName(_root, name)) n->setVisible(false);

    if (Node* hand = ui::Helper::seekNodeByName(_root, "Panel_HandKnife"))
        hand->setPositionX(_winSize.width * 0.5f + hand->getContentSize().width / 5);

    const Size desk = _desk->getContentSize();
    _picture = DecoRender::create();
    if (_picture) {
        // Order matters: a new picture has both cheese layers at opacity 0, so they are raised to
        // full first and freshPizza() then hides or fades them by the baking result. Called the
        // other way round, showCheese() would undo the fading, for example 150 back to 255.
        _picture->showCheese(0);
        _picture->showCheese(1);
        _picture->freshPizza();
    } else {
        STAGE_LOG_WARN(kTag, "no pizza picture; the desk shows none");
    }
    // Positions are in the clipping node's space, whose origin lies at the middle of the desk's
    // bottom edge, so x 0 is the centre line. The line starts invisible: an empty inverted stencil
    // leaves the pizza whole.
    _firstLine = cutLine(Size(kLineWidth, desk.height));
    _firstLine->setPosition(Vec2(0, desk.height * 0.5f));
    // Lies flat because it is shown only after the desk has turned by 90 degrees; on screen it
    // then stands upright, the way the first line stood when it was cut.
    _secondLine = cutLine(Size(desk.width, kLineWidth));
    // A child's position counts from its parent's bottom-left corner, and the parent is 5 wide, so
    // 2.5 and half the height put this line on the first one's centre. As a child it can show only
    // while the first line is visible.
    _secondLine->setPosition(Vec2(kLineWidth * 0.5f, desk.height * 0.5f));
    _firstLine->addChild(_secondLine);
    _clip = ClippingNode::create(_firstLine);
    _clip->setInverted(true);
    _clip->setAlphaThreshold(1);
    // The stencil and the picture share this node, which hangs on the desk, so the cut stays on
    // the same part of the pizza when the desk turns.
    _clip->setPosition(Vec2(desk.width * 0.5f * _desk->getScaleX(), 0));
    _desk->addChild(_clip);
    if (_picture) {
        _picture->setPosition(Vec2(0, desk.height * 0.5f * _desk->getScaleY()));
        _clip->addChild(_picture);
    }

    // Keeps the knife's own height but moves it to half its width from the right edge of the
    // window.
    const Vec2 home(_winSize.width - _knife->getContentSize().width / 2, _knife->getPositionY());
    _knife->setPosition(home);
    DragDrop::setHome(_knife);
    _knife->setTouchEnabled(true);
    _knife->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (_cutsMade >= 2) return;
        kitchen::dragPiece(
            this, _knife, static_cast<int>(type), kGuideKey, kTouchSound, [this] { checkCollisionKnife(); },
            [this] { showGuide(); });
    });
    showGuide();
    return true;
}

void CutPizzaForm::checkCollisionKnife() {
    // The count is tested again here because this check arrives through a callback, apart from the
    // touch that began the drag.
    if (_cutsMade >= 2 || !DragDrop::hits(_knife, _collision, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT)) return;
    delayExecute(this, kCutSoundDelay, [] { SoundManage::getInstance()->playSound(kCutSound); });
    // Hidden and untouchable at once, so no second drag can start while the hand is cutting. The
    // way home takes 0.2 s and is not seen.
    _knife->setVisible(false);
    _knife->setTouchEnabled(false);
    restoreWidgetPosition(_knife, kKnifeHome);
    // Counted before the delayed call: afterCut() reads the new value 1.5 s later to know which
    // cut it finishes.
    ++_cutsMade;
    playCutAnimation();
    delayExecute(this, kCutShows, [this] { afterCut(); });
}

// Purely for show: when the timeline is missing the cut still counts, since afterCut() is
// scheduled separately by the caller.
void CutPizzaForm::playCutAnimation() {
    ui::ActionTimeline* timeline = ui::LayoutReader::createTimeline(kLayoutFile);
    if (!timeline) {
        STAGE_LOG_WARN(kTag, "%s has no timeline; the cut shows no hand", kLayoutFile);
        return;
    }
    _root->runAction(timeline);
    timeline->play(kCutClip, false);
}

void CutPizzaForm::afterCut() {
    if (_cutsMade == 1) {
        _firstLine->setVisible(true);
        // The knife comes back only when the turn is over, 1.5 + 0.5 = 2 s after the first cut was
        // made. Giving it back sooner would allow a cut across a desk still in motion.
        _desk->runAction(Sequence::create(RotateTo::create(kTurnTime, 90), CallFunc::create([this] {
                                              _knife->setVisible(true);
                                              _knife->setTouchEnabled(true);
                                              showGuide();
                                          })));
        return;
    }
    _secondLine->setVisible(true);
    // Shown again for the finished picture only; its touch stays off since the second cut.
    _knife->setVisible(true);
    GameScene* scene = GameScene::running();
    NavMenuForm* nav = scene ? scene->getNavForm() : nullptr;
    if (!nav) return;
    // The continuation reads only Player, never this form, which the change removes.
    nav->showNext([] {
        if (GameScene* day = GameScene::running()) day->showWinForm(nextWindow());
    });
}

void CutPizzaForm::showGuide() {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

// Can fire after the last cut or without an overlay, and then does nothing. Both ends of the slide
// are converted to world points because the overlay doesn't share the desk's coordinates.
void CutPizzaForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay || _cutsMade >= 2) return;
    GTools* tools = GTools::getInstance();
    overlay->showSlideGuide(tools->toWorldPoint(_knife), tools->toWorldPoint(_collision));
}
