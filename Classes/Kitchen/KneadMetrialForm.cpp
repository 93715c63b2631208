/*
 * Passes this step's window, dough file, clip and guide key to DoughTapForm, whose behaviour it
 * uses.
 */
#include "Kitchen/KneadMetrialForm.h"

KneadMetrialForm::KneadMetrialForm()
    : DoughTapForm(kWindowId, {kDoughFile, nullptr, "ani_Pliers", "aniHit"}, "KneadMetrialForm::onScheduleGuide") {}

KneadMetrialForm* KneadMetrialForm::createInst() { return stage::createAuto<KneadMetrialForm>(); }
