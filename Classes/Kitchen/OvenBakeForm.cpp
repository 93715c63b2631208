/*
 * Gives the shared oven its baking result and its pizza pictures. buildPizzas makes both pictures
 * while the form is built, and onDishInside uncovers the inner one when the dish is dropped.
 * During the run OvenForm stores a new result before it calls the second and third window hooks,
 * so freshPizza reads the current value from Player.
 */
#include "Kitchen/OvenBakeForm.h"

#include "Entity/Player.h"
#include "Kitchen/DecoRender.h"
#include "stage/base/Log.h"
#include "stage/ui/Helper.h"
#include "stage/ui/Widget.h"

using namespace stage;

namespace {
constexpr const char* kTag = "ovenbake";

// A null parent or a name the layout lacks is passed over silently.
void hide(Node* parent, const char* name) {
    if (Node* n = parent ? ui::Helper::seekNodeByName(parent, name) : nullptr) n->setVisible(false);
}

// A picture of the order centred on the panel, scaled as the panel's plate.
DecoRender* pizzaOn(Node* panel, Node* plate) {
    if (!panel) return nullptr;
    DecoRender* pizza = DecoRender::create();
    if (!pizza) {
        STAGE_LOG_WARN(kTag, "no pizza picture; the dish shows none");
        return nullptr;
    }
    const Size size = panel->getContentSize();
    pizza->setPosition(Vec2(size.width * 0.5f * panel->getScaleX(), size.height * 0.5f * panel->getScaleY()));
    // Without a plate the picture keeps its own scale.
    if (plate) pizza->setScale(plate->getScaleX(), plate->getScaleY());
    pizza->showCheese(0);
    pizza->showCheese(1);
    panel->addChild(pizza, OvenBakeForm::kPizzaZOrder);
    return pizza;
}
}  // namespace

int OvenBakeForm::result() const { return Player::getInstance()->bakeResult(); }

void OvenBakeForm::setResult(int value) { Player::getInstance()->setBakeResult(value); }

void OvenBakeForm::buildPizzas() {
    for (const char* name : {"Img_Pizza", "Img_Mould", "Img_Egg"}) hide(_dish, name);
    _dishPizza = pizzaOn(_dish, _dish ? ui::Helper::seekNodeByName(_dish, "Img_Dish") : nullptr);
    hide(_ovenDishPanel, "Img_Pizza");
    hide(_ovenDishPanel, "Img_Pizza2");
    _ovenPizza = pizzaOn(_ovenDishPanel, _ovenDish);
    // The inner picture stays hidden until the dish is in the oven; otherwise the order would be
    // seen in two places.
    if (_ovenPizza) _ovenPizza->setVisible(false);
}

void OvenBakeForm::onDishInside() {
    if (_ovenPizza) _ovenPizza->setVisible(true);
}

// The window hooks run on every update inside their percent range, so this is called many times
// per run. The shown result starts at -1, which makes the first call draw for any result from 0
// up.
void OvenBakeForm::freshPizza() {
    // The picture is drawn again only when the result it shows changes.
    if (!_ovenPizza || _shownResult == result()) return;
    _shownResult = result();
    _ovenPizza->freshPizza();
}
