#pragma once
// Small pieces shared by the item-obtained, sell, unlock and parents' gate
// popups: where a popup goes on screen, the modal root panel, icons, the
// closing fallback and the unlock records' pictures.
#include <functional>
#include <initializer_list>
#include <string>

#include "GUI/Form.h"
#include "GUI/LayoutForm.h"
#include "stage/base/Geometry.h"
#include "stage/base/Ref.h"
#include "stage/scene/Scene.h"
#include "stage/ui/Widget.h"

class BoundingBox;

namespace stage {
class Node;
namespace ui {
class ImageView;
}  // namespace ui
}  // namespace stage

namespace popup {

// Names every popup layout uses.
inline constexpr const char* kPanelGame = "Panel_Game";
inline constexpr const char* kBox = "Img_Center";
inline constexpr int kZOrder = 10;

// Adds popup over the day scene (GameScene::addPopLayer) or, without one,
// to the running scene, at z. False, nothing added, when there is no
// running scene.
bool addOverDay(stage::Node* popup, int z);

// Hands the popup to the day scene (GameScene::addPopLayer at z 10); over any
// other running scene it is added to that scene at z 10. Without a running
// scene: one log line, nothing shown.
void showOnScene(Form* popup, const char* tag);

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

// A box option, decoration or tool the player may use: free (IsLock 0) or
// its unlock flag set. Null is not open.
bool boundingBoxOpen(const BoundingBox* box);

// For a locked one: the unlock-at-level tip while the saved level is below
// its UnlockLv, else the unlock-for-coins popup, both of `kind` and its id.
void offerBoundingBoxUnlock(const BoundingBox* box, int kind);

// For a layout that cannot be read: the popup removes itself on the next
// frame, after running `first` (if any). The form is kept alive meanwhile.
void leaveNextFrame(Form* form, const char* key, std::function<void()> first = nullptr);

// The popup's layout read and added (LayoutForm::attachLayout), covering the
// window (coverWindow). When it cannot be read: null, and the popup leaves
// on the next frame after running `first` (leaveNextFrame).
stage::Node* attachLayout(LayoutForm* form, const char* removeKey, std::function<void()> first = nullptr);

// Lays out the box "Img_Center" and pops it in (Form::popIn). Logs when the
// layout has no box.
void popInBox(stage::Node* root, const char* layoutFile, const char* tag);

// The image "Img_Icon" under root showing picture, fitted to the height of
// `background` (its own size when there is no background) and using that
// size as the placeholder; null when the layout has no such image.
stage::ui::ImageView* showIconOn(stage::Node* root, stage::ui::Widget* background, const std::string& picture);

// The button of that name under root, wired to `onTouch` and breathing;
// null, logged, when the layout has none.
stage::ui::Widget* breathingButton(Form* form, stage::Node* root, const char* name,
                                   stage::ui::Widget::ccWidgetTouchCallback onTouch, const char* layoutFile,
                                   const char* tag);

// One touch step on a popup's answer button. A press plays the tap sound and
// squashes `pressed`; the release locks every button in `lock`, stops
// `pressed` at scale 1 and answers true: the popup should close now.
bool answerReleased(Form* form, stage::ui::Widget* pressed, stage::ui::Widget::TouchEventType type,
                    std::initializer_list<stage::ui::Widget*> lock);

// Closes a popup with the shared closing animation of its box (removing the
// whole form, then `done` given the box). When the layout has no such box
// the animation cannot run: `done` runs at once with null and the form is
// removed (logged), so a broken layout never leaves a modal popup behind.
void closePopup(Form* form, stage::Node* root, const char* box, std::function<void(stage::Ref*)> done, const char* tag);

// The base of the popups built from a layout when they first enter the
// scene (sell, unlock-at-level, unlock-for-coins, unlocked): show() hands
// them to the day scene, and entering builds them once (entering again after
// a pushed scene keeps them as they are) with the banner kept hidden.
class LayoutPopup : public LayoutForm {
public:
    ~LayoutPopup() override;

    // Hands the popup to the day scene at z 10.
    void show();
    void onEnter() override;

    // ---- read by tests
    bool isClosing() const { return _bClosing; }

protected:
    // tag names the popup in log lines.
    LayoutPopup(WINDOW_ID id, const char* layoutFile, const char* tag);
    // Builds the widgets; run on the first entering only.
    virtual void createUI() = 0;
    // Closes with the shared animation of the box, then runs next (a copy:
    // the opener's callback outlives the form).
    void closeThen(std::function<void()> next);

    bool _bClosing = false;

private:
    bool _bBuilt = false;
};

}  // namespace popup
