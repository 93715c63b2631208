/*
 * Sets up DoughTapForm with this step's window, dough animation and guide key, and adds no
 * behaviour of its own.
 */
#include "Kitchen/RollingMetrialForm.h"

RollingMetrialForm::RollingMetrialForm()
    : DoughTapForm(kWindowId, {kDoughFile, "animation0", "ani_zuofan_mianfen_pen_mianban_4", nullptr},
                   "RollingMetrialForm::onScheduleGuide") {}

RollingMetrialForm* RollingMetrialForm::createInst() { return stage::createAuto<RollingMetrialForm>(); }
