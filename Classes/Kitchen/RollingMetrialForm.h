#pragma once
// Roll the dough flat (window 50): the dough appears ("animation0") and
// five taps roll it in five stages ("animation1" to "animation5" of
// "ui/Node_ganmian.csb"); Next opens the mould's mark (51).
#include "Kitchen/DoughTapForm.h"

class RollingMetrialForm : public DoughTapForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_ROLLING_METRIAL;
    static constexpr const char* kDoughFile = "ui/Node_ganmian.csb";

    RollingMetrialForm();
    static RollingMetrialForm* createInst();
};
