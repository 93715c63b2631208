#pragma once
// Small pieces shared by the item-obtained, sell, unlock and parents' gate
// popups: where a popup goes on screen, the modal root panel, icons, the
// closing fallback and the unlock records' pictures.
#include <functional>
#include <string>

#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"

class BoundingBox;
class Form;

namespace stage {
class Node;
namespace ui {
class ImageView;
class Widget;
}  // namespace ui
}  // namespace stage

namespace popup {

// Names every popup layout uses.
inline constexpr const char* kPanelGame = "Panel_Game";
inline constexpr const char* kBox = "Img_Center";
inline constexpr int kZOrder = 10;

// Notifications of the unlock flow.
inline constexpr const char* kNotifyRefreshCoin = "ENotify_RefreshCoin";
inline constexpr const char* kNotifyUnlockItem = "ENotify_UnlockItem";

// Hands the popup to the day scene (GameScene::addPopLayer at z 10); over any
// other running scene it is added to that scene at z 10. Without a running
// scene: one log line, nothing shown.
void showOnScene(Form* popup, const char* tag);

// Reads a popup layout; null and one log line when it cannot be read.
stage::Node* loadLayout(const char* file, const char* tag);

// Makes the root panel "Panel_Game" cover the whole window and swallow every
// touch, so nothing below the popup can be pressed. Logs when it is absent.
stage::ui::Widget* coverWindow(stage::Node* root, const char* layoutFile, const char* tag);

// Shows picture in icon at the picture's own size. A picture that cannot be
// loaded (or an empty name) leaves a labelled placeholder of `fallback` size
// (nothing at all for an empty name) and answers false.
bool loadIcon(stage::ui::ImageView* icon, const std::string& picture, const stage::Size& fallback);

// Scales icon uniformly so that its height is `height`; an icon without a
// height keeps scale 1.
void fitIconHeight(stage::ui::ImageView* icon, float height);

// The picture of a box option, decoration or tool: the "Path" of the Images
// record named by the first of its "Icons"; empty when there is none.
std::string boundingBoxPicture(const BoundingBox* box);

// Closes a popup with the shared closing animation of its box (removing the
// whole form, then `done` given the box). When the layout has no such box
// the animation cannot run: `done` runs at once with null and the form is
// removed (logged), so a broken layout never leaves a modal popup behind.
void closePopup(Form* form, stage::Node* root, const char* box, std::function<void(stage::Ref*)> done,
                const char* tag);

}  // namespace popup
