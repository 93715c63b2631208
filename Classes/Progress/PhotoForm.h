#pragma once
// The photo (window 32): a picture of the day scene's current main form with
// the game's logo, shown in a frame, and three buttons that write it as a
// JPEG in the writable folder under the name the host gives and hand it to
// the host: save to the photos, share, mail. The first share of a saved game
// is rewarded once with 10 to 39 coins from a gift box the player taps; the
// popup then closes by itself.
//
//   PhotoForm* photo = PhotoForm::create();
//   photo->setCaptureFormId(scene->getCurrentForm());
//   photo->show();
//
// The picture is drawn when the popup first enters the scene. One save at a
// time: a request while one is pending only sets its flag, which the pending
// save acts on. A host name that is empty or leaves the writable folder, or
// a write that fails, saves nothing and is never handed to the host nor
// counted as saved (logged). The gift box appears once per opening and pays
// once per saved game, however often anything is tapped. The back key
// closes the popup.
#include <string>

#include "GUI/PopupSupport.h"
#include "stage/base/Ref.h"

namespace stage {
class RenderTexture;
class SkeletonAnimation;
namespace ui {
class Widget;
}
}  // namespace stage

class PhotoForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Capture.csb";
    static constexpr const char* kLogoPicture = "imgs/common/ui_game_logo.png";
    static constexpr int kRewardBase = 10;
    static constexpr int kRewardRange = 30;
    // Tag of the gift panel: 0 waiting for a tap, 1 opening, 2 paid.
    static constexpr int kGiftWaiting = 0;
    static constexpr int kGiftOpening = 1;
    static constexpr int kGiftPaid = 2;

    static PhotoForm* create();
    PhotoForm();
    ~PhotoForm() override;

    void setCaptureFormId(int id) { _captureFormId = id; }
    int getCaptureFormId() const { return _captureFormId; }
    void closeForm(stage::Ref* sender) override;
    void saveCapturePicture();
    void finishReward();

    // ---- read by tests
    stage::RenderTexture* getPicture() const { return _picture.get(); }
    const std::string& getPendingPath() const { return _pendingPath; }
    bool isSaved() const { return _bSaved; }
    bool isShareAsked() const { return _bShare; }
    bool isMailAsked() const { return _bMail; }
    stage::SkeletonAnimation* getGift() const { return _gift; }
    // The full path of the last file written, empty before any.
    const std::string& getLastWritten() const { return _lastWritten; }

private:
    void createUI() override;
    void onButton(const std::string& name);
    void onSaved(const std::string& fullPath, bool ok);
    void onGiftEvent();

    int _captureFormId = -1;
    stage::RefPtr<stage::RenderTexture> _picture;
    std::string _pendingPath;
    bool _bShare = false;
    bool _bMail = false;
    bool _bSaved = false;
    bool _bRewardShown = false;
    stage::ui::Widget* _spinePanel = nullptr;
    stage::SkeletonAnimation* _gift = nullptr;
    std::string _lastWritten;
};
