#pragma once
// The restaurant hall (window 5): the main form where a working day happens.
//
// The day scene creates it once, keeps it all day and shows it again after
// every other main form. The day runs through four states (the rules are
// HallDay's; the hall draws them and drives them):
//   0 before opening: the floor is swept (FloorSweeping);
//   1 the before-opening chore is pending (tidy the counter or wash the
//     window); its good-job popup posts "ENotify_FinishPrepareTask";
//   2 open: customers come (the spawner, every 3 s up to the plan's count),
//     are served ("ENotify_FinishJob") or sent away ("ENotify_denyJob");
//     after the last job the day's rating and the after-work chore follow;
//   3 closing: the entry after the after-work chores closes the shop, the
//     day number grows and the night scene follows.
// Other subsystems reach the hall only through notifications and the window
// ids it asks the day scene to show.
//
// The hall's fields survive every change of main form; its pending delays
// and timers die with the cleanup of the removal. Every entry therefore
// restores what such a cancel left behind: walking customers stand at the
// end of their walk, waiting ones show their bubble, customers on their way
// out leave, the spawner is re-armed, and a lost step of the day (the chore
// draw, the rating, the after-work chore, the closing) is armed again from
// the day's state. Pending steps are tagged actions on the hall, so arming
// one again replaces it rather than doubling it.
//
// The screen: the layout "ui/UI_Hall.csb" (Panel_Game with the wall, the
// floor, the furniture, the waiter and the customers; Panel_Touch with the
// seven stations; Panel_Pop and Panel_Clean for the sweeping), the wall and
// floor tiled with the chosen decoration, the television and the cat, the
// tips over the station of a pending chore, the door bell and the tap hint
// over a waiting customer.
#include <memory>
#include <string>
#include <vector>

#include "GUI/LayoutForm.h"
#include "Hall/HallDay.h"
#include "stage/base/Ref.h"
#include "stage/ui/Widget.h"

class AvatarRender;
class DailyTask;
class FloorSweeping;
class GameScene;
class RepeatSprite;
class RoleArmature;
class UIGuideForm;

namespace stage {
class SkeletonAnimation;
namespace ui {
class ActionTimeline;
}
}  // namespace stage

class HallForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Hall.csb";
    static constexpr const char* kTvTimeline = "ui/Node_dianshi.csb";
    static constexpr const char* kBellTimeline = "ui/Node_lingdang.csb";
    static constexpr const char* kClip = "animation1";
    static constexpr const char* kWallTile = "imgs/tile/qiang_01.png";
    static constexpr const char* kFloorTile = "imgs/tile/diban_01.png";
    static constexpr const char* kCatJson = "skeleton/cat/cat.json";
    static constexpr const char* kCatAtlas = "skeleton/cat/cat.atlas";
    static constexpr const char* kCatAnimation = "01";
    static constexpr const char* kTipsJson = "skeleton/tips/tishikuang.json";
    static constexpr const char* kTipsAtlas = "skeleton/tips/tishikuang.atlas";
    static constexpr const char* kTipsAnimation = "animation";
    static constexpr const char* kStarEffect = "particle/effect_wancheng_star.plist";

    // Default decorations (BoundingBox ids) and the lowest ids saved ones may take.
    static constexpr int kDefaultWallId = 101;
    static constexpr int kDefaultFloorId = 81;
    // Chores (Module ids) with a station tip before opening, and the after-work tip's tag.
    static constexpr int kModuleTidy = 3;
    static constexpr int kModuleWindow = 4;
    static constexpr int kAfterTaskTipTag = 1;
    static constexpr int kLastPlanRow = HallDay::kLastPlanRow;
    // Customers: their scale, their z in the game panel, the spawner's period.
    static constexpr float kCustomerScale = 0.65f;
    static constexpr int kCustomerZOrder = 6;
    static constexpr float kSpawnInterval = 3.0f;
    // The tap hint stands this far above the customer's feet.
    static constexpr float kHintRaise = 120.0f;

    // Tags of the hall's one-shot steps (actions on the hall).
    enum : int {
        TAG_OPEN_SHOP = 0x4A11,
        TAG_RATING,
        TAG_AFTER_TASK,
        TAG_CLOSE_SHOP,
        TAG_NIGHT,
        TAG_CLEANING_GUIDE,
        TAG_ENTRY_GUIDE,
    };
    // Timer keys.
    static constexpr const char* kSpawnerKey = "HallForm::createHeros";
    static constexpr const char* kHintKey = "HallForm::onScheduleGuide";

    static HallForm* create();

    HallForm();
    ~HallForm() override;
    bool init() override;
    void onEnter() override;
    // Empty: nothing of the hall waits for the transition.
    void onEnterTransitionDidFinish() override {}

    // ---- the day
    // Starts a day: the day number and plan, the lists emptied, the sweeping.
    void initTestData();
    // Draws the before-opening chore and puts its tip up.
    void showDailyWorkBeforeShopOpened();
    // A station asked for a window: 41, 40 or 42.
    void onTouchModuleCallback(int windowId);
    void finishPreparedTask(stage::Ref* sender);
    void finishJob(stage::Ref* sender);
    void denyJob(stage::Ref* sender);
    // The touch callback every customer gets.
    void onTouchHeroCallback(stage::Ref* customer, stage::ui::Widget::TouchEventType type);
    void showOverallRating();
    void showAfterTask();
    void showShopCloseAnimation();
    void finishOneDay(stage::Ref* sender);

    // ---- the spawner: one step (scheduled every 3 s while the shop is open)
    void createHeros(float dt);

    // ---- the screen
    void createUI();
    void openDoorNotify(stage::Ref* sender);
    void closeDoorNotify(stage::Ref* sender);
    // Wall and floor from the saved decoration.
    void refreshDecoration(stage::Ref* sender);
    // Arms the tap hint over a waiting customer (2 s later).
    void showGuide(stage::Ref* sender);
    void onScheduleGuide(float dt);
    void setWidgetTouchEnabled(bool on);

    // ---- the sweeping (FloorSweeping does the work)
    void showShopCleaningMode();
    void hideShopCleaningMode();
    void showCleaningGuide();

    // ---- the day's rules (HallDay) and what the screen keeps of the day
    const HallDay& day() const { return _day; }
    // Tests drive the rules through it as the hall does.
    HallDay& day() { return _day; }
    std::vector<RoleArmature*> customers;  // spawn order; children of the game panel
    int cleaningKind = 1;
    bool hintShown = false;

    stage::Node* getLayoutRoot() const { return _root; }
    stage::ui::Widget* getGamePanel() const { return _gamePanel; }
    stage::ui::Widget* getTipsPanel() const { return _tipsPanel; }
    stage::ui::Widget* getTouchPanel() const { return _touchPanel; }
    // A station by name ("Panel_Bar", "Panel_Waiter", ...), or null.
    stage::ui::Widget* getStation(const std::string& name) const;
    AvatarRender* getWaiter() const { return _waiter; }
    RepeatSprite* getWall() const { return _wall; }
    RepeatSprite* getFloor() const { return _floor; }
    stage::SkeletonAnimation* getCat() const { return _cat; }
    stage::ui::ActionTimeline* getBellTimeline() const { return _bellTimeline.get(); }
    stage::ui::ActionTimeline* getTvTimeline() const { return _tvTimeline.get(); }
    FloorSweeping* getSweeping() const { return _sweeping.get(); }
    bool isRatingShown() const { return _day.ratingShown(); }
    bool isDayClosed() const { return _day.isDayClosed(); }

    // The decoration ids refreshDecoration uses for saved values.
    static int wallIdFor(int saved) { return saved >= kDefaultWallId ? saved : kDefaultWallId; }
    static int floorIdFor(int saved) { return saved >= kDefaultFloorId ? saved : kDefaultFloorId; }
    // The picture of a decoration's tile (its second Icons entry), or "" when
    // its records are missing.
    static std::string decorationPicture(int boundingBoxId);
    // Tiles `sprite` with decoration `id` over the window's width and the
    // panel's height; a decoration without a picture shows `fallbackId`
    // (logged). Shared with the checkout, which draws the same wall and floor.
    static void applyDecoration(RepeatSprite* sprite, int id, int fallbackId, stage::Node* panel);

private:
    static constexpr int kStationCount = 7;
    static const char* const kStationNames[kStationCount];

    void startDay();
    void restoreOnEntry();
    void openShop();
    void startSpawner();
    void stopSpawner();
    // The hint withdrawn: hintShown false, overlay hints hidden, hint timer off.
    void withdrawHint();
    void armStep(int tag, float delay, std::function<void()> step);
    void armDayEnd(bool ratingAlready);
    void beginClosing();
    void setStationsTouch(bool on);
    void bindStations();
    void onStationTouched(stage::ui::Widget* station, stage::ui::Widget::TouchEventType type);
    void addTip(stage::ui::Widget* station, float heightFactor, int tag, int z);
    void removeTip(int tag);
    void ringBell(bool withSound);
    void startTv();
    bool isCustomer(const RoleArmature* c) const;
    void playGreeting(int roleId, bool withMedal);
    void playThanks(int roleId);
    static UIGuideForm* guide();
    static GameScene* dayScene();
    static DailyTask* planOf(int id);
    static void showWindow(int id);

    stage::ui::Widget* _gamePanel = nullptr;
    stage::ui::Widget* _tipsPanel = nullptr;
    stage::ui::Widget* _touchPanel = nullptr;
    stage::ui::Widget* _stations[kStationCount] = {};
    AvatarRender* _waiter = nullptr;
    RepeatSprite* _wall = nullptr;
    RepeatSprite* _floor = nullptr;
    stage::SkeletonAnimation* _cat = nullptr;
    stage::RefPtr<stage::ui::ActionTimeline> _bellTimeline;  // the one last made for the bell
    stage::RefPtr<stage::ui::ActionTimeline> _tvTimeline;
    std::unique_ptr<FloorSweeping> _sweeping;
    HallDay _day;
};
