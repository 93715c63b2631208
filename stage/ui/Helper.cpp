/*
 * Finds nodes in a tree and makes deep copies of them. The four lookups differ only in the test
 * they hand to findFirst; when it finds nothing, countMiss charges the miss to a layout file
 * through LayoutReader. Copying is recursive: cloneNode passes widgets and layout nodes to their
 * own clone methods and builds sprites and labels itself, and LayoutNode::clone comes back to
 * cloneNode for its children. copyNodeProperties carries the shared fields for the copies made
 * here.
 */
#include "stage/ui/Helper.h"

#include "stage/scene/Label.h"
#include "stage/scene/Sprite.h"
#include "stage/ui/LayoutNode.h"
#include "stage/ui/LayoutReader.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
namespace {

// Tests the node before its children and stops at the first match, so a parent wins over a
// descendant with the same name. n must not be null; the callers check the root.
template <class Pred>
Node* findFirst(Node* n, const Pred& pred) {
    if (pred(n)) return n;
    for (Node* c : n->getChildren())
        if (Node* found = findFirst(c, pred)) return found;
    return nullptr;
}

void countMiss(const Node* root) {
    // Climbs from the search root to the first node with a layout file and counts once there. If
    // no ancestor has one, nothing is counted.
    for (const Node* n = root; n; n = n->getParent()) {
        const std::string& file = Helper::layoutFileOf(n);
        if (!file.empty()) {
            LayoutReader::countMissedLookup(file);
            return;
        }
    }
}

}  // namespace

Widget* Helper::seekWidgetByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    Node* found = findFirst(root, [&](Node* n) { return n->getName() == name && dynamic_cast<Widget*>(n); });
    if (!found) countMiss(root);
    // The test has already confirmed the type by dynamic_cast, so the static_cast holds; a null
    // result stays null.
    return static_cast<Widget*>(found);
}

Node* Helper::seekNodeByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    Node* found = findFirst(root, [&](Node* n) { return n->getName() == name; });
    if (!found) countMiss(root);
    return found;
}

Widget* Helper::seekWidgetByTag(Node* root, int tag) {
    if (!root) return nullptr;
    Node* found = findFirst(root, [&](Node* n) { return n->getTag() == tag && dynamic_cast<Widget*>(n); });
    if (!found) countMiss(root);
    return static_cast<Widget*>(found);
}

Node* Helper::seekActionWidgetByActionTag(Node* root, int actionTag) {
    if (!root) return nullptr;
    Node* found = findFirst(root, [&](Node* n) { return n->getActionTag() == actionTag; });
    if (!found) countMiss(root);
    return found;
}

const std::string& Helper::layoutFileOf(const Node* node) {
    // Static because a reference is returned and must outlive the call.
    static const std::string kNone;
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->getLayoutFile();
    if (auto* l = dynamic_cast<const LayoutNode*>(node)) return l->getLayoutFile();
    return kNone;
}

// The content size is not copied here, so callers set it themselves afterwards.
void copyNodeProperties(const Node* from, Node* to) {
    to->setName(from->getName());
    to->setTag(from->getTag());
    to->setActionTag(from->getActionTag());
    to->setUserString(from->getUserString());
    to->setUserInt(from->getUserInt());
    to->setIgnoreAnchorPointForPosition(from->isIgnoreAnchorPointForPosition());
    to->setAnchorPoint(from->getAnchorPoint());
    to->setPosition(from->getPosition());
    to->setScale(from->getScaleX(), from->getScaleY());
    to->setRotation(from->getRotation());
    to->setLocalZOrder(from->getLocalZOrder());
    to->setVisible(from->isVisible());
    to->setCascadeOpacityEnabled(from->isCascadeOpacityEnabled());
    to->setCascadeColorEnabled(from->isCascadeColorEnabled());
    to->setOpacity(from->getOpacity());
    to->setColor(from->getColor());
}

LayoutNode* LayoutNode::create() { return createAuto<LayoutNode>(); }

LayoutNode* LayoutNode::clone() const {
    LayoutNode* copy = LayoutNode::create();
    copyNodeProperties(this, copy);
    copy->setContentSize(getContentSize());
    copy->layoutFile_ = layoutFile_;
    copy->particleFile_ = particleFile_;
    // A child that cannot be cloned is left out with its whole subtree, even if copyable nodes sit
    // below it.
    for (Node* child : getChildren())
        if (Node* c = Helper::cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    return copy;
}

Node* Helper::cloneNode(const Node* node) {
    if (!node) return nullptr;
    if (auto* w = dynamic_cast<const Widget*>(node)) return w->clone();
    if (auto* l = dynamic_cast<const LayoutNode*>(node)) return l->clone();
    Node* copy = nullptr;
    if (auto* s = dynamic_cast<const Sprite*>(node)) {
        // A sprite without a picture has no frame to copy from, so it becomes an empty sprite.
        Sprite* c = s->hasPicture() ? Sprite::createWithSpriteFrame(s->getSpriteFrame()) : Sprite::create();
        if (!c) return nullptr;
        c->setFlippedX(s->isFlippedX());
        c->setFlippedY(s->isFlippedY());
        c->setBlendFunc(s->getBlendFunc());
        copy = c;
    } else if (auto* l = dynamic_cast<const Label*>(node)) {
        Label* c = Label::createWithTTF(l->getString(), l->getTTFConfig().fontFilePath, l->getFontSize(),
                                        l->getDimensions(), l->getHorizontalAlignment(), l->getVerticalAlignment());
        if (!c) return nullptr;
        c->setTextColor(l->getTextColor());
        copy = c;
    } else {
        return nullptr;
    }
    copyNodeProperties(node, copy);
    copy->setContentSize(node->getContentSize());
    for (Node* child : node->getChildren())
        if (Node* c = cloneNode(child)) copy->addChild(c, child->getLocalZOrder());
    return copy;
}

}  // namespace stage::ui
