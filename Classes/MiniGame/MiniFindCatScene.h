#pragma once
// Find the cat: a cat hides in one of two to four boxes, the boxes swap
// places, and the player taps the box with the cat. A right pick pays the
// level's coins and leads on; a wrong pick opens every box and ends the game.
//
// phase: 0 before the start, 1 while a level is shown, swapped or resolved,
// 2 waiting for the pick, 6 over. The boxes of the level are the pausable
// nodes.
#include <vector>

#include "MiniGame/MiniBaseLayer.h"

namespace stage {
class LayerColor;
}

class Box;

struct CatLevelData {
    int level;
    int boxes;
    int swaps;
    float swapTime;  // seconds per swap
    int coins;
};

class MiniFindCatScene : public MiniBaseLayer {
public:
    static constexpr const char* kLayout = "Minigames/Mini_Game_FindCat.json";
    static constexpr const char* kArmature = "FindCatAni";
    static constexpr int kLevelCount = 30;
    static constexpr int kIntroTag = 1000;

    static stage::Scene* createScene();
    static MiniFindCatScene* create();

    // The row of level r: min(r, 30); a level below 1 (logged) uses row 1.
    static const CatLevelData& levelData(int level);
    // Box layer scale for a level of n boxes (2, 3 or 4).
    static float boxLayerScale(int boxes);

    MiniFindCatScene();
    ~MiniFindCatScene() override;
    bool init() override;

    void restartGame() override;
    void refresh() override;

    // ---- read by tests
    int getLevelNumber() const { return levelNumber; }
    int getBoxCount() const { return boxCount; }
    int getSwapsDone() const { return swapsDone; }
    int getSwapCount() const { return swapCount; }
    int getCatSlot() const { return catSlot; }
    stage::LayerColor* getBoxLayer() const { return boxLayer; }
    const stage::Vec2& slot(int i) const { return _points[i]; }
    // The box a touch at this window point picks, or null.
    Box* boxAt(const stage::Vec2& worldPoint) const;
    // The pick (the touch-began handler); false when the touch is refused.
    bool onPick(const stage::Vec2& worldPoint);

protected:
    void onCountdownAdvance(int step) override;

private:
    void buildLayout();
    void startGame();
    void layoutLevel();
    void setSlots(int boxes);
    void swapOnce();
    Box* boxOfSlot(int slot) const;
    void snapHome(Box* box);

    int levelNumber = 1;
    int boxCount = 2;
    float swapTime = 1.0f;
    int swapCount = 1;
    int swapsDone = 0;
    bool catFound = false;
    int catSlot = 0;
    stage::Node* levelLabel = nullptr;
    stage::Node* coinLabel = nullptr;
    stage::LayerColor* boxLayer = nullptr;
    stage::Vec2 _points[4];
};
