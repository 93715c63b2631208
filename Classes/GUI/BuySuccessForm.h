#pragma once
// The item-obtained popup (window 36): a darkened window with a turning
// light, two particle bursts, the item's picture and, for an amount of 1 or
// more, a "+N" rising 200 in 1.5 s. A tap anywhere plays the tap sound, runs
// the opener's callback with the popup and removes the popup at once.
//
//   BuySuccessForm::create("imgs/common/ui_reward_0.png", TextureResType::LOCAL, 1.5f,
//                          [](stage::Ref*) { ... }, 20)->show();
//
// The opener may instead add the popup at z 10 to a form of its own.
// Everything is built at creation. The back key does nothing here.
#include <functional>
#include <string>

#include "GUI/Form.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ImageView;
class Layout;
class Text;
}  // namespace stage::ui

class BuySuccessForm : public Form {
public:
    using CloseCallback = std::function<void(stage::Ref* popup)>;

    static constexpr const char* kLightPicture = "imgs/common/ani_common_light.png";
    static constexpr const char* kParticleUnlock = "particle/effect_jiesuo.plist";
    static constexpr const char* kParticleStars = "particle/effect_huodedaoju_star2.plist";
    static constexpr const char* kAmountFont = "fonts/ARLRDBD.TTF";
    static constexpr float kAmountFontSize = 50;
    static constexpr float kAmountRise = 200;
    static constexpr float kAmountRiseSeconds = 1.5f;
    static constexpr float kLightTurnSeconds = 2.0f;
    static constexpr int kDimOpacity = 150;
    static constexpr int kAmountZOrder = 99;

    // The popup with everything built, autoreleased; null when the form's
    // initialisation fails. onClose may be empty.
    static BuySuccessForm* create(const std::string& picturePath, stage::ui::TextureResType pictureSource,
                                  float pictureScale, CloseCallback onClose, int amount);

    BuySuccessForm();
    ~BuySuccessForm() override;

    // Adds the popup to the running scene at z 10.
    void show();

    // The amount; changing it after creation changes nothing on screen.
    virtual int getNumber() const { return _number; }
    virtual void setNumber(int number) { _number = number; }

    // ---- read by tests and the scene dump
    stage::ui::Layout* getPanel() const { return _panel; }
    stage::ui::ImageView* getLight() const { return _light; }
    stage::ui::ImageView* getPicture() const { return _picture; }
    // The rising "+N", while it is on screen; null otherwise.
    stage::ui::Text* getAmountText() const;
    bool isClosed() const { return _bClosed; }

private:
    void createUI();
    void onPanelTouch(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    std::string _picturePath;
    stage::ui::TextureResType _pictureSource = stage::ui::TextureResType::LOCAL;
    float _pictureScale = 1;
    CloseCallback _onClose;
    int _number = 0;

    stage::ui::Layout* _panel = nullptr;
    stage::ui::ImageView* _light = nullptr;
    stage::ui::ImageView* _picture = nullptr;
    bool _bClosed = false;
};
