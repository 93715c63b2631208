#pragma once
// The unlocked popup (window 72): the picture of an item just unlocked, on
// the coin-unlock background ("Img_IconBg") or, for a medal card (kind 4),
// the medal background ("Img_IconBg2"). Its confirm closes it and then runs
// the opener's callback with the popup; the first press locks the button.
//
//   if (UnlockSuccessForm* done = UnlockSuccessForm::create()) {
//       done->setKind(UNLOCK_KIND_MEDAL_CARD);
//       done->setPictureName(card->Icon);
//       done->show();
//   }
//
// The widgets are built when the popup enters the scene. The back key does
// nothing here.
#include <functional>
#include <string>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

namespace stage::ui {
class ImageView;
}

class UnlockSuccessForm : public popup::LayoutPopup {
public:
    using Callback = std::function<void(stage::Ref* popup)>;
    static constexpr const char* kLayoutFile = "ui/UI_UnlockSuccess.csb";

    // Constructed and initialised, autoreleased; null when that fails.
    static UnlockSuccessForm* create();

    UnlockSuccessForm();
    ~UnlockSuccessForm() override;

    void setPictureName(const std::string& picture) { _pictureName = picture; }
    const std::string& getPictureName() const { return _pictureName; }
    // 4 (a medal card) selects the medal background; anything else the other.
    void setKind(int kind) { _kind = kind; }
    int getKind() const { return _kind; }
    void setCallback(Callback callback) { _callback = std::move(callback); }

    // ---- read by tests
    // (getRoot and isClosing: LayoutPopup)
    stage::ui::ImageView* getIcon() const { return _icon; }

private:
    void createUI() override;
    void onConfirm(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    std::string _pictureName;
    int _kind = 0;
    Callback _callback;
    stage::ui::ImageView* _icon = nullptr;
    stage::ui::Widget* _btnConfirm = nullptr;
};
