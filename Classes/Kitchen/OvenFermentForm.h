#pragma once
// Fermenting the dough (window 54): the oven of OvenForm with the dough on
// its mould. The dough inside rises by the result: half risen at 20 %, risen
// (or still half risen when under-done) at 50 %, over-risen at 90 % when a
// level is above 6. Writes Player's fermentation result; Next opens cutting.
#include "Kitchen/OvenForm.h"

class OvenFermentForm : public OvenForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_OVEN_FERMENT;
    static constexpr const char* kHalfRisen = "imgs/pizza/ani_pizza_bansheng.png";
    static constexpr const char* kRisen = "imgs/pizza/ani_pizza_shu.png";
    static constexpr const char* kOverRisen = "imgs/pizza/ani_pizza_bansheng kaojiao.png";

    OvenFermentForm() : OvenForm(kWindowId) {}
    static OvenFermentForm* createInst() { return stage::createAuto<OvenFermentForm>(); }
    int result() const override;

protected:
    void setResult(int value) override;
    void onFirstWindow() override;
    void onSecondWindow() override;
    void onThirdWindow() override;

private:
    void showDough(const char* picture);
};
