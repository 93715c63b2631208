/*
 * Runs an endless fill cycle as two phases that start each other. Each phase starts a timed move
 * of the dot and a slide of the bar, then a scheduled update reads the fill from the dot until it
 * reaches its limit, unschedules itself and starts the opposite phase. The dot is thus the clock
 * for both.
 */
#include "GUI/Candle.h"

#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/ui/ImageView.h"

using namespace stage;

namespace {

constexpr const char* kTag = "candle";
constexpr const char* kUpKey = "Candle::up";
constexpr const char* kDownKey = "Candle::down";
// Tag of the bar's own slide, so that nothing else the bar runs is stopped.
constexpr int kSlideTag = 0x43414e44;

}  // namespace

Candle* Candle::create() { return createAuto<Candle>(); }

Candle::Candle() = default;

Candle::~Candle() = default;

bool Candle::init() {
    if (!LoadingBar::init()) return false;
    createUI();
    return true;
}

void Candle::loadTexture() { LoadingBar::loadTexture(kBarPicture, ui::TextureResType::LOCAL); }

void Candle::createUI() {
    loadTexture();
    // Read after the picture is loaded, because the bar takes its size from it; both the dot's
    // path and the slide are measured by this width.
    _barSize = getContentSize();
    if (_barSize.width <= 0) STAGE_LOG_WARN(kTag, "%s has no width; the candle stays empty and still", kBarPicture);
    setAnchorPoint(Vec2(1, 0.5f));
    setDirection(Direction::LEFT);
    setRotation(90);
    setPercent(0);

    _dot = ui::ImageView::create(kDotPicture);
    _dot->setPosition(Vec2::ZERO);
    _dot->setOpacity(0);
    addChild(_dot);

    moveToUp();
}

void Candle::slide(float dy) {
    // Vertical only and relative, so the bar stays where its screen put it.
    stopActionByTag(kSlideTag);
    Action* move = MoveBy::create(kHalfCycleSeconds, Vec2(0, dy));
    move->setTag(kSlideTag);
    runAction(move);
}

// With a width of 200, a dot at x 50 gives 25 %. A zero width gives 0, so the first rise never
// ends.
void Candle::followDot() { setPercent(_barSize.width > 0 ? _dot->getPositionX() / _barSize.width * 100 : 0); }

void Candle::moveToUp() {
    _bRising = true;
    _dot->stopAllActions();
    _dot->runAction(MoveTo::create(kHalfCycleSeconds, Vec2(_barSize.width, 0)));
    // From the rest height up by the bar's width, later from below it.
    slide(_bRisen ? 2 * _barSize.width : _barSize.width);
    _bRisen = true;
    schedule([this](float dt) { updateMoveUp(dt); }, kUpKey);
}

void Candle::updateMoveUp(float) {
    followDot();
    // The move ends exactly at the bar's width, so 100 is reached and the phase cannot hang.
    if (getPercent() < 100) return;
    unschedule(kUpKey);
    moveToDown();
}

void Candle::moveToDown() {
    _bRising = false;
    _dot->stopAllActions();
    _dot->runAction(MoveTo::create(kHalfCycleSeconds, Vec2::ZERO));
    slide(-2 * _barSize.width);
    schedule([this](float dt) { updateMoveDown(dt); }, kDownKey);
}

void Candle::updateMoveDown(float) {
    followDot();
    if (getPercent() > 0) return;
    unschedule(kDownKey);
    moveToUp();
}
