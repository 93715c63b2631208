#pragma once
// The buy-for-coins popup (window 62): the item's icon, its price, Yes and
// No. Yes runs the opener's callback (which pays) once the popup has closed;
// No only closes it.
//
//   if (SellTipForm* tip = SellTipForm::create()) {
//       tip->setPictureName(material->IconPath);
//       tip->setPrice(material->Price);
//       tip->setCallback([] { ... pay ... });
//       tip->show();
//   }
//
// The widgets are built when the popup enters the scene, so the fields must
// be set before show(). The first press of Yes or No locks both buttons: the
// callback runs at most once. The back key does nothing here.
#include <functional>
#include <string>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ImageView;
class Text;
}  // namespace stage::ui

class SellTipForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_SellTip.csb";

    // Constructed and initialised (the form's own initialisation),
    // autoreleased; null when that fails.
    static SellTipForm* create();

    SellTipForm();
    ~SellTipForm() override;

    void setPictureName(const std::string& picture) { _pictureName = picture; }
    const std::string& getPictureName() const { return _pictureName; }
    void setPrice(int price) { _price = price; }
    int getPrice() const { return _price; }
    void setCallback(std::function<void()> callback) { _callback = std::move(callback); }

    // ---- read by tests
    // (getRoot and isClosing: LayoutPopup)
    stage::ui::ImageView* getIcon() const { return _icon; }
    stage::ui::Text* getPriceText() const { return _priceText; }

private:
    void createUI() override;
    void onButton(stage::Ref* sender, stage::ui::Widget::TouchEventType type, bool yes);

    std::string _pictureName;
    int _price = 0;
    std::function<void()> _callback;
    stage::ui::ImageView* _icon = nullptr;
    stage::ui::Text* _priceText = nullptr;
    stage::ui::Widget* _btnYes = nullptr;
    stage::ui::Widget* _btnNo = nullptr;
};
