/*
 * Fits nodes laid out for the base size GAME_BASE_W by GAME_BASE_H to the real window, and offers
 * small helpers for random picks, pixels, time, text and frame animations. The layout calls all
 * end in applyLayoutCode, which reads the node's present position, scale or size and writes a new
 * one, so the order of codes matters and repeating a relative code shifts or scales the node
 * again. canShowRandomPopAd and endRandomPopAd share a time and a counter. Random values come from
 * std::rand, so the seed given to std::srand decides their sequence.
 */
#include "Utils/GTools.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "GameLayout.h"
#include "stage/actions/ActionInstant.h"
#include "stage/actions/ActionInterval.h"
#include "stage/anim/AnimationCache.h"
#include "stage/base/Clock.h"
#include "stage/base/Log.h"
#include "stage/render/Image.h"
#include "stage/render/SpriteFrameCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/Node.h"
#include "stage/scene/Scene.h"

using namespace stage;

namespace {

Size winSize() { return Director::getInstance()->getWinSize(); }

// Reads LANGUAGE, LC_ALL, LC_MESSAGES, LANG in that order, as the C library does.
std::string localeName() {
    for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // The first variable that is set and not empty wins; an empty one counts as unset.
        if (v && *v) return v;
    }
    return {};
}

}  // namespace

GTools* GTools::getInstance() {
    // A static object: it cannot fail to exist, so callers never see null.
    static GTools instance;
    return &instance;
}

// Gives a value from base to base + count - 1: base 5 and count 3 yield 5, 6 or 7. A count below 1
// must not reach the modulo, where 0 would divide by zero.
int GTools::random(int base, int count) {
    if (count < 1) {
        STAGE_CHECK(count >= 1);
        return base;
    }
    return base + std::rand() % count;
}

// With duplicates the index of the first match is returned.
int GTools::findValueInList(const std::vector<int>& list, int value) const {
    auto it = std::find(list.begin(), list.end(), value);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

// Returns k different positions in the list, not the values held there, in the order drawn.
std::vector<int> GTools::randomIndexFromList(const std::vector<int>& list, int k) {
    std::vector<int> out;
    const int size = static_cast<int>(list.size());
    // k must be smaller than the list: asking for 3 of 3 gives an empty result, as does k below 1.
    // It also guarantees that the loop below ends, since an undrawn index is left until k are
    // found.
    if (k < 1 || k >= size) return out;
    while (static_cast<int>(out.size()) < k) {
        int i = std::rand() % size;
        if (std::find(out.begin(), out.end(), i) == out.end()) out.push_back(i);
    }
    return out;
}

Vec2 GTools::toWorldPoint(Node* node) const {
    if (!node) return Vec2::ZERO;
    Node* parent = node->getParent();
    // A node's position is in its parent's space, so the parent does the conversion; without a
    // parent the position is returned as it stands.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

Rect GTools::toWorldRect(Node* node) const {
    if (!node) return Rect::ZERO;
    return node->getWorldBoundingBox();
}

void GTools::layoutScale(Node* node) { applyLayoutCode(node, LayoutCode::SCALE); }
void GTools::layoutScaleX(Node* node) { applyLayoutCode(node, LayoutCode::SCALE_X); }
void GTools::layoutScaleY(Node* node) { applyLayoutCode(node, LayoutCode::SCALE_Y); }
void GTools::layoutTop(Node* node) { applyLayoutCode(node, LayoutCode::TOP); }
void GTools::layoutRight(Node* node) { applyLayoutCode(node, LayoutCode::RIGHT); }
void GTools::layoutCenter(Node* node) { applyLayoutCode(node, LayoutCode::CENTER); }

void GTools::applyLayoutCode(Node* node, LayoutCode code) {
    if (!node) return;
    const Size win = winSize();
    const float W = win.width, H = win.height;
    // Read once per call. The combined codes below call this function again instead of using p, so
    // their second step sees the x or y the first step has just set.
    Vec2 p = node->getPosition();
    switch (code) {
        // Keeps the distance to the top edge. With a base height of 1000 and a window of 1200, y
        // 900 is 100 below the top and moves to 1100.
        case LayoutCode::TOP: node->setPosition(p.x, H - (GAME_BASE_H - p.y)); break;
        case LayoutCode::RIGHT: node->setPosition(W - (GAME_BASE_W - p.x), p.y); break;
        case LayoutCode::CENTER: node->setPosition(W / 2, H / 2); break;
        case LayoutCode::CENTER_X: node->setPosition(W / 2, p.y); break;
        case LayoutCode::CENTER_Y: node->setPosition(p.x, H / 2); break;
        case LayoutCode::CENTER_X_TOP:
            applyLayoutCode(node, LayoutCode::CENTER_X);
            applyLayoutCode(node, LayoutCode::TOP);
            break;
        case LayoutCode::CENTER_X_BOTTOM:
            applyLayoutCode(node, LayoutCode::CENTER_X);
            applyLayoutCode(node, LayoutCode::BOTTOM);
            break;
        case LayoutCode::CENTER_Y_LEFT:
            applyLayoutCode(node, LayoutCode::CENTER_Y);
            applyLayoutCode(node, LayoutCode::LEFT);
            break;
        case LayoutCode::CENTER_Y_RIGHT:
            applyLayoutCode(node, LayoutCode::CENTER_Y);
            applyLayoutCode(node, LayoutCode::RIGHT);
            break;
        case LayoutCode::SCALE:
            // Multiplies the scale the node already has, so an authored scale is kept in
            // proportion.
            node->setScale(node->getScaleX() * GAME_SCALE_X, node->getScaleY() * GAME_SCALE_Y);
            break;
        case LayoutCode::SCALE_X: node->setScaleX(node->getScaleX() * GAME_SCALE_X); break;
        case LayoutCode::SCALE_Y: node->setScaleY(node->getScaleY() * GAME_SCALE_Y); break;
        case LayoutCode::SCALE_POSITION: node->setPosition(p.x * GAME_SCALE_X, p.y * GAME_SCALE_Y); break;
        case LayoutCode::SCALE_SIZE: {
            Size s = node->getContentSize();
            node->setContentSize(Size(s.width * GAME_SCALE_X, s.height * GAME_SCALE_Y));
            break;
        }
        // BOTTOM and LEFT keep the authored place; anything else is skipped.
        default: break;
    }
}

void GTools::autoLayoutNode(Node* node, std::initializer_list<LayoutCode> codes) {
    for (LayoutCode c : codes) {
        // A code numbered at or below END closes the list; codes after it are not applied.
        if (static_cast<int>(c) <= static_cast<int>(LayoutCode::END)) break;
        applyLayoutCode(node, c);
    }
}

// Moves and resizes the node but leaves its scale alone, so its children are not stretched by it.
void GTools::nodeReLayout(Node* node) {
    applyLayoutCode(node, LayoutCode::SCALE_POSITION);
    applyLayoutCode(node, LayoutCode::SCALE_SIZE);
}

void GTools::setWidgetZOrder(Node* root, const std::string& name, int z) {
    if (!root) return;
    if (Node* n = root->findChildByNameRecursive(name)) n->setLocalZOrder(z);
}

void GTools::screenSplash() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    const Size win = winSize();
    LayerColor* layer = LayerColor::create(Color4B(255, 255, 255, 255), win.width, win.height);
    if (!layer) return;
    scene->addChild(layer, 100);
    // The white layer fades for half a second, then removes itself; without the last step it would
    // stay in the scene, invisible.
    layer->runAction(Sequence::create(FadeOut::create(0.5f), RemoveSelf::create()));
}

Color4B GTools::getSpriteColor4BByPixel(const Image* image, const Vec2& p) const {
    if (!image || image->isEmpty()) return Color4B(0, 0, 0, 0);
    const int w = image->getWidth(), h = image->getHeight();
    // Clamped on both sides: a point beyond the picture reads its edge pixel.
    const int x = std::clamp(static_cast<int>(p.x) - 1, 0, w - 1);
    const int y = std::clamp(static_cast<int>(p.y) - 1, 0, h - 1);
    // Rows are stored one after another with 4 bytes per pixel: at width 10, x 2 and y 3 start at
    // byte (3 * 10 + 2) * 4 = 128.
    const size_t at = (static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
    // Data too short for this pixel gives transparent black instead of a read past the end.
    if (at + 4 > image->getDataLen()) return Color4B(0, 0, 0, 0);
    const uint8_t* d = image->getData() + at;
    return Color4B(d[0], d[1], d[2], d[3]);
}

int GTools::currentMachineTime() const { return static_cast<int>(Clock::epochSeconds()); }

std::string GTools::currentTime() const {
    std::time_t t = static_cast<std::time_t>(Clock::epochSeconds());
    std::tm lt{};
    localtime_r(&t, &lt);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d", lt.tm_hour, lt.tm_min);
    return buf;
}

// Minutes wrap at the hour and only seconds are padded: 65 gives "1:05" and 3725 gives "2:05".
std::string GTools::intToTime(int seconds) const {
    const int m = seconds / 60 % 60, s = seconds % 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%s%d", m, s < 10 ? "0" : "", s);
    return buf;
}

GameLanguage GTools::getCurrentSysLanguage() const {
    const std::string name = localeName();
    // Only the start is compared, so "zh_CN.UTF-8" matches as well as "zh".
    if (name.rfind("zh", 0) == 0) return GameLanguage::CHINESE;
    if (name.empty() || name == "C" || name == "POSIX" || name.rfind("en", 0) == 0) return GameLanguage::ENGLISH;
    return GameLanguage::OTHER;
}

bool GTools::canShowRandomPopAd() {
    const int64_t now = Clock::epochSeconds();
    const int64_t since = now - _lastPopAdTime;
    STAGE_LOG_DEBUG("GTools", "time=%d , _popAdTimes=%d", static_cast<int>(since), _popAdTimes);
    ++_popAdTimes;
    // Exactly 60 seconds is still too early. Asking raises the counter but does not restart the
    // wait; endRandomPopAd does that.
    return since > 60;
}

void GTools::endRandomPopAd() {
    _lastPopAdTime = Clock::epochSeconds();
    _popAdTimes = 0;
}

void GTools::addAnimation(const std::string& prefix, const std::string& name, int count, float delayPerUnit) {
    std::vector<SpriteFrame*> frames;
    for (int i = 1; i < count; ++i) {
        char frameName[256];
        std::snprintf(frameName, sizeof frameName, "%s%02d.png", prefix.c_str(), i);
        SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
        // The first missing frame ends the run: without 03, frames 01 and 02 are used even if 04
        // exists.
        if (!f) break;
        frames.push_back(f);
    }
    if (frames.empty()) return;
    AnimationCache::getInstance()->addAnimation(Animation::createWithSpriteFrames(frames, delayPerUnit), name);
}

void GTools::removeAnimation(const std::string& name) { AnimationCache::getInstance()->removeAnimation(name); }

std::vector<std::string> GTools::split(const std::string& text, const std::string& delimiter) const {
    std::vector<std::string> out;
    // An empty delimiter is found at every position without moving forward, so the loop below
    // would never end; the text is returned whole.
    if (delimiter.empty()) {
        if (!text.empty()) out.push_back(text);
        return out;
    }
    size_t from = 0;
    for (size_t at = text.find(delimiter); at != std::string::npos; at = text.find(delimiter, from)) {
        out.emplace_back(text, from, at - from);
        from = at + delimiter.size();
    }
    // The rest after the last delimiter is added even when empty: "a,,b" gives "a", "", "b", and
    // an empty text gives one empty string.
    out.emplace_back(text, from);
    return out;
}
