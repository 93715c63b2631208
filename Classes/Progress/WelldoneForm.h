#pragma once
// The well-done popup (window 38): an animated title with a turning light,
// a board that holds the host's native advertisement when one is ready, and
// "Btn_Close". Nothing in the game opens it; an opener sets a completion
// callback, which runs when the button is pressed (the popup hides itself
// first and leaves its removal to the callback). Without a callback the
// button removes the popup. The native advertisement is hidden either way.
// The back key does nothing here.
#include <functional>

#include "GUI/LayoutForm.h"

class WelldoneForm : public LayoutForm {
public:
    static constexpr const char* kLayoutFile = "ui/UI_WellDone.csb";
    static constexpr const char* kSkeleton = "skeleton/welldone/welldone.json";
    static constexpr const char* kAtlas = "skeleton/welldone/welldone.atlas";
    static constexpr const char* kClip = "animation";

    static WelldoneForm* create();
    WelldoneForm();
    ~WelldoneForm() override;
    bool init() override;

    void createUI();
    // Adds the popup over the day scene at z 10.
    void show();
    virtual std::function<void()> getCallback() const { return _callback; }
    virtual void setCallback(std::function<void()> callback) { _callback = std::move(callback); }

    // ---- read by tests
    bool hasAd() const { return _bHasAd; }

private:
    void onClose();

    std::function<void()> _callback;
    bool _bHasAd = false;
};
