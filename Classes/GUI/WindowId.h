#pragma once
// Window ids: the identity of every screen, overlay and popup, and the slot
// it holds in the UIManager registry. The day scene shows its main forms by
// the same numbers.
//
// The table below also fixes what the back key does on each window and on
// which windows entering hides the banner ad.
//
//   id  form                               back key  banner hidden
//    0  loading screen                     exit      yes
//    1  home screen                        exit      yes
//    2  message box                        -         yes
//    3  navigation bar                     (no listener) yes
//    4  tutorial overlay                   (no listener) yes
//    5  hall (main form, kept)             go back   yes
//    6  night                              -         yes
//    7  parents' gate                      -
//   30  loading bar between main forms     -         yes
//   32  photo                              close     yes
//   33  avatar dress-up                    go back
//   34  unlock for coins                   close     yes
//   35  mini-game reward popup             close
//   36  item obtained                      close
//   37  customer chat, unlock-at-level tip close
//   38  well-done popup                    -
//   40..43 the four chores                 go back
//   44  (none)                             close
//   45  order card                         close
//   46..60 the making steps                go back   46 only
//   61  eating                             go back
//   62  buy for coins                      -
//   63  checkout                           -
//   64  star marking                       close
//   65  day rating                         close
//   66  delivery game                      -         yes
//   67  result popup                       close
//   68  decoration shop                    -
//   69  good job, medal list               close     yes
//   70  level up                           close
//   71  (none)                             close
//   72  unlocked                           close
//   73  login reward                       -
//   74  video offer                        -
//   75  video gift                         -
//
// "go back" posts "ENotify_Finish_GoBackMenu" for the navigation bar;
// "close" calls the form's closeForm(nullptr), which only popups that
// override it answer.

using WINDOW_ID = int;

enum : WINDOW_ID {
    WINDOW_ID_NONE = -1,
    WINDOW_ID_LOADING = 0,
    WINDOW_ID_HOME = 1,
    WINDOW_ID_ALERT_DIALOG = 2,
    WINDOW_ID_NAV_MENU = 3,
    WINDOW_ID_GUIDE = 4,
    WINDOW_ID_HALL = 5,
    WINDOW_ID_NIGHT = 6,
    WINDOW_ID_PAY_CHECK = 7,
    WINDOW_ID_GAME_SCENE_LOADING = 30,
    WINDOW_ID_PHOTO = 32,
    WINDOW_ID_AVATAR = 33,
    WINDOW_ID_UNLOCK_ITEM = 34,
    WINDOW_ID_MINI_GAME_REWARD = 35,
    WINDOW_ID_BUY_SUCCESS = 36,
    WINDOW_ID_CHAT_DIALOG = 37,
    WINDOW_ID_UNLOCK_TIP = 37,
    WINDOW_ID_WELL_DONE = 38,
    WINDOW_ID_WASH_WINDOW = 40,
    WINDOW_ID_CLEAN_UP_DESK = 41,
    WINDOW_ID_CLEAN_WASH = 42,
    WINDOW_ID_WASH_DISH = 43,
    WINDOW_ID_SPARE_44 = 44,  // no form; the back key rule still names it
    WINDOW_ID_METRIAL_LIST = 45,
    // The making steps, in id order (the chain's order is NavMenuForm's).
    WINDOW_ID_GET_METRIAL = 46,  // fetch the ingredients
    WINDOW_ID_ADD_BASE_METRIAL = 47,
    WINDOW_ID_STIR_BASE_METRIAL = 48,
    WINDOW_ID_KNEAD_METRIAL = 49,
    WINDOW_ID_ROLLING_METRIAL = 50,
    WINDOW_ID_BRUSH_MARK = 51,
    WINDOW_ID_BRUSH_EGG = 52,
    WINDOW_ID_STIR_EGG = 53,
    WINDOW_ID_OVEN_FERMENT = 54,
    WINDOW_ID_OVEN_BAKE = 55,
    WINDOW_ID_CUT_METRIAL = 56,
    WINDOW_ID_ADD_CUT_METRIAL = 57,
    WINDOW_ID_ADD_HERB = 58,
    WINDOW_ID_CUT_PIZZA = 59,
    WINDOW_ID_BOUNDING_BOX = 60,  // box the pizza
    WINDOW_ID_STEP_FIRST = WINDOW_ID_GET_METRIAL,
    WINDOW_ID_STEP_LAST = WINDOW_ID_BOUNDING_BOX,
    WINDOW_ID_EAT = 61,
    WINDOW_ID_SELL_TIP = 62,
    WINDOW_ID_CHECKOUT = 63,
    WINDOW_ID_STAR_MARKING = 64,
    WINDOW_ID_OVERALL_RATING = 65,
    WINDOW_ID_EXPRESS = 66,
    WINDOW_ID_RESULT = 67,
    WINDOW_ID_DECORATION_SHOP = 68,
    WINDOW_ID_GOOD_JOB = 69,
    WINDOW_ID_MEDAL_LIST = 69,
    WINDOW_ID_LEVEL_UP = 70,
    WINDOW_ID_SPARE_71 = 71,  // no form; the back key rule still names it
    WINDOW_ID_UNLOCK_SUCCESS = 72,
    WINDOW_ID_LOGIN_REWARD = 73,
    WINDOW_ID_VIDEO_REWARD = 74,
    WINDOW_ID_VIDEO_GIFT = 75,
    // Number of registry slots: ids 0 to 76.
    WINDOW_ID_COUNT = 77,
};

// What the back key does on a window (the form's key-release handler).
enum class BackKeyRule { NONE, EXIT_GAME, GO_BACK_MENU, CLOSE_FORM };

constexpr bool isValidWindowId(WINDOW_ID id) { return id >= 0 && id < WINDOW_ID_COUNT; }

constexpr bool isMakingStep(WINDOW_ID id) { return id >= WINDOW_ID_STEP_FIRST && id <= WINDOW_ID_STEP_LAST; }

constexpr BackKeyRule backKeyRuleFor(WINDOW_ID id) {
    switch (id) {
        case WINDOW_ID_LOADING:
        case WINDOW_ID_HOME: return BackKeyRule::EXIT_GAME;
        case WINDOW_ID_HALL:
        case WINDOW_ID_AVATAR:
        case WINDOW_ID_WASH_WINDOW:
        case WINDOW_ID_CLEAN_UP_DESK:
        case WINDOW_ID_CLEAN_WASH:
        case WINDOW_ID_WASH_DISH:
        case WINDOW_ID_EAT: return BackKeyRule::GO_BACK_MENU;
        case WINDOW_ID_PHOTO:
        case WINDOW_ID_UNLOCK_ITEM:
        case WINDOW_ID_MINI_GAME_REWARD:
        case WINDOW_ID_BUY_SUCCESS:
        case WINDOW_ID_CHAT_DIALOG:  // and the unlock-at-level tip
        case WINDOW_ID_SPARE_44:
        case WINDOW_ID_METRIAL_LIST:
        case WINDOW_ID_STAR_MARKING:
        case WINDOW_ID_OVERALL_RATING:
        case WINDOW_ID_RESULT:
        case WINDOW_ID_GOOD_JOB:  // and the medal list
        case WINDOW_ID_LEVEL_UP:
        case WINDOW_ID_SPARE_71:
        case WINDOW_ID_UNLOCK_SUCCESS: return BackKeyRule::CLOSE_FORM;
        default: return isMakingStep(id) ? BackKeyRule::GO_BACK_MENU : BackKeyRule::NONE;
    }
}

// Entering a form of these windows hides the banner ad.
constexpr bool hidesBannerOnEnter(WINDOW_ID id) {
    switch (id) {
        case WINDOW_ID_LOADING:
        case WINDOW_ID_HOME:
        case WINDOW_ID_ALERT_DIALOG:
        case WINDOW_ID_NAV_MENU:
        case WINDOW_ID_GUIDE:
        case WINDOW_ID_HALL:
        case WINDOW_ID_NIGHT:
        case WINDOW_ID_GAME_SCENE_LOADING:
        case WINDOW_ID_PHOTO:
        case WINDOW_ID_UNLOCK_ITEM:
        case WINDOW_ID_GET_METRIAL:
        case WINDOW_ID_EXPRESS:
        case WINDOW_ID_GOOD_JOB: return true;
        default: return false;
    }
}
