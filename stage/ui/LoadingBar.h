/*
 * Declares a widget that combines a Picture with a clipping node and its stencil; the picture
 * keeps its full size while the stencil decides how much of it shows.
 */
#pragma once
// A progress bar: its picture shown from one side up to the percent
// (0 to 100, clamped).
#include <string>

#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage {
class ClippingNode;
class LayerColor;
}  // namespace stage

namespace stage::ui {

class LoadingBar : public Widget {
public:
    // LEFT fills from the left edge, RIGHT from the right edge.
    enum class Direction { LEFT, RIGHT };

    static LoadingBar* create();
    // Starts empty unless a percentage is given, whereas the plain create() leaves percent_ at its
    // initial 100 and shows the whole picture.
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType type, float percentage = 0);
    bool init() override;
    std::string getDescription() const override { return "LoadingBar"; }

    virtual void loadTexture(const std::string& texture, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return picture_.getName(); }
    void setPercent(float percent);
    float getPercent() const { return percent_; }
    void setDirection(Direction direction);
    Direction getDirection() const { return direction_; }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return picture_.isScale9Enabled(); }
    void setCapInsets(const Rect& capInsets) { picture_.setCapInsets(capInsets); }

    Size getVirtualRendererSize() const override { return picture_.getPictureSize(); }
    // Changes when a texture is loaded or scale-9 is switched, so don't hold on to the pointer.
    Node* getVirtualRenderer() override { return picture_.getRenderer(); }

    LoadingBar();
    ~LoadingBar() override;

protected:
    Widget* createCloneInstance() const override { return LoadingBar::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    // Mirrors only the picture; the side the bar fills from is set by direction_ alone.
    void onFlipChanged() override { picture_.setFlipped(isFlippedX(), isFlippedY()); }

private:
    void updateClip();

    Picture picture_;
    RefPtr<ClippingNode> clip_;
    // Also a child object of clip_'s setup; kept here so that updateClip can resize it.
    RefPtr<LayerColor> stencil_;
    float percent_ = 100;
    Direction direction_ = Direction::LEFT;
};

}  // namespace stage::ui
