#pragma once
// The star marking popup (window 64): the current customer's stars for the
// order, revealed one every half second once the frame has opened, with a
// tier badge as the count reaches 1, 5 and 9. Its Next button closes it and
// then runs the opener's close callback, once.
//
//   if (MarkStarsForm* stars = MarkStarsForm::create()) {
//       stars->setCloseCallback(next);
//       stars->show();
//   }
//
// The popup is modal: its full-window panel swallows every touch, so the bar
// and the screen below cannot act while it is open (a screen left behind
// would be gone when the callback runs). Next is offered 1 s after the
// stars are revealed, also for a count of 0, so no score leaves the player
// stuck. The first release locks it. The back key leaves the popup open.
#include <functional>

#include "GUI/PopupSupport.h"
#include "stage/ui/Widget.h"

class MarkStarsForm : public popup::LayoutPopup {
public:
    static constexpr const char* kLayoutFile = "ui/UI_MarkStars.csb";
    static constexpr const char* kFrameTimeline = "ui/Node_pingxing_dikuang.csb";
    static constexpr const char* kStarTimeline = "ui/Node_pingxing_star.csb";
    static constexpr const char* kClip = "animation0";
    // Star nodes "File_Star1" to "File_Star10".
    static constexpr int kMaxStars = 10;
    // Seconds: between two stars, and from the reveal to the Next button.
    static constexpr float kStarInterval = 0.5f;
    static constexpr float kNextDelay = 1.0f;

    static MarkStarsForm* create();
    MarkStarsForm();
    ~MarkStarsForm() override;

    void setCloseCallback(std::function<void()> callback) { _closeCallback = std::move(callback); }

    // The tier badge node a star count reaches at that star ("File_ModelStar1"
    // for 1, 2 for 5, 3 for 9), null for the others.
    static const char* badgeFor(int star);

    // ---- read by tests
    bool starsRevealed() const { return _revealed; }

private:
    void createUI() override;
    void showStars();
    void playStarAnimation(stage::Node* star);
    void showBadge(int star);
    void onNext(stage::Ref* sender, stage::ui::Widget::TouchEventType type);

    std::function<void()> _closeCallback;
    stage::Node* _stars = nullptr;
    stage::Node* _center = nullptr;
    stage::ui::Widget* _btnNext = nullptr;
    bool _revealed = false;
};
