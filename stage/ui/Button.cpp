/*
 * Draws a button as three stacked pictures, one of them visible at a time, with a title label made
 * on first need. Loading a picture goes through pictureChanged, which refreshes the size and then
 * calls updatePictures; press changes, size changes and the zoom switch end in updatePictures too,
 * so the choice of picture, the dimming and the zoom are settled in one place. The title sits in
 * its own holder and may be null, so the title setters call ensureTitle and then check again.
 */
#include "stage/ui/Button.h"

#include "stage/scene/Label.h"

namespace stage::ui {
namespace {
constexpr Color3B kDimmed(128, 128, 128);
}

Button::Button() { ignoreSize_ = true; }
Button::~Button() = default;

Button* Button::create() { return createAuto<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    Button* b = create();
    if (b) b->loadTextures(normalImage, selectedImage, disableImage, type);
    return b;
}

bool Button::init() {
    if (!Widget::init()) return false;
    // The three pictures share z -2 and the title holder sits at -1, so the title stays above
    // whichever picture shows.
    addRenderer(normal_.holder(), -2);
    addRenderer(pressed_.holder(), -2);
    addRenderer(disabled_.holder(), -2);
    titleHolder_ = Node::create();
    addRenderer(titleHolder_, -1);
    setTouchEnabled(true);
    updatePictures();
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

void Button::pictureChanged(Picture& p) {
    syncRenderer(p.holder());
    // The size comes from getVirtualRendererSize, which looks at the normal picture (or the
    // title), so a new pressed or disabled picture does not set the button's size.
    updateContentSizeWithRenderer(getVirtualRendererSize());
    updatePictures();
}

void Button::loadTextureNormal(const std::string& file, TextureResType type) {
    normal_.load(file, type);
    pictureChanged(normal_);
}

void Button::loadTexturePressed(const std::string& file, TextureResType type) {
    pressed_.load(file, type);
    pictureChanged(pressed_);
}

void Button::loadTextureDisabled(const std::string& file, TextureResType type) {
    disabled_.load(file, type);
    pictureChanged(disabled_);
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) return;
    scale9_ = enabled;
    for (Picture* p : {&normal_, &pressed_, &disabled_}) {
        p->setScale9Enabled(enabled);
        syncRenderer(p->holder());
    }
    // A stretched picture needs a given size to fill, so the ignore switch goes off; turning
    // scale-9 off later does not put it back.
    if (enabled && ignoreSize_) ignoreContentAdaptWithSize(false);
    onSizeChanged();
}

void Button::setCapInsets(const Rect& capInsets) {
    for (Picture* p : {&normal_, &pressed_, &disabled_}) p->setCapInsets(capInsets);
}

Size Button::getVirtualRendererSize() const {
    Size s = normal_.getPictureSize();
    // The title stands in only when neither side is above zero: picture 0x0 with title 80x20 gives
    // 80x20, while 0x10 stays 0x10.
    if (s.width <= 0 && s.height <= 0 && title_) return title_->getContentSize();
    return s;
}

Node* Button::getVirtualRenderer() {
    if (!isBright() && !disabled_.isEmpty()) return disabled_.getRenderer();
    if (isHighlighted() && !pressed_.isEmpty()) return pressed_.getRenderer();
    return normal_.getRenderer();
}

void Button::updatePictures() {
    Picture* shown = &normal_;
    bool dim = false;
    if (!isBright()) {
        if (!disabled_.isEmpty())
            shown = &disabled_;
        else
            dim = true;
    } else if (isHighlighted() && !pressed_.isEmpty()) {
        shown = &pressed_;
    }
    for (Picture* p : {&normal_, &pressed_, &disabled_}) p->holder()->setVisible(p == shown);
    // The colour is set on the shown holder each time, so a normal picture dimmed earlier turns
    // white again when it next shows undimmed.
    shown->holder()->setColor(dim ? kDimmed : Color3B::WHITE);
    const float zoom = zoomOnPress_ && isHighlighted() && isBright() ? 1 + zoomScale_ : 1;
    for (Picture* p : {&normal_, &pressed_, &disabled_}) {
        Node* h = p->holder();
        // Zoom about the centre.
        const Size s = getContentSize();
        h->setScale(zoom);
        // With zoom 1.1 and size 100x40 the offset is (-5, -2): half the growth goes to each side.
        // At zoom 1 it is (0, 0), which undoes an earlier press.
        h->setPosition(Vec2(s.width * (1 - zoom) / 2, s.height * (1 - zoom) / 2));
        syncRenderer(h);
    }
}

void Button::onSizeChanged() {
    const Size s = getContentSize();
    for (Picture* p : {&normal_, &pressed_, &disabled_}) p->fit(s, !ignoreSize_);
    if (title_) title_->setPosition(Vec2(s.width / 2, s.height / 2));
    // The zoom offsets depend on the content size, so they are worked out again after the fit.
    updatePictures();
}

void Button::onFlipChanged() {
    for (Picture* p : {&normal_, &pressed_, &disabled_}) p->setFlipped(isFlippedX(), isFlippedY());
}

void Button::ensureTitle() {
    if (title_) return;
    title_ = Label::createWithTTF("", "", 14);
    if (!title_) return;
    title_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    title_->setAlignment(TextHAlignment::CENTER, TextVAlignment::CENTER);
    titleHolder_->addChild(title_);
    const Size s = getContentSize();
    // onSizeChanged places only an existing title, so a new one must be centred here.
    title_->setPosition(Vec2(s.width / 2, s.height / 2));
    syncRenderer(titleHolder_);
}

void Button::setTitleText(const std::string& text) {
    if (text.empty() && !title_) return;
    ensureTitle();
    if (title_) title_->setString(text);
    if (normal_.isEmpty()) updateContentSizeWithRenderer(getVirtualRendererSize());
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleColor(const Color3B& color) {
    ensureTitle();
    if (title_) title_->setTextColor(Color4B(color, 255));
}

Color3B Button::getTitleColor() const {
    if (!title_) return Color3B::WHITE;
    const Color4B c = title_->getTextColor();
    return Color3B(c.r, c.g, c.b);
}

void Button::setTitleFontSize(float size) {
    ensureTitle();
    // Size and font name share one TTFConfig, so changing one must pass the other along.
    if (title_) title_->setTTFConfig(TTFConfig(title_->getTTFConfig().fontFilePath, size));
}

float Button::getTitleFontSize() const { return title_ ? title_->getFontSize() : 14; }

void Button::setTitleFontName(const std::string& fontName) {
    ensureTitle();
    if (title_) title_->setTTFConfig(TTFConfig(fontName, title_->getFontSize()));
}

std::string Button::getTitleFontName() const { return title_ ? title_->getTTFConfig().fontFilePath : std::string(); }

void Button::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Button*>(model);
    if (!m) return;
    // Set directly, as setScale9Enabled would also change the ignore switch and refit.
    scale9_ = m->scale9_;
    normal_.copyFrom(m->normal_);
    pressed_.copyFrom(m->pressed_);
    disabled_.copyFrom(m->disabled_);
    zoomOnPress_ = m->zoomOnPress_;
    zoomScale_ = m->zoomScale_;
    if (m->title_) {
        ensureTitle();
        if (title_) {
            title_->setTTFConfig(m->title_->getTTFConfig());
            title_->setTextColor(m->title_->getTextColor());
            title_->setString(m->title_->getString());
        }
    }
    for (Picture* p : {&normal_, &pressed_, &disabled_}) syncRenderer(p->holder());
}

}  // namespace stage::ui
