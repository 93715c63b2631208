#pragma once
// Every notification name the game posts or observes, defined once.
//
// Each line says who posts the name and who listens. Notifications are
// delivered at once, before the post returns; a form observes in its
// constructor (or on entering) and stops in its destructor (or on leaving).
// Add a new name here, in its group, with its poster and listeners.

namespace notify {

// ---- the day in the hall

// Posted by a customer (RoleArmature) passing the door on its way in or out;
// heard by the hall (HallForm), which rings the door bell.
inline constexpr const char* kOpenDoor = "ENotify_OpenDoor";
inline constexpr const char* kCloseDoor = "ENotify_CloseDoor";

// Posted by a customer arriving at its spot, by the customer chat
// (ChatDialogForm) and by the order card (MetrialListForm) when they close;
// heard by the hall, which arms its tap hint over the waiting customer.
inline constexpr const char* kShowRoleGuid = "ENotify_ShowRoleGuid";

// Posted by the order card's leave button (MetrialListForm); heard by the
// hall, which sends the customer away and counts the job.
inline constexpr const char* kDenyJob = "ENotify_denyJob";

// Posted by the checkout's result popup right after the hall is shown again;
// heard by the hall, which finishes the job of the current customer.
inline constexpr const char* kFinishJob = "ENotify_FinishJob";

// Posted by the good-job popup (GoodJobForm) when a chore before opening is
// done; heard by the hall, which opens the shop.
inline constexpr const char* kFinishPrepareTask = "ENotify_FinishPrepareTask";

// Posted by the decoration shop when a wall or floor is chosen; heard by the
// hall and the checkout, which redraw wall and floor.
inline constexpr const char* kRefreshDecoration = "ENotify_Refresh_Decoration";

// ---- the navigation bar

// Posted by the back key on main forms (Form) and by the delivery game's
// pause menu; heard by the navigation bar (NavMenuForm), which goes back.
inline constexpr const char* kGoBackMenu = "ENotify_Finish_GoBackMenu";

// Posted by the good-job popup, the result popup and the medal list's choice
// of a badge; heard by the navigation bar, which recomputes level, progress
// and badge.
inline constexpr const char* kRoleInfos = "ENotify_RoleInfos";

// Posted on every change of the coins (the unlock-for-coins flow, buying,
// rewards); heard by the navigation bar, which redraws the coin count.
inline constexpr const char* kRefreshCoin = "ENotify_RefreshCoin";

// Posted by the avatar screen's camera button; heard by the navigation bar,
// which opens the photo of the current main form.
inline constexpr const char* kCapturePhoto = "ENotify_CapturePhoto";

// Posted with an Integer message id by any screen that wants a one-button
// message box; heard by the navigation bar, which shows it.
inline constexpr const char* kDialogTip = "ENotify_Dialog_Tip";

// Posted by the navigation bar when a mini-game started from it has ended;
// heard by the oven steps, which resume their hum.
inline constexpr const char* kRestoreAfterMiniGame = "Enum_Restore_AfterMiniGame";

// Posted when the reward popup of a won mini-game closes (MiniGameBridge);
// heard by nobody (the bar redraws the coins when the day scene runs again).
inline constexpr const char* kRefresh = "ENotify_Refresh";

// ---- unlocks, rewards and videos

// Posted after a coin unlock (UnlockItemForm, right after kRefreshCoin) and
// by the login reward; heard by the screens that show lock marks (the avatar
// screen, the decoration shop, boxing, the two stirring steps).
inline constexpr const char* kUnlockItem = "ENotify_UnlockItem";

// Posted by the host bridge (MavSDK) with the video's key as a String when a
// rewarded video was watched; heard by the forms waiting for a video (Form).
inline constexpr const char* kWatchVideo = "ENotify_Finish_WatchVideo";

// Posted with an Integer of coins by an offer wall; heard by the forms that
// listen for it (Form::addOfferWallListener). Nothing in the game posts it.
inline constexpr const char* kOfferWall = "ENotify_OfferWall_Reward";

// Heard by forms whose tips switch is on (Form); nothing in the game posts it.
inline constexpr const char* kRefreshTips = "ENotify_RefreshTips";

// ---- the home screen

// Posted by a passer-by of the home screen reaching the door; heard by the
// home screen (HomeForm), which opens its door.
inline constexpr const char* kOpenHomeDoor = "ENotify_OpenHomeDoor";

// ---- the kitchen and the delivery game

// Heard by the ingredient shelf, which redraws its marks; nothing in the
// game posts it.
inline constexpr const char* kFoodMetrial = "ENotify_FoodMetrial";

// Heard by the delivery game, which shows its pause menu; nothing in the
// game posts it.
inline constexpr const char* kPauseGame = "ENotify_PauseGame";

}  // namespace notify
