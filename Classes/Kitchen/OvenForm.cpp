/*
 * Runs an oven step as a one-way sequence held in _stage: 0 door shut, 1 door open and dish free,
 * 2 dish inside, 3 door shut again and switch live, 4 heating, 5 done. Touch handlers check the
 * stage, move it on and enable just the parts the next stage needs. The dials may be set at any
 * time up to stage 3. During heating, the pointer's position on the bar drives the percent
 * windows, which set the result and call the hooks of the derived form. endOfRun then unlocks the
 * door, whose opening offers the next step.
 */
#include "Kitchen/OvenForm.h"

#include <algorithm>
#include <cmath>

#include "Data/ResourceManager.h"
#include "GUI/DragDrop.h"
#include "GUI/UIGuideForm.h"
#include "Kitchen/StepSupport.h"
#include "Kitchen/ToppingDesk.h"
#include "Sound/SoundManage.h"
#include "Utils/GTools.h"
#include "Utils/Notifications.h"
#include "stage/actions/Actions.h"
#include "stage/base/Log.h"
#include "stage/input/NotificationCenter.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"
#include "stage/ui/LoadingBar.h"

using namespace stage;
using stage::ui::Widget;

namespace {
constexpr const char* kTag = "oven";
// atan2 yields radians, while node rotations are in degrees.
constexpr float kRadToDeg = 57.29578f;

void play(RES_SOUND_ID id) { SoundManage::getInstance()->playSound(id); }
}  // namespace

OvenForm::OvenForm(WINDOW_ID id) : Form(id) {}

OvenForm::~OvenForm() {
    // The observer's callback captures this form, so it must be gone before the form is.
    NotificationCenter::getInstance()->removeObserver(this, notify::kRestoreAfterMiniGame);
    ResourceManager::getInstance()->delayClearMemory();
}

bool OvenForm::init() {
    if (!Form::init()) return false;
    NotificationCenter::getInstance()->addObserver(
        this, [this](Ref* o) { refresh(o); }, notify::kRestoreAfterMiniGame);
    return createUI();
}

void OvenForm::refresh(Ref*) {
    // The hum is started again only while a run is in progress; at other stages the notification
    // changes nothing.
    if (_bHeating) SoundManage::getInstance()->playSound(kHumSound, true, true);
}

Node* OvenForm::find(const char* name) const {
    Node* node = ui::Helper::seekNodeByName(_root, name);
    if (!node) STAGE_LOG_WARN(kTag, "%s has no \"%s\"; that part of the oven does nothing", kLayoutFile, name);
    return node;
}

Widget* OvenForm::findWidget(const char* name) const { return dynamic_cast<Widget*>(find(name)); }

// Maps an angle to a setting from 0 to range - 1. The fraction is dropped and the angle wrapped
// into 0 to 359 first: with a range of 240, 90 degrees gives 60, -90 becomes 270 and gives 180,
// and 360 gives 0.
int OvenForm::valueForAngle(float degrees, int range) {
    const int whole = static_cast<int>(degrees);
    return range * (((whole % 360) + 360) % 360) / 360;
}

bool OvenForm::createUI() {
    _root = kitchen::loadStepLayout(kLayoutFile, kTag);
    if (!_root) return false;
    addChild(_root);
    GTools* tools = GTools::getInstance();
    tools->layoutScale(find("Img_Bg"));

    if (Node* oven = find("Panel_Oven")) oven->setPositionX(oven->getContentSize().width * 0.5f + 20);
    _dish = findWidget("Panel_Dish");
    _ovenDish = find("Img_OvenDish");
    _ovenDishPanel = findWidget("Panel_OvenDish");
    _btnTemp = findWidget("Img_Btn1");
    _btnTime = findWidget("Img_Btn2");
    _switch = dynamic_cast<ui::ImageView*>(find("Img_Btn3"));
    _loadingBar = dynamic_cast<ui::LoadingBar*>(find("Loading_Bar"));
    _barPointer = find("Panel_Bar");
    _glow = find("Img_Part2");
    _doorClosed = findWidget("Img_Part3");
    _doorOpen = findWidget("Img_Part4");
    _indicatorTemp = find("Img_To1");
    _indicatorTime = find("Img_To2");
    _dialog = findWidget("Panel_Dialog");
    _dialogBg = find("Img_DialogBg");
    _dialogIcon = dynamic_cast<ui::ImageView*>(find("Img_Icon"));
    _dialogFace = dynamic_cast<ui::ImageView*>(find("Img_Panel"));
    _dialPointer = findWidget("Img_Point");
    _confirm = findWidget("Btn_Confirm");
    // These parts are used without null checks from here on, so the step fails without them. The
    // other parts are optional and are tested at each use.
    if (!_dish || !_ovenDishPanel || !_doorClosed || !_doorOpen || !_switch || !_loadingBar || !_barPointer) {
        STAGE_LOG_ERROR(kTag, "%s lacks the dish, the oven, its doors, the switch or the bar; the step is not shown",
                        kLayoutFile);
        return false;
    }

    _dish->setPositionX(_winSize.width - _dish->getContentSize().width * 0.5f - 20);
    // The home is set after the dish has been moved to its place at the right edge, not before.
    DragDrop::setHome(_dish);
    // The dish cannot be dragged until the door is opened in stage 1.
    _dish->setTouchEnabled(false);
    if (_ovenDish) _ovenDish->setVisible(false);
    if (Node* p = _ovenDish ? ui::Helper::seekNodeByName(_ovenDish, "Img_Pizza") : nullptr) p->setVisible(true);
    if (Node* p = _ovenDish ? ui::Helper::seekNodeByName(_ovenDish, "Img_Pizza2") : nullptr) p->setVisible(false);
    _ovenDishPanel->setVisible(true);
    _particle = ui::Helper::seekNodeByName(_ovenDishPanel, "Particle_1");
    if (_particle) _particle->setVisible(false);
    if (Node* bar = find("Img_BarBg")) bar->setPositionX(_winSize.width * 0.5f);
    _loadingBar->setPercent(0);
    if (_glow) {
        _glow->setVisible(true);
        _glow->setOpacity(0);
    }
    _doorClosed->setVisible(true);
    _doorClosed->setTouchEnabled(true);
    _doorOpen->setVisible(false);
    _doorOpen->setTouchEnabled(false);
    _switch->setTouchEnabled(false);
    _switch->loadTexture(kSwitchOff);
    // The pop-up covers the screen and takes every touch while it is open.
    if (_dialog) {
        _dialog->setContentSize(_winSize);
        if (_dialogBg) _dialogBg->setPosition(Vec2(_winSize.width * 0.5f, _winSize.height * 0.5f));
        _dialog->setVisible(false);
        _dialog->setTouchEnabled(true);
        _dialog->setSwallowTouches(true);
    }

    _doorClosed->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        // A cancelled touch counts as a release, so a finger that slips off still works the door.
        if (type != Widget::TouchEventType::ENDED && type != Widget::TouchEventType::CANCELED) return;
        play(kDoorSound);
        if (_stage == 5) {
            kitchen::cancelGuide(this, kGuideKey);
            if (_glow) _glow->setOpacity(0);
            _doorClosed->setVisible(false);
            _doorOpen->setVisible(true);
            _dish->setTouchEnabled(false);
            // With both the dish and the door locked, the next step is offered only once.
            _doorClosed->setTouchEnabled(false);
            kitchen::offerNextStep();
        } else if (_stage == 0) {
            _stage = 1;
            _doorClosed->setVisible(false);
            _doorOpen->setVisible(true);
            _dish->setTouchEnabled(true);
            _doorClosed->setTouchEnabled(false);
            showGuide();
        }
    });
    _doorOpen->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        if (type != Widget::TouchEventType::ENDED && type != Widget::TouchEventType::CANCELED) return;
        play(kDoorSound);
        // The open door can be shut only with the dish inside. Shutting it passes control to the
        // switch.
        if (_stage != 2) return;
        _stage = 3;
        _doorClosed->setVisible(true);
        _doorOpen->setVisible(false);
        _doorClosed->setTouchEnabled(false);
        _doorOpen->setTouchEnabled(false);
        _switch->setTouchEnabled(true);
        _switch->loadTexture(kSwitchReady);
        showGuide();
    });
    _dish->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
        kitchen::dragPiece(
            this, _dish, static_cast<int>(type), kGuideKey, kTouchSound, [this] { checkCollision(); },
            [this] { showGuide(); });
    });
    // Builds the click handler for one dial: kind 1 is the temperature, kind 2 the time. From
    // stage 4 on the settings are fixed, so the pop-up no longer opens.
    auto dialButton = [this](int kind) {
        return [this, kind](Ref*) {
            if (_stage > 3) return;
            play(kTouchSound);
            kitchen::cancelGuide(this, kGuideKey);
            showDialog(kind);
        };
    };
    if (_btnTemp) {
        _btnTemp->setTouchEnabled(true);
        _btnTemp->addClickEventListener(dialButton(1));
    }
    if (_btnTime) {
        _btnTime->setTouchEnabled(true);
        _btnTime->addClickEventListener(dialButton(2));
    }
    _switch->addClickEventListener([this](Ref*) { onClickedStart(); });
    if (_dialPointer) {
        _dialPointer->setTouchEnabled(true);
        _dialPointer->addTouchEventListener([this](Ref*, Widget::TouchEventType type) {
            switch (type) {
                case Widget::TouchEventType::BEGAN: _pointerStartRotation = _dialPointer->getRotation(); break;
                case Widget::TouchEventType::MOVED: onDialMoved(_dialPointer->getTouchMovePosition()); break;
                default:
                    // Both ovens: a cancelled touch moves the indicator as a release does.
                    updateRotate();
                    break;
            }
        });
    }
    if (_confirm) {
        _confirm->addClickEventListener([this](Ref*) {
            play(kDoorSound);
            if (!_dialogBg) {
                if (_dialog) _dialog->setVisible(false);
                showGuide();
                return;
            }
            // An opening animation may still be running; it is stopped so that two scalings do not
            // compete. The scale returns to 1 only after the dialog is hidden, so the background
            // does not flash up.
            _dialogBg->stopAllActions();
            _dialogBg->runAction(Sequence::create(ScaleTo::create(kDialogScale, 0), CallFunc::create([this] {
                                                      if (_dialog) _dialog->setVisible(false);
                                                      _dialogBg->setScale(1);
                                                      showGuide();
                                                  })));
        });
    }
    // The hook runs after the lookups because derived forms place their pictures on the dish and
    // the oven panel found above.
    buildPizzas();
    showGuide();
    return true;
}

void OvenForm::checkCollision() {
    // A drop that misses leaves the stage at 1, and the dish can be dragged again.
    if (!DragDrop::hits(_dish, _ovenDishPanel, DragDrop::Hit::TARGET_HOLDS_PIECE_POINT)) return;
    _dish->setTouchEnabled(false);
    _dish->setVisible(false);
    if (_ovenDish) _ovenDish->setVisible(true);
    // The derived form shows its content here, once the dragged dish has been replaced by the one
    // in the oven.
    onDishInside();
    _stage = 2;
    _doorOpen->setTouchEnabled(true);
    showGuide();
    play(kDropSound);
}

void OvenForm::showDialog(int kind) {
    _dialogKind = kind;
    const bool temp = kind == 1;
    if (_dialogIcon) {
        _dialogIcon->loadTexture(temp ? kTempIcon : kTimeIcon);
        _dialogIcon->ignoreContentAdaptWithSize(true);
    }
    if (_dialogFace) {
        _dialogFace->loadTexture(temp ? kTempFace : kTimeFace);
        _dialogFace->ignoreContentAdaptWithSize(true);
    }
    // The pointer opens at the stored setting, the reverse of valueForAngle: with a range of 240,
    // a value of 60 turns it to 90 degrees. The setting itself does not change until the pointer
    // is moved.
    if (_dialPointer)
        _dialPointer->setRotation(
            static_cast<float>(temp ? _temperature * 360 / kTempRange : _time * 360 / kTimeRange));
    if (!_dialog) return;
    _dialog->setVisible(true);
    if (_dialogBg) {
        _dialogBg->stopAllActions();
        _dialogBg->setScale(0);
        _dialogBg->runAction(ScaleTo::create(kDialogScale, 1));
    }
}

void OvenForm::onDialMoved(const Vec2& world) {
    // The dial is live only before the run: a move during heating changes nothing.
    if (_stage > 3) return;
    // The touch is converted into the pointer's own space, which turns with it, so the angle found
    // there is relative to the current rotation and must be added to it. With the pointer at 30, a
    // touch on its local right has an atan2 of 0 and gives 30 - 0 + 90 = 120. The rotation is
    // therefore read afresh on each move.
    _pointerStartRotation = _dialPointer->getRotation();
    const Size size = _dialPointer->getContentSize();
    const Vec2 local = _dialPointer->convertToNodeSpace(world);
    const float dx = local.x - size.width * 0.5f;
    const float dy = local.y - size.height * 0.5f;
    // The exact centre has no direction, so the pointer stays as it is.
    if (dx == 0 && dy == 0) return;
    // Clockwise from the top, 0 to 360: every point of the dial can be reached.
    float rotation = _pointerStartRotation - std::atan2(dy, dx) * kRadToDeg + 90;
    // fmod keeps the sign: 480 becomes 120, but -90 stays -90 and needs the full turn added to
    // become 270.
    rotation = std::fmod(rotation, 360.0f);
    if (rotation < 0) rotation += 360.0f;
    _dialPointer->setRotation(rotation);
    rotation = _dialPointer->getRotation();
    if (_dialogKind == 1)
        _temperature = valueForAngle(rotation, kTempRange);
    else
        _time = valueForAngle(rotation, kTimeRange);
    // Moves arrive far faster than the sound should repeat, so one play closes the gate until the
    // timer opens it. The setting above is updated on every move regardless.
    if (!_bDialGate) {
        _bDialGate = true;
        play(kDialSound);
        scheduleOnce([this](float) { _bDialGate = false; }, kDialSoundGate, kDialGateKey);
    }
}

// Copies the setting to the small indicator on the oven. It runs when the dial is let go, so the
// indicator does not follow during the drag.
void OvenForm::updateRotate() {
    if (_dialogKind == 1 && _indicatorTemp)
        _indicatorTemp->setRotation(static_cast<float>(_temperature * 360 / kTempRange));
    else if (_dialogKind == 2 && _indicatorTime)
        _indicatorTime->setRotation(static_cast<float>(_time * 360 / kTimeRange));
}

void OvenForm::onClickedStart() {
    play(kSwitchSound);
    // Both settings must reach their minimum before anything starts; until then a press only makes
    // the switch sound and the stage stays at 3.
    if (_time < kMinTime || _temperature < kMinTemp) return;
    kitchen::cancelGuide(this, kGuideKey);
    if (_stage != 3) return;
    Form::delayExecute(this, kReadyDelay, [] { play(kReadySound); });
    // Stage 4 also makes showDialog's buttons and onDialMoved refuse input, so a pop-up cannot
    // alter a run.
    _stage = 4;
    if (_btnTemp) _btnTemp->setTouchEnabled(false);
    if (_btnTime) _btnTime->setTouchEnabled(false);
    if (_dialPointer) _dialPointer->setTouchEnabled(false);
    _switch->setTouchEnabled(false);
    _switch->loadTexture(kSwitchOff);
    // The levels are taken once here and hold for the whole run. They decide its length, the glow
    // and the result.
    _timeLevel = levelOf(_time, kMinTime);
    _tempLevel = levelOf(_temperature, kMinTemp);
    if (_particle) _particle->setVisible(true);
    // Set before the run begins so that refresh can bring the hum back if the sound is
    // interrupted.
    _bHeating = true;
    playTempAnimation();
}

// The time level sets how long the pointer takes to cross the bar, and its x position is the clock
// of the run. updateLoading samples it for the windows, while the callback after the move ends the
// run.
void OvenForm::playTempAnimation() {
    const float seconds = kSecondsPerLevel * static_cast<float>(_timeLevel);
    _barPointer->setPosition(Vec2::ZERO);
    _barPointer->runAction(Sequence::create(MoveBy::create(seconds, Vec2(_loadingBar->getContentSize().width, 0)),
                                            CallFunc::create([this] { endOfRun(); })));
    schedule([this](float dt) { updateLoading(dt); }, kLoadingKey);
    // The glow gains 36 of opacity per temperature level: level 7 reaches 252, and level 8 would
    // be 288 and is held at 255 to fit the byte.
    if (_glow) _glow->runAction(FadeTo::create(seconds, static_cast<uint8_t>(std::min(36 * _tempLevel, 255))));
    // The time indicator turns back to zero over the run, like a kitchen timer.
    if (_indicatorTime) _indicatorTime->runAction(RotateBy::create(seconds, -_indicatorTime->getRotation()));
    SoundManage::getInstance()->playSound(kHumSound, true, true);
}

void OvenForm::updateLoading(float) {
    const float width = _loadingBar->getContentSize().width;
    // A pointer at 100 on a bar 400 wide means 25 %. A bar without width counts as full, which
    // avoids dividing by zero.
    const float percent = width > 0 ? std::min(100.0f, _barPointer->getPositionX() / width * 100.0f) : 100.0f;
    checkWindows(percent);
    // This stops only the sampling; the stage changes in endOfRun.
    if (percent >= 100) unschedule(kLoadingKey);
}

// Called on every update, so each hook may run many times in its window and must bear repetition.
// Later windows overwrite earlier results: levels 7 and 5 give 2 at 50 % and then 3 at 90 %, while
// levels 5 and 5 keep the 2.
void OvenForm::checkWindows(float percent) {
    _loadingBar->setPercent(percent);
    // Between the windows only the bar moves and the last result stands.
    if (percent >= 20 && percent <= 30) {
        onFirstWindow();
    } else if (percent >= 50 && percent <= 60) {
        setResult(_tempLevel > 4 && _timeLevel > 4 ? 2 : 1);
        onSecondWindow();
    }
    if (percent >= 90 && percent <= 100 && (_tempLevel > 6 || _timeLevel > 6)) {
        setResult(3);
        onThirdWindow();
    }
}

void OvenForm::endOfRun() {
    // The end is handled once, so the result sound and the unlocking of the door cannot repeat.
    if (_bRunEnded) return;
    _bRunEnded = true;
    // The end of the bar counts even when no frame fell on 100 %.
    unschedule(kLoadingKey);
    // This may still set the result to 3, so it must come before the result is read for the sound
    // below.
    checkWindows(100);
    _stage = 5;
    _doorClosed->setTouchEnabled(true);
    showGuide();
    // Stopping comes first: it silences the hum, and in the other order it would cut off the
    // result sound as well.
    SoundManage::getInstance()->stopSound();
    play(result() == 2 ? kGoodSound : kBadSound);
    _switch->loadTexture(kSwitchReady);
    _bHeating = false;
}

// Called after each stage change and when the dialog closes. The hint is chosen from the stage at
// the time the guide fires, not when it is armed.
void OvenForm::showGuide() {
    kitchen::armGuide(this, kGuideKey, [this] { onScheduleGuide(0); });
}

void OvenForm::onScheduleGuide(float) {
    UIGuideForm* overlay = UIGuideForm::current();
    if (!overlay) return;
    GTools* tools = GTools::getInstance();
    const Vec2 door = tools->toWorldPoint(_doorClosed);
    // A point to the left of the door: sliding towards it hints at opening, sliding back from it
    // at closing.
    const Vec2 aside = door + Vec2(-kHintReach, 0);
    switch (_stage) {
        case 0:
        case 5: overlay->showSlideGuide(door, aside); break;
        case 1: overlay->showSlideGuide(tools->toWorldPoint(_dish), door); break;
        case 2: overlay->showSlideGuide(aside, door); break;
        case 3: {
            // The hint names the first thing still lacking: the temperature, then the time, and
            // the switch once both reach their minimum.
            Node* to = _temperature < kMinTemp ? static_cast<Node*>(_btnTemp)
                       : _time < kMinTime      ? static_cast<Node*>(_btnTime)
                                               : static_cast<Node*>(_switch);
            if (to) overlay->showClick(tools->toWorldPoint(to));
            break;
        }
        default: break;
    }
}
