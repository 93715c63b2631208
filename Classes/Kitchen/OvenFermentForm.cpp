/*
 * Gives the shared oven its fermentation result, kept in Player, and swaps the dough picture
 * inside the oven as the run passes its percent windows. The hooks repeat within a window, and
 * showing the same picture again changes nothing.
 */
#include "Kitchen/OvenFermentForm.h"

#include "Entity/Player.h"
#include "stage/ui/Helper.h"
#include "stage/ui/ImageView.h"

using namespace stage;

int OvenFermentForm::result() const { return Player::getInstance()->fermentResult(); }

void OvenFermentForm::setResult(int value) { Player::getInstance()->setFermentResult(value); }

void OvenFermentForm::showDough(const char* picture) {
    if (!_ovenDishPanel) return;
    if (Node* first = ui::Helper::seekNodeByName(_ovenDishPanel, "Img_Pizza")) first->setVisible(false);
    auto* second = dynamic_cast<ui::ImageView*>(ui::Helper::seekNodeByName(_ovenDishPanel, "Img_Pizza2"));
    if (!second) return;
    second->setVisible(true);
    second->loadTexture(picture);
}

void OvenFermentForm::onFirstWindow() { showDough(kHalfRisen); }

// The result is stored just before this hook runs, so it already belongs to this run.
void OvenFermentForm::onSecondWindow() { showDough(result() == 2 ? kRisen : kHalfRisen); }

void OvenFermentForm::onThirdWindow() { showDough(kOverRisen); }
