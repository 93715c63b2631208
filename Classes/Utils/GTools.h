#pragma once
// Shared helpers of every screen: random numbers from the C generator,
// placement of nodes on the design size, world coordinates, reading a pixel
// of a picture, and the pacing of interstitial advertisements.
//
// Layout: the screens are authored for 960 x 640; W and H are the window's
// design size (Director::getWinSize) and GAME_SCALE_X/Y the layout globals.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "stage/base/Color.h"
#include "stage/base/Geometry.h"

namespace stage {
class Image;
class Node;
}  // namespace stage

// What GTools::autoLayoutNode does to a node, on the design size (W x H)
// of a layout authored for 960 x 640. The values are the game's layout codes.
enum class LayoutCode : int {
    END = 0,              // ends the list (so does any value below 0)
    TOP = 1,              // keeps its distance from the top edge: y = H - (640 - y)
    BOTTOM = 2,           // unchanged
    LEFT = 3,             // unchanged
    RIGHT = 4,            // keeps its distance from the right edge: x = W - (960 - x)
    CENTER = 5,           // (W / 2, H / 2)
    CENTER_X = 6,         // x = W / 2
    CENTER_Y = 7,         // y = H / 2
    CENTER_X_TOP = 8,     // CENTER_X, then TOP
    CENTER_X_BOTTOM = 9,  // CENTER_X, then BOTTOM
    CENTER_Y_LEFT = 10,   // CENTER_Y, then LEFT
    CENTER_Y_RIGHT = 11,  // CENTER_Y, then RIGHT
    SCALE = 12,           // scale times both layout scales
    SCALE_X = 13,         // X scale times GAME_SCALE_X
    SCALE_Y = 14,         // Y scale times GAME_SCALE_Y
    SCALE_POSITION = 15,  // position times the layout scales
    SCALE_SIZE = 16,      // content size times the layout scales
};

// Language of the device, as the parents' gate asks for it.
enum class GameLanguage : int { ENGLISH = 0, CHINESE = 1, OTHER = 2 };

class GTools {
public:
    // The one instance, made on first use; never null.
    static GTools* getInstance();

    // ---- random numbers and lists
    // base + rand() % count, so base .. base + count - 1. A count below 1
    // yields base and logs the failed check.
    int random(int base, int count);
    // Index of the first element equal to value, or -1.
    int findValueInList(const std::vector<int>& list, int value) const;
    // k distinct indices into the list in the order drawn; empty when k is not
    // less than the list's size or below 1.
    std::vector<int> randomIndexFromList(const std::vector<int>& list, int k);

    // ---- world coordinates (null node: zero)
    stage::Vec2 toWorldPoint(stage::Node* node) const;
    stage::Rect toWorldRect(stage::Node* node) const;

    // ---- layout on the design size (null node: nothing)
    void layoutScale(stage::Node* node);
    void layoutScaleX(stage::Node* node);
    void layoutScaleY(stage::Node* node);
    void layoutTop(stage::Node* node);     // y = H - (640 - y)
    void layoutRight(stage::Node* node);   // x = W - (960 - x)
    void layoutCenter(stage::Node* node);  // (W / 2, H / 2)
    // Applies the codes in turn, up to the first END (or value below 0);
    // values above SCALE_SIZE are skipped.
    void autoLayoutNode(stage::Node* node, std::initializer_list<LayoutCode> codes);
    // Position and content size times the layout scales.
    void nodeReLayout(stage::Node* node);
    // The first node named `name` below root (depth first) gets local z `z`.
    void setWidgetZOrder(stage::Node* root, const std::string& name, int z);
    // A white full-window layer over the running scene (z 100) fading out in
    // 0.5 s, then removed.
    void screenSplash();

    // ---- pictures
    // The RGBA bytes of the pixel at column (int)p.x - 1 and row (int)p.y - 1
    // (1-based coordinates, rows from the image's first stored row), each
    // clamped to the picture. Transparent black for a null or empty image.
    stage::Color4B getSpriteColor4BByPixel(const stage::Image* image, const stage::Vec2& p) const;

    // ---- time and language
    // Whole seconds since the epoch (the engine clock, pinned in headless runs).
    int currentMachineTime() const;
    // Local time "%02d/%02d" (hour/minute).
    std::string currentTime() const;
    // Minutes within the hour ":" seconds (a leading 0 below 10).
    std::string intToTime(int seconds) const;
    GameLanguage getCurrentSysLanguage() const;

    // ---- interstitial pacing
    // Logs "time=%d , _popAdTimes=%d", counts the request; true when more than
    // 60 s have passed since the last endRandomPopAd (always at the first call).
    bool canShowRandomPopAd();
    void endRandomPopAd();

    // ---- frame animations
    // Frames "<prefix>01.png" up to "<prefix>NN.png" (NN = count - 1) from
    // the sprite-frame cache, stopping at the first missing one, stored in the
    // animation cache under name (nothing when no frame is found).
    void addAnimation(const std::string& prefix, const std::string& name, int count, float delayPerUnit = 0.1f);
    void removeAnimation(const std::string& name);

    // ---- text helpers
    std::vector<std::string> split(const std::string& text, const std::string& delimiter) const;

    // Back to the pacing at creation (no interstitial asked for yet).
    void resetAdPacing() {
        _lastPopAdTime = 0;
        _popAdTimes = 0;
    }

private:
    GTools() = default;
    void applyLayoutCode(stage::Node* node, LayoutCode code);

    int64_t _lastPopAdTime = 0;
    int _popAdTimes = 0;
};
