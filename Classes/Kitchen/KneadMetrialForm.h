#pragma once
// Knead the dough (window 49): five taps, each pressing the dough once
// ("ui/Node_huomian.csb", clip "aniHit"); Next opens rolling (50).
#include "Kitchen/DoughTapForm.h"

class KneadMetrialForm : public DoughTapForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_KNEAD_METRIAL;
    static constexpr const char* kDoughFile = "ui/Node_huomian.csb";

    KneadMetrialForm();
    static KneadMetrialForm* createInst();
};
