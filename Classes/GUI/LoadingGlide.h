#pragma once
// The glide both loading bars share (the start-up bar and the bar between
// two main forms), on the layout "ui/UI_Loading.csb".
//
// layOut scales "Img_Bg" by the layout globals, centres "Img_Bg_Loading" and
// finds the bar "Loadbar_Loading" and its marker "Img_Current_Percent".
// start puts the marker at the bar's left end and glides it the bar's width
// in `seconds`; each frame the bar shows the marker's share of its width
// (x / width), and at 100 % that frame timer stops and onFull runs. onEnd
// runs when the glide ends. Without a bar and a marker (logged) only the
// time runs and onEnd follows after the same seconds.
#include <functional>

class Form;

namespace stage {
class Node;
namespace ui {
class LoadingBar;
class Widget;
}  // namespace ui
}  // namespace stage

class LoadingGlide {
public:
    stage::Node* root = nullptr;         // the layout; null when it could not be read
    stage::ui::Widget* panel = nullptr;  // "Img_Bg_Loading"
    stage::ui::LoadingBar* bar = nullptr;
    stage::ui::Widget* marker = nullptr;

    // Lays out root (which may be null) and finds the parts.
    static LoadingGlide layOut(stage::Node* root);

    // Runs the glide on form (its actions and a frame timer under frameKey).
    // layoutFile and tag name a missing bar in the log line.
    void start(Form* form, float seconds, const char* frameKey, std::function<void()> onFull,
               std::function<void()> onEnd, const char* layoutFile, const char* tag) const;

    // The marker's share of the bar, in percent (100 for a bar without width).
    float share() const;
};
