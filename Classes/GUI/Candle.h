#pragma once
// A progress bar shaped like a candle: an upright loading bar whose fill
// runs from 0 to 100 % in 5 s and back to 0 in 5 s, for ever, while the bar
// slides up and then down: from where it stands up by its width, then down
// to its width below that point, and so on. The slide is vertical only, so a
// screen may place the bar after creating it. An invisible dot child moves
// along the bar; its x gives the fill. Removing the bar stops it.
//
//   if (Candle* candle = Candle::create()) screen->addChild(candle);
//
// A picture without width (missing file) leaves the bar empty and still
// (logged once).
#include "stage/base/Geometry.h"
#include "stage/ui/LoadingBar.h"

namespace stage::ui {
class ImageView;
}

class Candle : public stage::ui::LoadingBar {
public:
    static constexpr const char* kBarPicture = "imgs/candle/ani_item_lazhu_1.png";
    static constexpr const char* kDotPicture = "imgs/common/dot.png";
    static constexpr float kHalfCycleSeconds = 5.0f;

    // Autoreleased; null when the widget's initialisation fails.
    static Candle* create();

    Candle();
    ~Candle() override;
    bool init() override;

    using stage::ui::LoadingBar::loadTexture;
    // Loads the candle picture as the bar's picture.
    virtual void loadTexture();

    const stage::Size& getBarSize() const { return _barSize; }
    stage::ui::ImageView* getDot() const { return _dot; }
    bool isRising() const { return _bRising; }

    void moveToUp();
    void moveToDown();
    void updateMoveUp(float dt);
    void updateMoveDown(float dt);

private:
    void createUI();
    // The fill from the dot's x.
    void followDot();
    void slide(float dy);

    stage::Size _barSize;
    stage::ui::ImageView* _dot = nullptr;
    bool _bRising = false;
    bool _bRisen = false;  // the first rise has started
};
