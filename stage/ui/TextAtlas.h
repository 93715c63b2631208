#pragma once
// A number atlas: a string drawn with glyphs cut from one picture (the char
// map), each glyph itemWidth x itemHeight, in character order from
// startCharMap, left to right then top to bottom. The usual map holds
// "0123456789" and ':' right after '9'. Characters outside the map leave a
// blank cell.
#include <string>
#include <vector>

#include "stage/ui/Widget.h"

namespace stage::ui {

class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    bool init() override;
    std::string getDescription() const override { return "TextAtlas"; }

    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const { return string_; }
    size_t getStringLength() const { return string_.size(); }
    const std::string& getCharMapFile() const { return charMap_; }

    Size getVirtualRendererSize() const override;

    TextAtlas();
    ~TextAtlas() override;

protected:
    Widget* createCloneInstance() const override { return TextAtlas::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void rebuild();

    RefPtr<Node> holder_;
    std::string string_;
    std::string charMap_;
    int itemWidth_ = 0, itemHeight_ = 0;
    char startChar_ = '0';
};

}  // namespace stage::ui
