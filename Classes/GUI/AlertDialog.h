#pragma once
// The game's modal message box (window 2): the text of a message id with
// Yes and No or a single OK, reporting the pressed button to a callback once
// the closing animation has finished. A second mode shows a panel offering
// a rewarded video or a rating.
//
//   AlertDialog::createDialog(3, false, [](AlertDialogButtonEnum b) {
//       if (b == ALERT_DIALOG_BUTTON_OK) ...;
//   })->show();
//
// - The box is built when it enters the scene: "ui/UI_MessageBox.csb", the
//   box "Img_Dialog" centred and raised to 0.65 of the window height; its
//   root panel covers the window and swallows every touch.
// - The leave dialogs (messages 1, 10, 13 with Yes and No) make room for a
//   native ad when the host has one ready: the box moves to 0.75 of the
//   height, opens at scale 0.69 and the ad is asked for below it. No room
//   below the box (a box taller than the window less 50) means no ad.
// - The first press of any button closes the box and locks every button:
//   the callback gets that button's value exactly once. The close button of
//   the video panel closes with no callback.
// - While it is open the back key does nothing.
#include <functional>

#include "GUI/LayoutForm.h"
#include "stage/ui/Widget.h"

// The value handed to the callback: the pressed button's tag.
enum AlertDialogButtonEnum : int {
    ALERT_DIALOG_BUTTON_YES = 0,     // tag of "Btn_Yes" in the layout
    ALERT_DIALOG_BUTTON_CLOSED = 1,  // closed without a button
    ALERT_DIALOG_BUTTON_OK = 2,      // tag of "Btn_OK" in the layout
    ALERT_DIALOG_BUTTON_NO = 3,      // tag of "Btn_No" in the layout
    ALERT_DIALOG_BUTTON_VIDEO = 10,  // "Btn_Video", set by the dialog
    ALERT_DIALOG_BUTTON_RATE = 11,   // "Btn_RATE", set by the dialog
};

class AlertDialog : public LayoutForm {
public:
    using Callback = std::function<void(AlertDialogButtonEnum)>;

    static constexpr const char* kLayoutFile = "ui/UI_MessageBox.csb";
    static constexpr int kZOrder = 10;
    // The "no video" message, shown above every popup.
    static constexpr int kNoVideoMessageId = 5;
    static constexpr int kNoVideoZOrder = 100;
    static constexpr int kWatchVideoMessageId = 8;
    static constexpr int kRateMessageId = 9;
    // Box height as a share of the window, without and with a native ad.
    static constexpr float kBoxHeightShare = 0.65f;
    static constexpr float kBoxHeightShareWithAd = 0.75f;
    static constexpr float kBoxScaleWithAd = 0.69f;
    // Room kept between the window's edge and the ad.
    static constexpr float kAdMargin = 50.0f;

    // A box in message mode, autoreleased (show it in the same frame); null
    // when its initialisation fails. The callback may be empty.
    static AlertDialog* createDialog(int msgId, bool confirm, Callback callback);
    // The video panel (message 8, video button).
    static AlertDialog* createWatchVideoDialog(Callback callback);
    // The rating panel (message 9, rate button; the rating page opens after
    // the callback).
    static AlertDialog* createRateDialog(Callback callback);

    // Message 5 with a single OK over the running scene at z 100.
    static void showNoVideoMessage();
    // Makes showNoVideoMessage the host bridge's answer to a failed video.
    static void installVideoFailedPresenter();

    AlertDialog();
    ~AlertDialog() override;

    // Adds the box to the running scene at z 10.
    void show();
    void onEnter() override;
    // Closes the box; the callback then gets the current pressed value.
    void closeForm(stage::Ref* sender) override;

    int getMsgID() const { return _msgID; }
    void setMsgID(int id) { _msgID = id; }
    bool getIsConfirmButton() const { return _isConfirmButton; }
    void setIsConfirmButton(bool confirm) { _isConfirmButton = confirm; }
    const Callback& getCallback() const { return _callback; }
    void setCallback(Callback callback) { _callback = std::move(callback); }
    int getDialogMode() const { return _dialogMode; }
    void setDialogMode(int mode) { _dialogMode = mode; }
    int getDialogType() const { return _dialogType; }
    void setDialogType(int type) { _dialogType = type; }
    bool getIsAutoHideBanner() const { return _isAutoHideBanner; }
    void setIsAutoHideBanner(bool on) { _isAutoHideBanner = on; }

    // ---- read by tests
    int getPressed() const { return _pressed; }
    bool isShowingNativeAd() const { return _bShowNativeAd; }
    bool isClosing() const { return _bClosing; }

private:
    void createUI();
    void buildMessageMode(stage::Node* box);
    void buildPanelMode();
    void askForNativeAd(stage::Node* box);
    void onButton(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onRate(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    void onClose(stage::Ref* sender, stage::ui::Widget::TouchEventType type);
    // Closes once: locks every button, hides the ad when asked, runs the
    // closing animation, then the callback (notify) and the rating page (rate).
    void beginClose(bool notify, bool rate, bool hideAd);
    void lockButtons();
    // Height of the ad below the box: window height - box height - 50.
    float nativeAdHeight(const stage::Node* box) const;

    int _msgID = 0;
    bool _isConfirmButton = false;
    Callback _callback;
    int _dialogMode = 0;
    int _dialogType = 0;
    bool _isAutoHideBanner = false;
    stage::ui::Widget* _btnYes = nullptr;
    stage::ui::Widget* _btnNo = nullptr;
    stage::ui::Widget* _btnOK = nullptr;
    stage::ui::Widget* _btnVideo = nullptr;
    stage::ui::Widget* _btnRate = nullptr;
    stage::ui::Widget* _btnClose = nullptr;
    int _pressed = ALERT_DIALOG_BUTTON_CLOSED;
    bool _bShowNativeAd = false;
    bool _bClosing = false;
};
