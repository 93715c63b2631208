#pragma once
// A text widget drawn by a Label: string, font file, size, colour, outline
// and an optional text area (the content size then is the area and the text
// wraps inside it).
#include <string>

#include "stage/render/RenderTypes.h"
#include "stage/ui/Widget.h"

namespace stage {
class Label;
}

namespace stage::ui {

class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;
    std::string getDescription() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const;
    size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontName(const std::string& name);
    const std::string& getFontName() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;
    void enableOutline(const Color4B& color, int outlineSize = 1);
    void disableEffect();
    // A zero size goes back to the size of the text.
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return areaSize_; }
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const { return hAlign_; }
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const { return vAlign_; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    Label* getLabel() const { return label_.get(); }

    Text();
    ~Text() override;

protected:
    Widget* createCloneInstance() const override { return Text::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;

private:
    void textChanged();

    RefPtr<Label> label_;
    RefPtr<Node> holder_;
    Size areaSize_;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B outlineColor_;
    int outlineSize_ = 0;
};

}  // namespace stage::ui
