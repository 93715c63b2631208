#pragma once
// A button: normal, pressed and disabled pictures and an optional title.
//
// The pressed picture shows while a touch is down inside the button; the
// disabled picture while it is not bright (or disabled). A missing pressed
// or disabled picture falls back to the normal one, dimmed when disabled.
#include <string>

#include "stage/base/Color.h"
#include "stage/ui/Picture.h"
#include "stage/ui/Widget.h"

namespace stage {
class Label;
}

namespace stage::ui {

class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;
    std::string getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return normal_.getName(); }
    const std::string& getPressedFile() const { return pressed_.getName(); }
    const std::string& getDisabledFile() const { return disabled_.getName(); }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsets(const Rect& capInsets);

    // Grows the pictures by the zoom scale while pressed.
    void setPressedActionEnabled(bool enabled) {
        zoomOnPress_ = enabled;
        updatePictures();
    }
    bool isPressedActionEnabled() const { return zoomOnPress_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }

    // ---- title
    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const;
    void setTitleFontSize(float size);
    float getTitleFontSize() const;
    void setTitleFontName(const std::string& fontName);
    std::string getTitleFontName() const;
    Label* getTitleRenderer() const { return title_.get(); }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;

    Button();
    ~Button() override;

protected:
    Widget* createCloneInstance() const override { return Button::create(); }
    void copySpecialProperties(const Widget* model) override;
    void onSizeChanged() override;
    void onFlipChanged() override;
    void onPressStateChangedToNormal() override { updatePictures(); }
    void onPressStateChangedToPressed() override { updatePictures(); }
    void onPressStateChangedToDisabled() override { updatePictures(); }

private:
    void updatePictures();
    void ensureTitle();
    void pictureChanged(Picture& p);

    Picture normal_, pressed_, disabled_;
    RefPtr<Label> title_;
    RefPtr<Node> titleHolder_;
    bool scale9_ = false;
    bool zoomOnPress_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace stage::ui
