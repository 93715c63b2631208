#pragma once
// The base of a screen built from one layout file (the main forms, the
// loading bars, the popups).
//
// The screen names its layout file and its log tag when it is constructed.
// attachLayout() (from its init or its first entering) reads the layout,
// adds it to the form as the root and answers it. A layout that cannot be
// read is logged once ("cannot read FILE; WHAT FOLLOWS") and answers null;
// the screen then decides what follows (it is not shown, shows nothing, or
// closes at once).
#include <string>

#include "GUI/Form.h"

namespace stage {
class Node;
namespace ui {
class Widget;
}  // namespace ui
}  // namespace stage

class LayoutForm : public Form {
public:
    // The layout's root; null before attachLayout and when it could not be read.
    stage::Node* getRoot() const { return _root; }
    const char* getLayoutFile() const { return _layoutFile; }
    const char* getTag() const { return _tag; }

    // Reads the layout and adds it at z; whatFollows ends the log line of a
    // layout that cannot be read.
    stage::Node* attachLayout(const char* whatFollows, int z = 0);

protected:
    LayoutForm(WINDOW_ID id, const char* layoutFile, const char* tag);

    // The widget of that name anywhere under the root; null when absent.
    stage::ui::Widget* seekWidget(const std::string& name) const;

    stage::Node* _root = nullptr;  // child of the form
    const char* _layoutFile;
    const char* _tag;
};
