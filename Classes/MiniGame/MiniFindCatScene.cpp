/*
 * Plays the find-the-cat rounds as a chain of timed actions on the layer itself. After the
 * countdown, layoutLevel puts fresh boxes in their slots, swapOnce calls itself until the level's
 * swaps are done, and onPick then takes one tap. A right pick leads back to layoutLevel after a
 * delay, a wrong one to the game-over panel. Boxes are found through the slot number each one
 * carries as its target, so that number, the slot positions and the drawing order have to change
 * together. The phase keeps taps out except between the last swap and the pick.
 */
#include "MiniGame/MiniFindCatScene.h"

#include "MiniGame/Box.h"
#include "MiniGame/MiniGTools.h"
#include "MiniGame/MiniGameInfo.h"
#include "stage/actions/Actions.h"
#include "stage/anim/ArmatureDataManager.h"
#include "stage/base/Log.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/ui/Helper.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

using namespace stage;
using stage::ui::Widget;

namespace {

constexpr const char* kTag = "minigame";
// Indexed by slot, not by box: slots 0 and 1 are the lower row on screen and are drawn over slots
// 2 and 3, so a box takes a new order with each change of slot.
constexpr int kZOrders[4] = {2, 2, 1, 1};  // front row 2, back row 1
// Front-row slots come first, so where two boxes overlap the tap goes to the one drawn on top.
constexpr int kCheckSeq[4] = {0, 1, 2, 3};
constexpr float kShowSeconds = 2.0f;
// Has to outlast the coin flight: 0.5 s hidden, then 0.3 + 0.3 + 0.5 s in the air, lands at 1.6 s,
// before the next level is laid out at 2.0 s.
constexpr float kResolveSeconds = 2.0f;

// Rows are found by position, level - 1, and not by their level field, so they must stay in
// ascending order without gaps.
const CatLevelData catLevelDatas[MiniFindCatScene::kLevelCount] = {
    {1, 2, 1, 0.75f, 1}, {2, 2, 2, 0.75f, 1}, {3, 2, 3, 0.75f, 1}, {4, 2, 3, 0.75f, 2}, {5, 2, 4, 0.75f, 2},
    {6, 3, 4, 0.5f, 2},  {7, 3, 4, 0.5f, 3},  {8, 3, 5, 0.5f, 3},  {9, 3, 5, 0.5f, 3},  {10, 3, 5, 0.5f, 3},
    {11, 3, 5, 0.5f, 3}, {12, 3, 5, 0.5f, 3}, {13, 3, 5, 0.5f, 3}, {14, 3, 6, 0.5f, 3}, {15, 3, 6, 0.5f, 3},
    {16, 4, 6, 0.3f, 4}, {17, 4, 6, 0.3f, 4}, {18, 4, 6, 0.3f, 4}, {19, 4, 7, 0.3f, 4}, {20, 4, 7, 0.3f, 4},
    {21, 4, 7, 0.3f, 4}, {22, 4, 7, 0.3f, 4}, {23, 4, 7, 0.3f, 4}, {24, 4, 7, 0.3f, 4}, {25, 4, 7, 0.3f, 4},
    {26, 4, 8, 0.3f, 4}, {27, 4, 8, 0.3f, 4}, {28, 4, 8, 0.3f, 4}, {29, 4, 8, 0.3f, 4}, {30, 4, 8, 0.3f, 5},
};

MiniGTools* tools() { return MiniGTools::getInstance(); }

}  // namespace

const CatLevelData& MiniFindCatScene::levelData(int level) {
    if (level < 1) {
        STAGE_LOG_ERROR(kTag, "find the cat: no level %d; level 1 used", level);
        level = 1;
    }
    // Past the table the last row repeats: level 31 gives min(31, 30) - 1 = 29, the row of level
    // 30.
    return catLevelDatas[std::min(level, kLevelCount) - 1];
}

float MiniFindCatScene::boxLayerScale(int boxes) { return boxes <= 2 ? 0.9f : boxes == 3 ? 0.8f : 0.7f; }

Scene* MiniFindCatScene::createScene() { return sceneWith(create()); }

MiniFindCatScene* MiniFindCatScene::create() { return createInitialised(new MiniFindCatScene()); }

// The frames and the armature are loaded here because init looks the armature up before it builds
// anything.
MiniFindCatScene::MiniFindCatScene() {
    gameIndex = MINI_GAME_FIND_CAT;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(MiniGTools::kFindCatSheet);
    ArmatureDataManager::getInstance()->addArmatureFileInfo(MiniGTools::kFindCatArmature);
}

MiniFindCatScene::~MiniFindCatScene() { tools()->stopAllSound(); }

bool MiniFindCatScene::init() {
    if (!MiniBaseLayer::init()) return false;
    if (!ArmatureDataManager::getInstance()->getArmatureData(kArmature)) {
        // Without boxes there is no game: the preview stays on screen.
        STAGE_LOG_ERROR(kTag, "find the cat: the armature %s (%s) is missing; the game cannot start", kArmature,
                        MiniGTools::kFindCatArmature);
        return false;
    }
    // The layout must come first: startGame writes to the labels and lays out against the widgets
    // found there.
    buildLayout();
    startGame();
    return true;
}

void MiniFindCatScene::buildLayout() {
    const Size win = winSize();
    Node* root = ui::LayoutReader::createNode(kLayout);
    if (root) {
        addChild(root, 0);
        gameRoot = ui::seekWidgetByName(root, "Panel_Game");
    } else {
        STAGE_LOG_ERROR(kTag, "%s cannot be read; find the cat is played on a bare screen", kLayout);
    }
    // Also reached when the layout was read but holds no "Panel_Game"; the plain widget gives the
    // later code a parent in both cases.
    if (!gameRoot) {
        gameRoot = Widget::create();
        addChild(gameRoot, 0);
    }
    gameRoot->setContentSize(win);
    setupTopBar(gameRoot);
    MiniGTools::fillWindow(ui::seekNodeByName(gameRoot, "Image_Bg"));
    levelLabel = ui::seekNodeByName(gameRoot, "Label_Round");
    coinLabel = ui::seekNodeByName(gameRoot, "Label_Coin");

    boxLayer = LayerColor::create(Color4B(0, 0, 0, 0));
    // The layer's own colour is fully transparent black; if it cascaded, the boxes inside would be
    // drawn invisible too.
    boxLayer->setCascadeOpacityEnabled(false);
    boxLayer->setCascadeColorEnabled(false);
    gameRoot->addChild(boxLayer, 5);

    _points[0] = Vec2(0.25f * win.width, 0.2f * win.height);
    _points[1] = Vec2(0.75f * win.width, 0.55f * win.height);
    _points[2] = Vec2(0.25f * win.width, 0.55f * win.height);
    _points[3] = Vec2(0.75f * win.width, 0.2f * win.height);
    addTouchListener([this](Touch* touch) { return onPick(touch->getLocation()); });
}

// Shows two empty boxes as a backdrop for the countdown. They belong to the intro layer and not to
// pausableNodes, so the level code never sees them.
void MiniFindCatScene::startGame() {
    countdownStep = 0;
    levelNumber = 1;
    score = 0;
    phase = 1;
    refresh();
    const Size win = winSize();
    Layer* intro = Layer::create();
    intro->setScale(0.8f);
    addChild(intro, 9, kIntroTag);
    for (float x : {0.25f, 0.75f})
        if (Box* box = Box::create(kArmature, BOXSTATE_EMPTY)) {
            box->setPosition(x * win.width, 0.4f * win.height);
            intro->addChild(box);
        }
    startCountdown(EFFECT_MUSIC_CAT_BG);
}

void MiniFindCatScene::onCountdownAdvance(int step) {
    // The earlier steps only change the countdown picture; the first level waits for the last one.
    if (step < 4) return;
    removeChildByTag(kIntroTag);
    layoutLevel();
}

void MiniFindCatScene::setSlots(int boxes) {
    const Size win = winSize();
    if (boxes <= 2) {
        _points[0] = Vec2(0.25f * win.width, 0.4f * win.height);
        _points[1] = Vec2(0.75f * win.width, 0.4f * win.height);
    } else if (boxes == 3) {
        _points[0] = Vec2(0.25f * win.width, 0.2f * win.height);
        _points[1] = Vec2(0.75f * win.width, 0.2f * win.height);
        _points[2] = Vec2(0.5f * win.width, 0.6f * win.height);
    } else {
        _points[0] = Vec2(0.2f * win.width, 0.2f * win.height);
        _points[1] = Vec2(0.8f * win.width, 0.2f * win.height);
        _points[2] = Vec2(0.2f * win.width, 0.6f * win.height);
        _points[3] = Vec2(0.8f * win.width, 0.6f * win.height);
    }
}

void MiniFindCatScene::layoutLevel() {
    // Takes the previous level's boxes off the screen before the list drops its references, which
    // keep them alive during the loop.
    for (auto it = pausableNodes.rbegin(); it != pausableNodes.rend(); ++it)
        if ((*it)->getParent()) (*it)->removeFromParent();
    pausableNodes.clear();

    const CatLevelData& row = levelData(levelNumber);
    // At least 2, or swapOnce would search forever for a second slot; at most 4, the size of the
    // slot and drawing-order arrays.
    boxCount = std::clamp(row.boxes, 2, 4);
    swapCount = row.swaps;
    swapTime = row.swapTime;
    setSlots(boxCount);
    boxLayer->runAction(ScaleTo::create(0.2f, boxLayerScale(boxCount)));
    catSlot = rand() % boxCount;
    for (int j = 0; j < boxCount; ++j) {
        Box* box = Box::create(kArmature, j == catSlot ? BOXSTATE_CAT : BOXSTATE_EMPTY);
        if (!box) continue;
        box->setPosition(_points[j]);
        // The target is the slot a box stands in or is moving to. Lookups go by it, since the
        // order of pausableNodes stays as created while the boxes trade places.
        box->setTarget(j);
        boxLayer->addChild(box, 5);
        box->setLocalZOrder(kZOrders[j]);
        pausableNodes.emplace_back(box);
    }
    phase = 1;
    catFound = false;
    swapsDone = 0;
    for (const RefPtr<Node>& node : pausableNodes) static_cast<Box*>(node.get())->playInitAnimation();
    // Level 1 accepts a pick after 2.0 + 1 x 0.75 = 2.75 s, level 30 after 2.0 + 8 x 0.3 = 4.4 s.
    runAction(Sequence::create(DelayTime::create(kShowSeconds), CallFunc::create([this] { swapOnce(); })));
    // From here on levelNumber names the next level, so code that needs the level in play must
    // subtract 1.
    levelNumber += 1;
}

Box* MiniFindCatScene::boxOfSlot(int slot) const {
    for (const RefPtr<Node>& node : pausableNodes) {
        auto* box = static_cast<Box*>(node.get());
        if (box->getTarget() == slot) return box;
    }
    return nullptr;
}

// Ends a move that still runs when the next swap is due, as the move and the layer's delay last
// equally long. It must run before the targets are exchanged, because it places the box by its
// current target.
void MiniFindCatScene::snapHome(Box* box) {
    if (!box || box->getNumberOfRunningActions() == 0) return;
    box->stopAllActions();
    box->setPosition(_points[box->getTarget()]);
    box->setLocalZOrder(kZOrders[box->getTarget()]);
}

void MiniFindCatScene::swapOnce() {
    if (phase == kPhaseOver) return;
    // The first swap always moves the cat. catSlot keeps the starting slot and is not updated
    // afterwards; where the cat is now follows from the box's state and target.
    const int a = swapsDone == 0 ? catSlot : rand() % boxCount;
    int b = rand() % boxCount;
    while (b == a) b = rand() % boxCount;
    Box* boxA = boxOfSlot(a);
    Box* boxB = boxOfSlot(b);
    snapHome(boxA);
    snapHome(boxB);
    if (!boxA || !boxB) {
        STAGE_LOG_ERROR(kTag, "find the cat: no box in slot %d or %d; the swaps stop", a, b);
        return;
    }
    swapsDone += 1;
    // The targets change at once, before the boxes have travelled, so a lookup during the move
    // already gives the new slots.
    boxA->setTarget(b);
    boxB->setTarget(a);
    boxA->runAction(MoveTo::create(swapTime, _points[b]));
    boxA->setLocalZOrder(kZOrders[b]);
    boxB->runAction(MoveTo::create(swapTime, _points[a]));
    boxB->setLocalZOrder(kZOrders[a]);
    runAction(Sequence::create(DelayTime::create(swapTime), CallFunc::create([this] {
                                   if (swapsDone < swapCount) {
                                       swapOnce();
                                       return;
                                   }
                                   // Picks open as the closing pulse starts, so a tap during its
                                   // 0.4 s counts.
                                   phase = 2;
                                   for (const RefPtr<Node>& node : pausableNodes)
                                       node->runAction(
                                           Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 1.0f)));
                               })));
}

Box* MiniFindCatScene::boxAt(const Vec2& worldPoint) const {
    // The boxes are drawn through the box layer's scale: test in its space.
    const Vec2 p = boxLayer->convertToNodeSpace(worldPoint);
    for (int c : kCheckSeq) {
        Box* box = boxOfSlot(c);
        if (box && box->collisionRect().containsPoint(p)) return box;
    }
    return nullptr;
}

bool MiniFindCatScene::onPick(const Vec2& worldPoint) {
    if (phase != 2) return false;
    Box* picked = boxAt(worldPoint);
    // A tap beside the boxes is consumed but leaves the phase at 2, so the player can try again.
    if (!picked) return true;
    // Closes the pick at once; a second tap while the boxes open is refused above.
    phase = 1;
    picked->setSelected(true);
    if (picked->getState() == BOXSTATE_EMPTY) {
        picked->playOpenWrongAnimation(0);
        tools()->playEffect(EFFECT_MUSIC_JUNK);
        for (const RefPtr<Node>& node : pausableNodes) {
            auto* box = static_cast<Box*>(node.get());
            // The boxes not picked open half a second later, revealing the cat after the wrong
            // box.
            if (!box->getSelected()) box->playOpenAnimation(0.5f);
        }
    } else {
        picked->playOpenAnimation(0);
        catFound = true;
        tools()->playEffect(EFFECT_MUSIC_CAT_MEOW);
        // The coins start where the box is drawn.
        const Vec2 from = convertToNodeSpace(boxLayer->convertToWorldSpace(picked->getPosition()));
        // levelNumber is already one ahead: in level 15 it is 16, and row 16 would pay 4 coins
        // instead of 3.
        const int coins = levelData(levelNumber - 1).coins;
        for (int i = 0; i < coins; ++i)
            flyCoin(
                from, 0.5f, coinLabel,
                [this] {
                    // The score grows as each coin lands, not at the pick. The refresh also moves
                    // the level label on to the coming level.
                    score += 1;
                    refresh();
                    tools()->playEffect(EFFECT_MUSIC_COIN1);
                },
                true);
    }
    phase = 1;
    runAction(Sequence::create(DelayTime::create(kResolveSeconds), CallFunc::create([this] {
                                   if (catFound)
                                       layoutLevel();
                                   else
                                       showGameOverPanel();
                               })));
    return true;
}

void MiniFindCatScene::refresh() {
    MiniGTools::setLabelText(levelLabel, std::to_string(levelNumber));
    MiniGTools::setLabelText(coinLabel, std::to_string(score));
}

// Nothing is reset in place: a newly built scene starts again at level 1 with score 0.
void MiniFindCatScene::restartGame() {
    MiniBaseLayer::restartGame();
    Director::getInstance()->replaceScene(createScene());
}
