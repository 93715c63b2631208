#pragma once
// The three window shapes the screenshot tests draw each screen at, and how
// to give the director one of them (frame size, design size and the layout
// globals, as start-up would).
#include "GameLayout.h"
#include "stage/app/GLView.h"
#include "stage/scene/Director.h"

namespace shots_test {

struct Window {
    const char* name;
    int w, h;      // frame
    float dw, dh;  // design
};

inline constexpr Window kWindows[] = {
    {"960", 960, 640, 960, 640}, {"1136", 1136, 640, 1136, 640}, {"1024", 1024, 768, 960, 720}};

inline void useWindow(stage::Director* director, const Window& w) {
    stage::GLView* view = stage::GLView::create("shots", stage::Size(static_cast<float>(w.w), static_cast<float>(w.h)));
    view->setDesignResolutionSize(w.dw, w.dh, stage::ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view);
    GAME_DEFAULT_W = w.dw;
    GAME_DEFAULT_H = w.dh;
    GAME_SCALE_X = w.dw / 960.0f;
    GAME_SCALE_Y = w.dh / 640.0f;
}

}  // namespace shots_test
