/*
 * Draws a string through a Label that sits in a holder node registered as a renderer, so neither
 * of them appears among the widget's children. Setters that can alter the measured size (string,
 * font, outline, text area) end in textChanged(), which hands the label's size to the base; the
 * base applies it while the widget follows its text, then calls onSizeChanged() to place the
 * label. Colour and alignment go straight to the label. init() must have run before the setters,
 * because it creates the label.
 */
#include "stage/ui/Text.h"

#include "stage/scene/Label.h"

namespace stage::ui {

Text::Text() { ignoreSize_ = true; }
Text::~Text() = default;

Text* Text::create() { return createAuto<Text>(); }

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    // The font goes in before the string, so that setString() measures the text with its final
    // font.
    t->label_->setTTFConfig(TTFConfig(fontName, fontSize));
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithTTF("", "", 10);
    if (!label_) return false;
    label_->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    holder_ = Node::create();
    holder_->addChild(label_);
    addRenderer(holder_, -1);
    textChanged();
    return true;
}

// The colour sync comes first because the holder is not a child and gets no colour or opacity from
// the node tree. The base then adopts the label's size if ignoreSize_ is set, and calls
// onSizeChanged() either way.
void Text::textChanged() {
    syncRenderer(holder_);
    updateContentSizeWithRenderer(getVirtualRendererSize());
}

void Text::setString(const std::string& text) {
    // An equal string skips the new layout and leaves the size as it is.
    if (text == label_->getString()) return;
    label_->setString(text);
    textChanged();
}

const std::string& Text::getString() const { return label_->getString(); }

size_t Text::getStringLength() const {
    // Characters, not bytes (UTF-8).
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
    // once by its lead byte. "aé" is 61 C3 A9: 61 and C3 count, A9 does not, giving 2.
    for (unsigned char c : label_->getString())
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void Text::setFontSize(float size) {
    label_->setTTFConfig(TTFConfig(label_->getTTFConfig().fontFilePath, size));
    textChanged();
}

float Text::getFontSize() const { return label_->getFontSize(); }

void Text::setFontName(const std::string& name) {
    label_->setTTFConfig(TTFConfig(name, label_->getFontSize()));
    textChanged();
}

const std::string& Text::getFontName() const { return label_->getTTFConfig().fontFilePath; }

void Text::setTextColor(const Color4B& color) { label_->setTextColor(color); }

const Color4B& Text::getTextColor() const { return label_->getTextColor(); }

void Text::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    outlineSize_ = outlineSize;
    label_->enableOutline(color, outlineSize);
    textChanged();
}

void Text::disableEffect() {
    outlineSize_ = 0;
    label_->disableEffect();
    textChanged();
}

void Text::setTextAreaSize(const Size& size) {
    areaSize_ = size;
    label_->setDimensions(size.width, size.height);
    // One positive side is enough to fix the size. areaSize_ is already stored here because both
    // branches reach onSizeChanged(), which reads it to decide whether the label's dimensions are
    // its to set.
    if (size.width > 0 || size.height > 0) {
        ignoreSize_ = false;
        customSize_ = size;
        Widget::setContentSize(size);
    } else {
        ignoreContentAdaptWithSize(true);
    }
    textChanged();
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    hAlign_ = alignment;
    label_->setAlignment(hAlign_, vAlign_);
}

void Text::setTextVerticalAlignment(TextVAlignment alignment) {
    vAlign_ = alignment;
    label_->setAlignment(hAlign_, vAlign_);
}

Size Text::getVirtualRendererSize() const { return label_ ? label_->getContentSize() : Size::ZERO; }

Node* Text::getVirtualRenderer() { return label_.get(); }

void Text::onSizeChanged() {
    if (!label_) return;
    const Size s = getContentSize();
    if (!ignoreSize_ && (areaSize_.width <= 0 && areaSize_.height <= 0)) {
        // A size set from outside acts as the text area.
        label_->setDimensions(s.width, s.height);
    }
    // The label's anchor is its middle, so half the content size centres it: a 200 x 40 box puts
    // it at (100, 20).
    label_->setPosition(Vec2(s.width / 2, s.height / 2));
}

void Text::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const Text*>(model);
    if (!m) return;
    label_->setTTFConfig(m->label_->getTTFConfig());
    label_->setTextColor(m->label_->getTextColor());
    hAlign_ = m->hAlign_;
    vAlign_ = m->vAlign_;
    label_->setAlignment(hAlign_, vAlign_);
    if (m->outlineSize_ > 0) enableOutline(m->outlineColor_, m->outlineSize_);
    areaSize_ = m->areaSize_;
    label_->setDimensions(areaSize_.width, areaSize_.height);
    label_->setString(m->label_->getString());
    // No size is settled here: copyProperties() copies the size rules and the content size after
    // this step and then calls onSizeChanged(), which also positions the label.
    syncRenderer(holder_);
}

}  // namespace stage::ui
