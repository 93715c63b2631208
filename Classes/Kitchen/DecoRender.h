#pragma once
// The picture of the pizza in progress: a render texture into which a small
// tree of layers (dough, sauce, two cheese layers, the placed toppings and
// the herb) is drawn once, from the order in `Player`. Each step that shows
// the pizza makes its own picture; the layers never enter the visible scene.
//
// The picture's space (positions of `ItemData`) is the blank pizza's: origin
// at its bottom-left corner, one unit per design point. The picture is placed
// by its centre and never takes touches.
#include "stage/base/Ref.h"
#include "stage/scene/RenderTexture.h"

namespace stage {
class Sprite;
namespace ui {
class ImageView;
}
}  // namespace stage

class DecoRender : public stage::RenderTexture {
public:
    static constexpr const char* kBlankPizza = "imgs/pizza/blank_pizza.png";
    static constexpr const char* kCheese = "imgs/production/ani_pizza_zhishitiao.png";
    static constexpr const char* kDoughRaw = "imgs/pizza/ani_pizza_bansheng.png";
    static constexpr const char* kDoughRight = "imgs/pizza/ani_pizza_shou.png";
    static constexpr const char* kDoughOver = "imgs/pizza/ani_pizza_bansheng kaojiao.png";
    static constexpr const char* kDoughUnder = "imgs/pizza/ani_pizza_shu.png";
    static constexpr const char* kCheeseBaked = "imgs/pizza/ani_pizza_shu_zhishi.png";
    static constexpr const char* kCheeseBurnt = "imgs/pizza/ani_pizza_kaojiao.png";

    // A new picture of the current order, drawn once; null when the texture
    // cannot be set up.
    static DecoRender* create();
    ~DecoRender() override;

    // 0: the lower cheese layer fully shown; any other value: the upper one. Redraws.
    void showCheese(int which);
    // The baked look by `Player`'s baking result. Redraws.
    void freshPizza();
    // The container of the layers; its content size is the picture's size.
    stage::Sprite* getRenderSprite() const { return _container; }

    // Which icon of a material shows on the pizza (index into its `Icons`):
    // herbs and sauces 1, else by the cutting pattern; `otherwise` for an
    // uncut one (the drawn pizza uses 0, a piece being placed 1).
    static int iconIndexFor(int type, int disposeType, int otherwise = 0);

private:
    DecoRender() = default;
    bool initFromPlayer();
    void redraw();

    stage::Sprite* _container = nullptr;  // retained; never on screen
    stage::Size _size;
    stage::ui::ImageView* _dough = nullptr;
    stage::ui::ImageView* _cheeseLower = nullptr;
    stage::ui::ImageView* _cheeseUpper = nullptr;
    stage::ui::ImageView* _sauce = nullptr;
    const char* _doughPicture = nullptr;  // what the dough and upper cheese layers hold now
    const char* _upperPicture = nullptr;
};
