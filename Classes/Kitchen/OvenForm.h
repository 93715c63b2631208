#pragma once
// The oven of the two oven steps: fermenting the dough (window 54) and
// baking the topped pizza (window 55).
//
// Stages: 0 door closed and oven empty -> (tap the door) 1 door open, dish
// draggable -> (drop the dish inside) 2 -> (tap the open door) 3 door closed,
// switch usable -> (switch with temperature >= 40 and time >= 10) 4 heating
// -> (the pointer reaches the end of the bar) 5 done -> (tap the door) Next.
//
// The dials are set in a pop-up at stages 0 to 3: the temperature 0..279,
// the time 0..69, each by the pointer's angle. The run lasts 10 s per time
// level (time / 10 rounded up); the glow follows the temperature level
// (temperature / 40 rounded up). While the bar passes 50..60 % the result is
// right (2) when both levels are above 4, else under-done (1); at 90..100 %
// a level above 6 makes it too much (3). Each oven writes its own result
// into Player and shows it on its pizza (OvenFermentForm, OvenBakeForm).
#include "Entity/Sound.h"
#include "GUI/Form.h"

namespace stage::ui {
class ImageView;
class LoadingBar;
class Widget;
}  // namespace stage::ui

class OvenForm : public Form {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Oven.csb";
    static constexpr const char* kSwitchOff = "imgs/oven/ui_kaoxiang_kaiguanan.png";
    static constexpr const char* kSwitchReady = "imgs/oven/ui_kaoxiang_weibolunkaiguan.png";
    static constexpr const char* kTempIcon = "imgs/oven/ui_kaoxiang_weidubiaoshi.png";
    static constexpr const char* kTempFace = "imgs/oven/ui_kaoxiang_wendupan.png";
    static constexpr const char* kTimeIcon = "imgs/oven/ui_kaoxiang_wendujiwenzi.png";
    static constexpr const char* kTimeFace = "imgs/oven/ui_kaoxiang_wendupan01.png";
    static constexpr int kTempRange = 280;
    static constexpr int kTimeRange = 70;
    static constexpr int kMinTemp = 40;
    static constexpr int kMinTime = 10;
    static constexpr float kSecondsPerLevel = 10.0f;
    static constexpr float kGuideDelay = 2.0f;
    static constexpr float kDishHome = 0.2f;
    static constexpr float kDialogScale = 0.3f;
    static constexpr float kDialSoundGate = 0.5f;
    static constexpr float kReadyDelay = 1.0f;
    static constexpr float kHintReach = 300.0f;
    static constexpr RES_SOUND_ID kTouchSound = 50;
    static constexpr RES_SOUND_ID kDropSound = 73;
    static constexpr RES_SOUND_ID kDoorSound = 300;
    static constexpr RES_SOUND_ID kDialSound = 301;
    static constexpr RES_SOUND_ID kSwitchSound = 302;
    static constexpr RES_SOUND_ID kHumSound = 304;
    static constexpr RES_SOUND_ID kReadySound = 955;
    static constexpr RES_SOUND_ID kGoodSound = 956;
    static constexpr RES_SOUND_ID kBadSound = 957;
    static constexpr const char* kGuideKey = "OvenForm::onScheduleGuide";
    static constexpr const char* kLoadingKey = "OvenForm::updateLoading";
    static constexpr const char* kDialGateKey = "OvenForm::showSoundRepeat";

    explicit OvenForm(WINDOW_ID id);
    ~OvenForm() override;
    bool init() override;
    // Starts the hum again after a mini-game while heating.
    void refresh(stage::Ref* sender) override;

    bool createUI();
    void showDialog(int kind);
    void updateRotate();
    void onClickedStart();
    void playTempAnimation();
    void updateLoading(float dt);
    void checkCollision();
    void showGuide();
    void onScheduleGuide(float dt);

    // A dial value's level, 1..7 (value / step rounded up).
    static int levelOf(int value, int step) { return (value + step - 1) / step; }
    // The dial value for a pointer angle in degrees (clockwise from the top).
    static int valueForAngle(float degrees, int range);

    // ---- read by tests
    int getStage() const { return _stage; }
    int getTemperature() const { return _temperature; }
    int getTime() const { return _time; }
    int getTempLevel() const { return _tempLevel; }
    int getTimeLevel() const { return _timeLevel; }
    bool isHeating() const { return _bHeating; }
    int getDialogKind() const { return _dialogKind; }
    stage::Node* getRoot() const { return _root; }
    // The result this oven writes.
    virtual int result() const = 0;

protected:
    // What differs between the ovens.
    virtual void setResult(int value) = 0;
    virtual void buildPizzas() {}
    virtual void onDishInside() {}
    virtual void onFirstWindow() = 0;
    virtual void onSecondWindow() = 0;
    virtual void onThirdWindow() = 0;

    stage::Node* find(const char* name) const;
    stage::ui::Widget* findWidget(const char* name) const;
    void onDialMoved(const stage::Vec2& world);
    void endOfRun();
    void checkWindows(float percent);

    stage::Node* _root = nullptr;
    stage::ui::Widget* _dish = nullptr;
    stage::Node* _ovenDish = nullptr;
    stage::ui::Widget* _ovenDishPanel = nullptr;
    stage::Node* _particle = nullptr;
    stage::ui::Widget* _btnTemp = nullptr;
    stage::ui::Widget* _btnTime = nullptr;
    stage::ui::ImageView* _switch = nullptr;
    stage::ui::LoadingBar* _loadingBar = nullptr;
    stage::Node* _barPointer = nullptr;
    stage::Node* _glow = nullptr;
    stage::ui::Widget* _doorClosed = nullptr;
    stage::ui::Widget* _doorOpen = nullptr;
    stage::Node* _indicatorTemp = nullptr;
    stage::Node* _indicatorTime = nullptr;
    stage::ui::Widget* _dialog = nullptr;
    stage::Node* _dialogBg = nullptr;
    stage::ui::ImageView* _dialogIcon = nullptr;
    stage::ui::ImageView* _dialogFace = nullptr;
    stage::ui::Widget* _dialPointer = nullptr;
    stage::ui::Widget* _confirm = nullptr;

    int _dialogKind = 0;
    int _temperature = 0;
    int _time = 0;
    // The levels of the run, kept apart from the dial values.
    int _tempLevel = 0;
    int _timeLevel = 0;
    float _pointerStartRotation = 0;
    int _stage = 0;
    bool _bDialGate = false;
    bool _bHeating = false;
    bool _bRunEnded = false;
};
