#pragma once
// Lookups and copies over widget trees.
//
// Lookups search depth-first, pre-order, the root itself first, children in
// draw order; the first match wins. A lookup that finds nothing returns null
// and counts one miss for the layout file the root came from (the nearest
// node at or above the root that was read from a layout), readable with
// LayoutReader::missedLookups.
#include <string>

#include "stage/scene/Node.h"

namespace stage::ui {

class Widget;

class Helper {
public:
    // The first widget named `name` at or below root (non-widget nodes are
    // searched through but not returned).
    static Widget* seekWidgetByName(Node* root, const std::string& name);
    // Same for any node.
    static Node* seekNodeByName(Node* root, const std::string& name);
    static Widget* seekWidgetByTag(Node* root, int tag);
    static Node* seekActionWidgetByActionTag(Node* root, int actionTag);

    // A deep copy of a widget, a layout node, a sprite or a label (with the
    // children of those kinds); null for other kinds.
    static Node* cloneNode(const Node* node);

    // The layout file a node was read from ("" when made in code).
    static const std::string& layoutFileOf(const Node* node);
};

// Shorthands of the lookups above.
inline Widget* seekWidgetByName(Node* root, const std::string& name) { return Helper::seekWidgetByName(root, name); }
inline Node* seekNodeByName(Node* root, const std::string& name) { return Helper::seekNodeByName(root, name); }

// Copies what every node has: name, tag, action tag, user text and integer,
// geometry, z order, visibility, opacity, colour and cascade switches.
void copyNodeProperties(const Node* from, Node* to);

}  // namespace stage::ui
