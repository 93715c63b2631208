/*
 * Draws a string as a row of sprites cut from a grid picture, one cell per byte. setProperty() and
 * setString() store their values and call rebuild(), which throws away the old sprites, makes new
 * ones under a holder node and reports the natural size to the base. The base then calls
 * onSizeChanged(), which centres the holder in the content box. The holder comes from init(), so
 * that must run first.
 */
#include "stage/ui/TextAtlas.h"

#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Sprite.h"

namespace stage::ui {

TextAtlas::TextAtlas() { ignoreSize_ = true; }
TextAtlas::~TextAtlas() = default;

TextAtlas* TextAtlas::create() { return createAuto<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* t = create();
    if (t) t->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    holder_ = Node::create();
    addRenderer(holder_, -1);
    return true;
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    charMap_ = charMapFile;
    // Zero means no usable cell: rebuild() then loads no picture and the divisions by the item
    // size are not reached. It also keeps negative values out of the products with the unsigned
    // string length.
    itemWidth_ = itemWidth > 0 ? itemWidth : 0;
    itemHeight_ = itemHeight > 0 ? itemHeight : 0;
    startChar_ = startCharMap.empty() ? '0' : startCharMap[0];
    string_ = stringValue;
    rebuild();
}

void TextAtlas::setString(const std::string& value) {
    if (value == string_) return;
    string_ = value;
    rebuild();
}

// Bytes without a glyph still count, so five bytes at 20 x 30 give 100 x 30 even if one of them is
// blank.
Size TextAtlas::getVirtualRendererSize() const {
    return Size(static_cast<float>(itemWidth_ * string_.size()), static_cast<float>(itemHeight_));
}

void TextAtlas::rebuild() {
    holder_->removeAllChildren();
    Texture2D* tex = charMap_.empty() || itemWidth_ <= 0 || itemHeight_ <= 0
                         ? nullptr
                         : TextureCache::getInstance()->addImage(charMap_);
    if (tex) {
        const int columns = tex->getPixelsWide() / itemWidth_;
        const int rows = tex->getPixelsHigh() / itemHeight_;
        for (size_t i = 0; i < string_.size() && columns > 0; ++i) {
            // The casts keep bytes above 127 positive where char is signed. With 20 x 30 items on
            // a 100 x 60 picture there are 5 columns and 2 rows; '7' counted from '0' is index 7,
            // so column 2, row 1, and the cell starts at (40, 30).
            const int index = static_cast<unsigned char>(string_[i]) - static_cast<unsigned char>(startChar_);
            if (index < 0 || index >= columns * rows) continue;
            const Rect cell(static_cast<float>(index % columns * itemWidth_),
                            static_cast<float>(index / columns * itemHeight_), static_cast<float>(itemWidth_),
                            static_cast<float>(itemHeight_));
            Sprite* glyph = Sprite::createWithTexture(tex, cell);
            if (!glyph) continue;
            glyph->setAnchorPoint(Vec2::ZERO);
            // The place comes from the string index, not from the number of sprites made, which is
            // what leaves a gap for a skipped byte.
            glyph->setPosition(Vec2(static_cast<float>(i * itemWidth_), 0));
            holder_->addChild(glyph);
        }
    }
    // The sprites are new and have not yet received the widget's displayed colour and opacity.
    syncRenderer(holder_);
    updateContentSizeWithRenderer(getVirtualRendererSize());
}

void TextAtlas::onSizeChanged() {
    // Glyphs keep their size; a larger box centres them.
    const Size natural = getVirtualRendererSize();
    const Size s = getContentSize();
    // A 60 x 30 text in a 100 x 50 box is moved by (20, 10). In a smaller box the offset is
    // negative and the text overhangs evenly.
    holder_->setPosition(Vec2((s.width - natural.width) / 2, (s.height - natural.height) / 2));
}

void TextAtlas::copySpecialProperties(const Widget* model) {
    auto* m = dynamic_cast<const TextAtlas*>(model);
    if (!m) return;
    setProperty(m->string_, m->charMap_, m->itemWidth_, m->itemHeight_, std::string(1, m->startChar_));
}

}  // namespace stage::ui
