#pragma once
// Baking the topped pizza (window 55): the oven of OvenForm with the pizza
// picture of the order on the dish and a second one inside the oven, which
// shows the baking result as it changes (20 %: under-done, 50 %: right or
// under-done, 90 %: too long when a level is above 6). Writes Player's
// baking result; Next opens the herb step.
#include "Kitchen/OvenForm.h"

class DecoRender;

class OvenBakeForm : public OvenForm {
public:
    static constexpr WINDOW_ID kWindowId = WINDOW_ID_OVEN_BAKE;
    static constexpr int kPizzaZOrder = 2;

    OvenBakeForm() : OvenForm(kWindowId) {}
    static OvenBakeForm* createInst() { return stage::createAuto<OvenBakeForm>(); }
    int result() const override;

    DecoRender* getDishPizza() const { return _dishPizza; }
    DecoRender* getOvenPizza() const { return _ovenPizza; }

protected:
    void setResult(int value) override;
    void buildPizzas() override;
    void onDishInside() override;
    void onFirstWindow() override { freshPizza(); }
    void onSecondWindow() override { freshPizza(); }
    void onThirdWindow() override { freshPizza(); }

private:
    void freshPizza();
    int _shownResult = -1;
    DecoRender* _dishPizza = nullptr;
    DecoRender* _ovenPizza = nullptr;
};
