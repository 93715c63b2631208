/*
 * Shows one Picture as a widget. Loading a picture or switching scale-9 updates the picture, syncs
 * its holder with the widget and then adjusts the size, while the size and flip hooks pass the
 * widget's state back down to the picture.
 */
#include "stage/ui/ImageView.h"

namespace stage::ui {

// Starts in natural-size mode; enabling scale-9 ends it.
ImageView::ImageView() { ignoreSize_ = true; }

ImageView* ImageView::create() { return createAuto<ImageView>(); }

ImageView* ImageView::create(const std::string& imageFile, TextureResType type) {
    ImageView* v = create();
    if (v) v->loadTexture(imageFile, type);
    return v;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    addRenderer(picture_.holder(), -1);
    return true;
}

void ImageView::loadTexture(const std::string& fileName, TextureResType type) {
    picture_.load(fileName, type);
    syncRenderer(picture_.holder());
    updateContentSizeWithRenderer(picture_.getPictureSize());
}

void ImageView::setScale9Enabled(bool enabled) {
    if (enabled == picture_.isScale9Enabled()) return;
    picture_.setScale9Enabled(enabled);
    syncRenderer(picture_.holder());
    // A scale-9 picture is made to be stretched.
    if (enabled && ignoreSize_) ignoreContentAdaptWithSize(false);
    // Run even when the size is unchanged, so the picture is fitted again in its new mode.
    onSizeChanged();
}

void ImageView::setCapInsets(const Rect& capInsets) { picture_.setCapInsets(capInsets); }

void ImageView::ignoreContentAdaptWithSize(bool ignore) { Widget::ignoreContentAdaptWithSize(ignore); }

void ImageView::onSizeChanged() { picture_.fit(getContentSize(), !ignoreSize_); }

void ImageView::onFlipChanged() { picture_.setFlipped(isFlippedX(), isFlippedY()); }

void ImageView::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const ImageView*>(model);
    if (!m) return;
    picture_.copyFrom(m->picture_);
    // The size is not set here; only the picture and its holder are.
    syncRenderer(picture_.holder());
}

}  // namespace stage::ui
