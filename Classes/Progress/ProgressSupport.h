#pragma once
// Small pieces the progression popups share: the two-step button (squash
// and tap sound on press; on release the touch is off for 0.5 s and the
// action runs 0.2 s later), the engine's grey for taken or disabled things,
// texts on any text widget, coins, and the gift box skeleton.
#include <functional>
#include <string>

#include "GUI/Form.h"
#include "Utils/Notifications.h"
#include "stage/ui/Widget.h"

namespace stage {
class SkeletonAnimation;
}

namespace progress {

inline constexpr const char* kGiftSkeleton = "skeleton/baohe/baohe.json";
inline constexpr const char* kGiftAtlas = "skeleton/baohe/baohe.atlas";
inline constexpr const char* kGiftIdle = "baohe01";
inline constexpr const char* kGiftOpen = "baohe03";
inline constexpr const char* kGiftShake = "baohe04";
inline constexpr const char* kCoinPicture = "imgs/common/ui_reward_0.png";
inline constexpr const char* kAmountFont = "fonts/ARLRDBD.TTF";

// Message ids.
inline constexpr int kMsgNoVideo = 5;
inline constexpr int kMsgAlreadySaved = 22;

// Wires widget: on press it squashes (Form::ButtonAction) and sound 50 plays;
// on release its touch is off for 0.5 s and `action` runs 0.2 s later on
// the form. Moves and cancels do nothing. Nothing for a null widget.
void delayedButton(Form* form, stage::ui::Widget* widget, std::function<void()> action);

// The engine's standard grey (166, 166, 166), passed on to the children.
void greyOut(stage::Node* node);

// Sets the text of a Text, a TextAtlas or a button's title; anything else is
// logged once per call.
void setText(stage::Node* widget, const std::string& text, const char* tag);

// The widget of that name under root, logged (with the layout) when absent.
stage::ui::Widget* need(stage::Node* root, const char* name, const char* layoutFile, const char* tag);

// Adds `amount` coins (never past the largest int, never below 0) and saves them.
void addCoins(int amount);

}  // namespace progress
