/*
 * Runs the delivery drive as a state machine: intro, driving, parking, parked. init() builds the
 * HUD, road and van, then a countdown leads to startGame(), which starts a frame timer and a wave
 * timer. tick() settles hits, scrolling, passes and progress, while wave() sends new cars. Full
 * progress stops the waves and shows the parking markers; once the van's point lies on one, the
 * run ends in scoring and star marking. Each car is held both by _traffic and by the traffic
 * layer, so it has to leave both.
 */
#include "Express/ExpressGameForm.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "Data/ResourceManager.h"
#include "Express/Car.h"
#include "Express/ExpressLevelData.h"
#include "Hall/GameScene.h"
#include "Hall/NavMenuForm.h"
#include "Kitchen/MarkStarsForm.h"
#include "Kitchen/OrderScore.h"
#include "Platform/MavSDK.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/scene/Label.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Layout.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/LoadingBar.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "express";
constexpr int kBlinkTag = 6601;
// Lanes where the map gives none: about 120 px apart around the middle.
constexpr float kDefaultLaneOffsets[ExpressGameForm::kLanes] = {150, 30, -90, -210};
// The van's box when its picture is missing.
const Size kVanFallbackSize(200, 100);

SoundManage* sound() { return SoundManage::getInstance(); }
GTools* tools() { return GTools::getInstance(); }
}  // namespace

ExpressGameForm::ExpressGameForm() : Form(kWindowId) {
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* sender) { showPauseLayer(sender); }, notify::kPauseGame);
}

ExpressGameForm::~ExpressGameForm() {
    // The observer's callback captures this, so it must be gone before the form is.
    NotificationCenter::getInstance()->removeAllObservers(this);
    ResourceManager::getInstance()->delayClearMemory();
}

bool ExpressGameForm::init() {
    if (!Form::init()) return false;
    return createUI();
}

// ---------------------------------------------------------------- set-up

bool ExpressGameForm::createUI() {
    sound()->playMusic(kMusic);
    buildHud();
    _roadLayer = Layer::create();
    _trafficLayer = Layer::create();
    _frontLayer = Layer::create();
    addChild(_roadLayer, 0);
    addChild(_trafficLayer, 1);
    addChild(_frontLayer, 2);
    // Comes after the layers, which receive the map copies, and before the van, whose start height
    // laneHeight() takes from the _lanes filled here.
    buildRoad();

    // Row 0 is the van's; wave() draws its car ids from 1 upwards.
    auto* van = ui::ImageView::create(ExpressLevelDatas[0].image);
    if (!van->hasPicture()) {
        STAGE_LOG_WARN(kTag, "the van's picture \"%s\" is missing; it drives as a plain box", ExpressLevelDatas[0].image);
        // Adapting to the picture is switched off first so that the fallback size holds and the
        // contact tests have a real box.
        van->ignoreContentAdaptWithSize(false);
        van->setContentSize(kVanFallbackSize);
    }
    van->setPosition(Vec2(kVanStartX, laneHeight(kVanStartLane)));
    // The van's user int is its current lane: swipeTo() updates it and Car::AI() reads it to keep
    // its distance.
    van->setUserInt(kVanStartLane);
    _trafficLayer->addChild(van);
    setCar(van);

    // Last, because without a readable countdown it calls startGame() at once, and that needs the
    // van and the road in place.
    playEnterGameAnimation();
    return true;
}

void ExpressGameForm::buildHud() {
    _hud = ui::LayoutReader::createNode(kHudLayout);
    Widget* swipe = nullptr;
    if (_hud) {
        addChild(_hud, kHudZOrder);
        tools()->autoLayoutNode(getChildWidgetByName(_hud, "Img_Prgress_Bg"), {LayoutCode::CENTER_X});
        _bar = dynamic_cast<ui::LoadingBar*>(getChildWidgetByName(_hud, "LoadingBar_Match"));
        _pauseButton = getChildWidgetByName(_hud, "Img_Pause");
        swipe = getChildWidgetByName(_hud, "Panel_Swipe");
        if (!_bar || !_pauseButton || !swipe)
            STAGE_LOG_WARN(kTag, "%s lacks \"LoadingBar_Match\", \"Img_Pause\" or \"Panel_Swipe\"; the game goes on without",
                           kHudLayout);
    } else {
        STAGE_LOG_WARN(kTag, "%s cannot be read; the game shows no progress bar or pause button", kHudLayout);
    }
    if (!swipe) {
        // Lane changes must stay possible: a plain area over the whole window.
        auto* area = ui::Layout::create();
        area->setContentSize(_winSize);
        // One level below the HUD, so a pause button found in the layout stays in front of this
        // full-window area.
        addChild(area, kHudZOrder - 1);
        swipe = area;
    }
    swipe->setTouchEnabled(true);
    swipe->addTouchEventListener([this, swipe](Ref*, Widget::TouchEventType type) {
        // Just the end point matters: swipeTo() measures from the van to it, not from where the
        // finger went down.
        if (type == Widget::TouchEventType::ENDED) swipeTo(swipe->getTouchEndPosition());
    });
    if (_pauseButton) {
        _pauseButton->setTouchEnabled(true);
        _pauseButton->addTouchEventListener(
            [this](Ref*, Widget::TouchEventType type) { onPausePressed(_pauseButton, static_cast<int>(type)); });
    }
}

void ExpressGameForm::buildRoad() {
    const float h = _winSize.height;
    // Copies 0 and 1 go under the traffic, 2 and 3 over it. In each pair the even copy starts at x
    // 0 and the odd one at kMapWidth. tick() relies on this order, as it scrolls _maps in
    // neighbouring pairs.
    for (int i = 0; i < 4; ++i) {
        Node* copy = ui::LayoutReader::createNode(kMapLayout);
        if (!copy) {
            STAGE_LOG_WARN(kTag, "%s cannot be read; the road is bare and the van parks where it is", kMapLayout);
            _maps.clear();
            break;
        }
        const bool road = i < 2;
        copy->setPosition(Vec2((i % 2) * kMapWidth, h / 2));
        if (road) {
            for (const char* name : {"Panel_Sky", "Panel_Game"}) hideSubWidgetByName(copy, name);
            _roadLayer->addChild(copy);
        } else {
            // Only the sky part is drawn over the traffic.
            for (const char* name : {"Img_Road", "Panel_WalkWay_Top", "Panel_WalkWay_Bottom", "Panel_Game"})
                hideSubWidgetByName(copy, name);
            _frontLayer->addChild(copy);
        }
        _maps.push_back(copy);
    }

    Node* a = _maps.empty() ? nullptr : _maps[0];
    Node* b = _maps.empty() ? nullptr : _maps[1];
    bool lanesRead = a != nullptr;
    for (int i = 0; i < kLanes; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "Img_Car_%d", i + 1);
        Node* marker = a ? ui::Helper::seekNodeByName(a, name) : nullptr;
        if (!marker) lanesRead = false;
        // In a window 640 high the fallback gives 470, 350, 230 and 110 for lanes 0 to 3, so lane
        // 0 is the top one.
        _lanes[i] = marker ? tools()->toWorldPoint(marker).y : h / 2 + kDefaultLaneOffsets[i];
    }
    // A single missing marker discards the heights already read, so that measured and default
    // lanes are never mixed, which could leave two of them overlapping.
    if (a && !lanesRead) {
        STAGE_LOG_WARN(kTag, "%s lacks a lane marker \"Img_Car_1\" to \"Img_Car_4\"; all four lanes take their usual heights",
                       kMapLayout);
        for (int i = 0; i < kLanes; ++i) _lanes[i] = h / 2 + kDefaultLaneOffsets[i];
    }

    int missing = 0;
    for (auto [copy, name] : {std::pair{a, "Img_Parking"}, std::pair{b, "Img_Parking"}, std::pair{a, "Img_Parking_1"},
                              std::pair{b, "Img_Parking_1"}}) {
        // Without a map both copies are null: nothing counts as missing and _parking stays empty,
        // which later makes the van park on the spot.
        if (!copy) continue;
        Node* marker = ui::Helper::seekNodeByName(copy, name);
        if (!marker || !ui::Helper::seekNodeByName(marker, "Panel_Block")) {
            ++missing;
            continue;
        }
        // Hidden until beginParking(). The position in _parking is the marker number handed to
        // parkOn().
        marker->setVisible(false);
        _parking.push_back(marker);
    }
    if (a && missing > 0)
        STAGE_LOG_WARN(kTag, "%s: %d of the 4 parking spots lack \"Img_Parking\"/\"Img_Parking_1\" with a \"Panel_Block\"%s",
                       kMapLayout, missing, _parking.empty() ? "; the van parks where it is" : "");
}

// Clamping keeps the index inside _lanes: lane 4 gives the height of lane 3, and -1 that of lane
// 0.
float ExpressGameForm::laneHeight(int lane) const { return _lanes[std::clamp(lane, 0, kLanes - 1)]; }

// ---------------------------------------------------------------- intro

void ExpressGameForm::playEnterGameAnimation() {
    Node* countdown = ui::LayoutReader::createNode(kCountdownLayout);
    ui::ActionTimeline* clip = countdown ? ui::LayoutReader::createTimeline(kCountdownLayout) : nullptr;
    if (!countdown || !clip || !clip->IsAnimationInfoExists(kCountdownClip)) {
        STAGE_LOG_WARN(kTag, "%s or its clip \"%s\" cannot be read; the game starts without a countdown",
                       kCountdownLayout, kCountdownClip);
        startGame();
        return;
    }
    addChild(countdown, kHudZOrder);
    tools()->layoutCenter(getChildWidgetByName(countdown, "Img_Center"));
    countdown->runAction(clip);
    clip->setLastFrameCallFunc([this, countdown, clip] {
        clip->clearFrameEventCallFunc();
        clip->clearLastFrameCallFunc();
        countdown->removeFromParent(true);
        startGame();
    });
    clip->play(kCountdownClip, false);
}

void ExpressGameForm::startGame() {
    if (_van)
        _van->runAction(Sequence::create(MoveTo::create(kVanEntryTime, Vec2(kVanX, _van->getPositionY())),
                                         CallFunc::create([this] {
                                             // Progress can be filled through setProgress() during
                                             // the drive-in, and tick() then begins parking. The
                                             // test keeps this late callback from turning that
                                             // state back into driving.
                                             if (_state == STATE_INTRO) _state = STATE_DRIVING;
                                         })));
    _roadSpeed = kRoadSpeed;
    // Both timers already run during the drive-in: the road scrolls and cars appear, but hits and
    // passes count only in STATE_DRIVING.
    schedule([this](float dt) { tick(dt); }, kTickKey);
    schedule([this](float dt) { wave(dt); }, kWaveInterval, kWaveKey);
    sound()->playSound(kStartSound);
}

// ---------------------------------------------------------------- frames

void ExpressGameForm::tick(float dt) {
    if (_state == STATE_PARKED || !_van) return;
    const Rect vanBox = tools()->toWorldRect(_van);

    // Every car touching the van is a hit, so none of them can count as passed later.
    int newHits = 0;
    bool touching = false;
    for (const RefPtr<Car>& car : _traffic) {
        if (!tools()->toWorldRect(car.get()).intersectsRect(vanBox)) continue;
        touching = true;
        // The flag makes a car cost progress once, however many frames the contact lasts, and also
        // bars it from counting as a pass.
        if (_state == STATE_DRIVING && !car->getHasCollision()) {
            car->setHasCollision(true);
            ++newHits;
        }
    }
    // Worked out afresh every frame, so the road regains its full speed as soon as no car touches
    // the van.
    _roadSpeed = touching && _state == STATE_DRIVING ? kRoadSpeedTouching : kRoadSpeed;
    if (newHits > 0) {
        sound()->playSound(kHitSound);
        // Two cars first touched in the same frame cost two steps; the result stops at 0.
        _progress = std::max(0, _progress - kProgressStep * newHits);
        showHitText();
    }

    // A frame twice as long scrolls twice as far, in step with the cars' own movement.
    const float distance = dt / Car::kFrame * _roadSpeed;
    for (Node* map : _maps) map->setPositionX(map->getPositionX() - distance);
    for (size_t i = 0; i + 1 < _maps.size(); i += 2) {
        Node* first = _maps[i];
        Node* second = _maps[i + 1];
        // Placed relative to its partner rather than at a fixed x, so overshoot leaves no gap:
        // with the first copy 5 px past -kMapWidth and the second at -5, the first goes to
        // kMapWidth - 5.
        if (first->getPositionX() <= -kMapWidth) first->setPositionX(second->getPositionX() + kMapWidth);
        if (second->getPositionX() <= -kMapWidth) second->setPositionX(first->getPositionX() + kMapWidth);
    }

    const float vanX = _van->getPositionX();
    // Runs from the back because erase() shifts the later elements down; going forward would skip
    // the car after each one removed.
    for (size_t i = _traffic.size(); i-- > 0;) {
        Car* car = _traffic[i].get();
        // A car is passed once its x falls below the van's; the dirty flag keeps it from scoring
        // again in later frames.
        if (_state == STATE_DRIVING && !car->getHasCollision() && !car->getIsDirty() && car->getPositionX() < vanX) {
            car->setIsDirty(true);
            _progress = std::min(kProgressFull, _progress + kProgressStep);
        }
        if (car->getPositionX() < kCarGone) {
            // Leaves the layer first, while the entry in _traffic still holds the car; the erase
            // then gives up that reference.
            car->removeFromParent(true);
            _traffic.erase(_traffic.begin() + static_cast<long>(i));
        }
    }
    refresh(nullptr);

    // Follows the pass count, so the frame that fills the bar also starts parking, and the marker
    // test below already runs in that same frame.
    if (_progress >= kProgressFull && (_state == STATE_INTRO || _state == STATE_DRIVING)) beginParking();

    if (_state == STATE_PARKING) {
        // The van's point, not its box, has to lie inside a block, so merely brushing a spot with
        // the picture does not park it.
        const Vec2 at = tools()->toWorldPoint(_van);
        for (size_t i = 0; i < _parking.size(); ++i) {
            Node* block = ui::Helper::seekNodeByName(_parking[i], "Panel_Block");
            if (block && tools()->toWorldRect(block).containsPoint(at)) {
                parkOn(static_cast<int>(i));
                // parkOn() has ended the drive, so a second block under the same point must not be
                // tried.
                break;
            }
        }
    }
}

void ExpressGameForm::showHitText() {
    char text[16];
    std::snprintf(text, sizeof text, "-%d", kProgressStep);
    Label* label = Label::createWithTTF(text, kHitFont, 50);
    if (label) {
        label->enableOutline(Color4B(0, 0, 0, 255), 1);
        label->setTextColor(Color4B(255, 0, 0, 255));
        label->setPosition(_van->getPosition());
        addChild(label, kHitZOrder);
        // The text drifts towards the middle of the window: down from the upper half, up from the
        // lower, so it stays in view.
        const float drift = _van->getPositionY() > _winSize.height / 2 ? -200 : 200;
        label->runAction(Sequence::create(MoveBy::create(1.5f, Vec2(0, drift)), RemoveSelf::create()));
    }
    _van->runAction(Sequence::create(TintTo::create(0.2f, Color3B::RED), TintTo::create(0.2f, Color3B::WHITE)));
}

void ExpressGameForm::wave(float) {
    const int id = tools()->random(1, 4);
    // Drawn again until it differs from the lane of the last car sent, so two successive spawns
    // from waves never start in the same lane.
    int lane = tools()->random(0, kLanes);
    while (lane == _lastLane) lane = tools()->random(0, kLanes);
    if (!spawnCar(id, lane)) {
        // One bit per id limits the warning to once for each car: id 3 tests and sets bit value 8.
        if (!(_missingCars & (1u << id))) {
            _missingCars |= 1u << id;
            STAGE_LOG_WARN(kTag, "car %d cannot be built (picture \"%s\"); its waves count as a free pass", id,
                           ExpressLevelDatas[id].image);
        }
        // The road stays empty there: the van drives by freely, so the order can still end.
        if (_state == STATE_DRIVING) _progress = std::min(kProgressFull, _progress + kProgressStep);
        return;
    }
    // Set only after a successful spawn; a failed wave leaves the earlier lane as the one to
    // avoid.
    _lastLane = lane;
}

Car* ExpressGameForm::spawnCar(int id, int lane) {
    Car* car = Car::create(id);
    if (!car) return nullptr;
    // Clamped just as laneHeight() does, so the stored lane and the height agree even for a number
    // out of range.
    car->setTrack(std::clamp(lane, 0, kLanes - 1));
    car->setPosition(Vec2(_winSize.width + kSpawnBeyond, laneHeight(lane)));
    // Gives the car its way to the van, the other cars and the lane heights; without it the car
    // would neither detect contact nor change lanes.
    car->setGameLayer(this);
    _trafficLayer->addChild(car);
    car->setIsAIEnabeled(true);
    _traffic.emplace_back(car);
    ++_spawned;
    return car;
}

// Changes only the number and the bar; parking, if the value is full, begins in the next tick().
void ExpressGameForm::setProgress(int progress) {
    _progress = std::clamp(progress, 0, kProgressFull);
    refresh(nullptr);
}

// ---------------------------------------------------------------- lanes

void ExpressGameForm::swipeTo(const Vec2& end) {
    // A swipe during a running lane move or bump is dropped, not queued, so two moves never pull
    // at the van together.
    if (_bLaneChanging || _state == STATE_PARKED || _pauseLayer || !_van) return;
    const Vec2 at = tools()->toWorldPoint(_van);
    // Touches close to the van are ignored, and one exactly level with it gives neither up nor
    // down.
    if (at.distance(end) <= kSwipeMin || at.y == end.y) return;
    const bool up = at.y < end.y;
    const int lane = _van->getUserInt();

    Rect probe = tools()->toWorldRect(_van);
    // Shifts the van's box towards the target lane; any car it overlaps there turns the move into
    // a bump.
    probe.origin.y += up ? kLaneProbe : -kLaneProbe;
    for (const RefPtr<Car>& car : _traffic) {
        if (!tools()->toWorldRect(car.get()).intersectsRect(probe)) continue;
        _bLaneChanging = true;
        const float x = _van->getPositionX();
        // The van leans towards the blocked lane and returns. Its user int is left alone, since
        // the lane has not changed.
        _van->runAction(Sequence::create(MoveTo::create(kBumpTime, Vec2(x, laneHeight(lane) + (up ? kBump : -kBump))),
                                         MoveTo::create(kBumpTime, Vec2(x, laneHeight(lane))),
                                         CallFunc::create([this] { _bLaneChanging = false; })));
        return;
    }
    // Up from lane 0 is refused, and so is down from lane 3, as 3 > kLanes - 2 = 2.
    if (up ? lane < 1 : lane > kLanes - 2) return;
    const int target = up ? lane - 1 : lane + 1;
    // Changed when the move starts, not when it ends, so the cars' decisions already treat the
    // target as the van's lane.
    _van->setUserInt(target);
    _bLaneChanging = true;
    _van->runAction(Sequence::create(MoveTo::create(kLaneMoveTime, Vec2(_van->getPositionX(), laneHeight(target))),
                                     CallFunc::create([this] { _bLaneChanging = false; })));
}

// ---------------------------------------------------------------- parking

void ExpressGameForm::beginParking() {
    // No new cars may come while the van looks for a spot; those on the road are sent off below
    // and are still removed by tick().
    unschedule(kWaveKey);
    _state = STATE_PARKING;
    for (const RefPtr<Car>& car : _traffic) car->exit();
    if (_parking.empty()) {
        // With no marker to reach, tick() could never end the game, so the van parks where it is;
        // -1 stands for no marker.
        parkOn(-1);
        return;
    }
    for (Node* marker : _parking) {
        marker->setVisible(true);
        Action* blink = RepeatForever::create(Blink::create(1, 1));
        // The tag lets parkOn() stop the blinking without touching other actions of the marker.
        blink->setTag(kBlinkTag);
        marker->runAction(blink);
    }
}

void ExpressGameForm::parkOn(int marker) {
    if (marker >= 0) {
        Node* spot = _parking[static_cast<size_t>(marker)];
        spot->stopAllActionsByTag(kBlinkTag);
        // The blink may have been stopped in its hidden phase, so the chosen spot is shown
        // explicitly.
        spot->setVisible(true);
    }
    _parkedMarker = marker;
    // From here tick() returns at once, which halts the road, and swipes are ignored.
    _state = STATE_PARKED;
    delayExecute(this, kGameOverDelay, [this] { showGameOver(); });
}

void ExpressGameForm::showGameOver() {
    // Guards the scoring and the Next button against running twice.
    if (_bGameOver) return;
    _bGameOver = true;
    addParticleOnNode(kFinishParticle, this, Vec2(_winSize.width / 2, _winSize.height / 2), kHudZOrder);
    order::scoreCurrentOrder();
    GameScene* day = GameScene::running();
    NavMenuForm* nav = day ? day->getNavForm() : nullptr;
    if (!nav) {
        STAGE_LOG_WARN(kTag, "no navigation bar to offer Next; the star marking opens at once");
        openStarMarking();
        return;
    }
    // The continuation finds the form again: it holds nothing that may be gone.
    nav->showNext([] {
        GameScene* scene = GameScene::running();
        if (!scene) return;
        if (NavMenuForm* bar = scene->getNavForm()) bar->hideNext();
        // The cast gives null if another node has become current by the time Next is pressed, and
        // then nothing opens.
        if (auto* game = dynamic_cast<ExpressGameForm*>(scene->getCurrentNode()))
            game->delayExecute(game, kStarMarkingDelay, [game] { game->openStarMarking(); });
    });
}

void ExpressGameForm::openStarMarking() {
    sound()->playSound(kPopupSound);
    // The checkout follows the stars; the callback reaches for the day, not this form.
    auto toCheckout = [] {
        if (GameScene* scene = GameScene::running()) scene->showWinForm(WINDOW_ID_CHECKOUT);
        sound()->playMusic(kCheckoutMusic);
    };
    MarkStarsForm* stars = MarkStarsForm::create();
    if (!stars) {
        STAGE_LOG_WARN(kTag, "the star marking cannot be shown; the checkout follows at once");
        toCheckout();
        return;
    }
    stars->setCloseCallback(toCheckout);
    stars->show();
}

void ExpressGameForm::refresh(Ref*) {
    // _bar is null when the layout or its bar could not be found; progress then counts on unseen.
    if (_bar) _bar->setPercent(static_cast<float>(_progress));
}

// ---------------------------------------------------------------- pause

void ExpressGameForm::onPausePressed(Widget* button, int type) {
    const auto phase = static_cast<Widget::TouchEventType>(type);
    if (phase == Widget::TouchEventType::BEGAN) {
        ButtonAction(button);
        sound()->playSound(kButtonSound);
    } else if (phase == Widget::TouchEventType::ENDED) {
        delayEnableWidget(button, kButtonLock);
        // The panel opens after a delay, and showPauseLayer() tests the state at that later
        // moment, so a drive that has ended meanwhile is not paused.
        delayExecute(this, kPauseOpenDelay, [this] { showPauseLayer(nullptr); });
    }
}

void ExpressGameForm::pauseTraffic(bool pause) {
    // Cars have timers and actions of their own, so each is halted and restarted along with the
    // form.
    for (const RefPtr<Car>& car : _traffic) pause ? car->pause() : car->resume();
}

void ExpressGameForm::showPauseLayer(Ref*) {
    // The pause button and the kPauseGame notification both arrive here. Outside STATE_DRIVING, or
    // with a panel already open, the request is dropped.
    if (_state != STATE_DRIVING || _pauseLayer) return;
    Node* panel = ui::LayoutReader::createNode(kPauseLayout);
    if (!panel) {
        STAGE_LOG_WARN(kTag, "%s cannot be read; the game does not pause", kPauseLayout);
        return;
    }
    // Done only once the panel exists: pausing before a failed load would leave a halted game with
    // no button to resume it.
    pause();
    pauseTraffic(true);
    // The panel takes every touch: nothing under it (lanes, the pause button) answers.
    if (auto* root = dynamic_cast<Widget*>(panel)) {
        root->setTouchEnabled(true);
        root->setSwallowTouches(true);
    }
    addChild(panel, kHudZOrder);
    _pauseLayer = panel;
    Widget* content = getChildWidgetByName(panel, "Panel_Content");
    tools()->layoutCenter(content);
    if (content && MavSDK::HaveNativeAd()) {
        const float h = _winSize.height;
        const Size size = content->getContentSize();
        // Lifts the panel to make room below it. In a window 640 high with a panel of 300, y
        // becomes 470 and the ad is 640 - 300 - 50 = 290 high. If the panel's world y is 470 as
        // well, the ad starts at 470 - 150 - 290 = 30.
        content->setPositionY(h / 2 + size.height / 2);
        const Vec2 at = tools()->toWorldPoint(content);
        const float adHeight = h - size.height - 50;
        MavSDK::ShowNativeAdWithRect(static_cast<int>(at.x - size.width / 2),
                                     static_cast<int>((at.y - size.height / 2) - adHeight),
                                     static_cast<int>(size.width), static_cast<int>(adHeight));
    }
    MavSDK::hideBannerAD();
    for (const char* name : {"Img_Home", "Img_Resume"}) {
        Widget* button = getChildWidgetByName(panel, name);
        if (!button) continue;
        const bool home = std::string(name) == "Img_Home";
        button->setTouchEnabled(true);
        button->addTouchEventListener([this, button, home](Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::BEGAN) {
                ButtonAction(button);
                sound()->playSound(kButtonSound);
            } else if (type == Widget::TouchEventType::ENDED) {
                // Hidden before either branch, so the ad does not outlast the panel whichever
                // button is used.
                MavSDK::HideNativeAd();
                delayEnableWidget(button, kButtonLock);
                home ? leaveToMenu() : resumeGame();
            }
        });
    }
}

void ExpressGameForm::resumeGame() {
    if (!_pauseLayer) return;
    resume();
    pauseTraffic(false);
    Node* panel = _pauseLayer;
    // Cleared before the panel is removed, so the member never points at a removed node; a null
    // value also lets swipes and a new pause through again.
    _pauseLayer = nullptr;
    panel->removeFromParent(true);
}

// Only announces the wish to leave; the panel stays up and the game stays paused until an observer
// acts on it.
void ExpressGameForm::leaveToMenu() { NotificationCenter::getInstance()->postNotification(notify::kGoBackMenu); }
