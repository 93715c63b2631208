/*
 * Builds the window-sized roots and the coloured rectangle layer. Each init reads the Director's
 * window size at the moment it runs, so nothing here follows a later change of that size.
 * LayerColor::init and the creators that take a colour end in initWithColor, which runs the Layer
 * setup first and then replaces the window size with the size it was given.
 */
#include "stage/scene/Scene.h"

#include "stage/scene/Director.h"

namespace stage {

Scene* Scene::create() { return createAuto<Scene>(); }

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

Layer* Layer::create() { return createAuto<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor* LayerColor::create() { return createAuto<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
    Size s = Director::getInstance()->getWinSize();
    return create(color, s.width, s.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* l = new LayerColor();
    if (l->initWithColor(color, width, height)) {
        l->autorelease();
        return l;
    }
    l->release();
    return nullptr;
}

bool LayerColor::init() {
    Size s = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), s.width, s.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The colour is stored in two parts that getColor4B joins again: (255, 0, 0, 128) becomes
    // colour (255, 0, 0) and opacity 128.
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const { return Color4B(getColor(), getOpacity()); }

}  // namespace stage
