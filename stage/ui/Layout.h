#pragma once
// A panel: a widget that holds other widgets, with an optional background
// colour (and opacity) or picture, and an optional clipping switch that
// shows its children only inside its content box (and lets them take
// touches only there).
//
// Panels are placed by their bottom-left corner by default (anchor 0, 0) and
// take no touches unless switched on.
#include <string>

#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage {
class LayerColor;
}

namespace stage::ui {

class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };
    enum class ClippingType { STENCIL, SCISSOR };

    static Layout* create();
    bool init() override;
    std::string getDescription() const override { return "Layout"; }

    // GRADIENT draws as SOLID with the start colour.
    void setBackGroundColorType(BackGroundColorType type);
    BackGroundColorType getBackGroundColorType() const { return colorType_; }
    void setBackGroundColor(const Color3B& color);
    void setBackGroundColor(const Color3B& start, const Color3B& end);
    const Color3B& getBackGroundColor() const { return bgColor_; }
    const Color3B& getBackGroundEndColor() const { return bgEndColor_; }
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const { return bgOpacity_; }

    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return bgImage_.getName(); }
    void removeBackGroundImage() { setBackGroundImage(""); }
    void setBackGroundImageScale9Enabled(bool enabled);
    void setBackGroundImageCapInsets(const Rect& capInsets) { bgImage_.setCapInsets(capInsets); }

    virtual void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    void setClippingType(ClippingType type) { clippingType_ = type; }
    ClippingType getClippingType() const { return clippingType_; }

    void visit(RenderContext& ctx, const AffineTransform& parentToWorld) override;

    Layout();
    ~Layout() override;

protected:
    Widget* createCloneInstance() const override { return Layout::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void updateBackground();

    BackGroundColorType colorType_ = BackGroundColorType::NONE;
    Color3B bgColor_ = Color3B::WHITE;
    Color3B bgEndColor_ = Color3B::WHITE;
    uint8_t bgOpacity_ = 255;
    RefPtr<LayerColor> bgLayer_;
    Picture bgImage_;
    bool clipping_ = false;
    ClippingType clippingType_ = ClippingType::STENCIL;
};

}  // namespace stage::ui
