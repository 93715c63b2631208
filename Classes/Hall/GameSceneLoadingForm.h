#pragma once
// The one-second loading bar the day scene shows between two main forms
// (window 30).
//
// Its marker starts at the bar's left end and glides the bar's width in
// 1 s; each frame the bar shows the marker's share of the width. When the
// glide ends the bar hands over to the day scene (GameScene::finishLoading),
// which takes the bar away and builds the main form.
//
// With a native ad ready the bar's panel shrinks to 0.7 at 35 % of the
// window height and the ad takes the upper half; the ad is hidden again
// when the bar ends or is taken away early.
#include "GUI/LayoutForm.h"

namespace stage {
namespace ui {
class LoadingBar;
class Widget;
}  // namespace ui
}  // namespace stage

class GameSceneLoadingForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_Loading.csb";
    static constexpr float kSeconds = 1.0f;
    static constexpr float kNativeAdPanelScale = 0.7f;
    static constexpr float kNativeAdPanelHeight = 0.35f;

    // Construction, init, autorelease; null when init fails.
    static GameSceneLoadingForm* createInst();

    GameSceneLoadingForm();
    ~GameSceneLoadingForm() override;
    bool init() override;
    void onExit() override;

    void createUI();
    void finishLoadAction();

    stage::ui::LoadingBar* getLoadingBar() const { return _loadingBar; }
    stage::ui::Widget* getMarker() const { return _marker; }
    bool isNativeAdShown() const { return _bNativeAd; }

private:
    stage::ui::LoadingBar* _loadingBar = nullptr;
    stage::ui::Widget* _marker = nullptr;
    bool _bNativeAd = false;
    bool _bFinished = false;
};
