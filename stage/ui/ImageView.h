#pragma once
// A picture widget: a file or a sprite frame, at its natural size (the
// default) or stretched to a content size, optionally as a scale-9 picture.
#include <string>

#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage::ui {

class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& imageFile, TextureResType type = TextureResType::LOCAL);
    bool init() override;
    std::string getDescription() const override { return "ImageView"; }

    // Virtual so that widgets built on an image can react to a new picture.
    virtual void loadTexture(const std::string& fileName, TextureResType type = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return picture_.getName(); }
    TextureResType getRenderFileType() const { return picture_.getType(); }
    bool hasPicture() const { return picture_.hasPicture(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return picture_.isScale9Enabled(); }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return picture_.getCapInsets(); }

    Size getVirtualRendererSize() const override { return picture_.getPictureSize(); }
    Node* getVirtualRenderer() override { return picture_.getRenderer(); }
    void ignoreContentAdaptWithSize(bool ignore) override;

    ImageView();

protected:
    Widget* createCloneInstance() const override { return ImageView::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onFlipChanged() override;

    Picture picture_;
};

}  // namespace stage::ui
