#pragma once
// What the steps on the topping desk share ("ui/UI_AddCutMetrial.csb": the
// sauce, cheese and toppings, the herb and the slicing): the layout with its
// background and front edge laid out for the window, the dish that slides in
// from a marker point, the pizza picture on the desk, and a material's
// pictures by their place in its Icons list.
#include <functional>
#include <string>

#include "Entity/Sound.h"

namespace stage {
class Node;
struct Size;
namespace ui {
class Widget;
}
}  // namespace stage

class DecoRender;
class Form;
class FoodMaterials;

namespace kitchen {

constexpr const char* kDeskLayout = "ui/UI_AddCutMetrial.csb";
constexpr int kDeskFrontZOrder = 10;
// Shown for a material whose picture the data lacks.
constexpr const char* kMissingPiece = "imgs/cook/missing_topping.png";

// The layout added to the form (null after one log line).
stage::Node* loadDeskLayout(Form* form, const char* tag);
// The dish panel put at "Img_Dot1" with "Img_Dot2" as its home point.
stage::ui::Widget* placeDish(stage::Node* root);
// A picture of the order centred on the panel (null, logged, when it cannot be made).
DecoRender* pictureOn(stage::Node* panel, int zOrder = 0);
// The picture path of the material's Icons[index]; the placeholder after one
// log line when the data lacks it.
std::string iconPicture(const FoodMaterials* material, size_t index, const char* tag);

// One touch event of a piece the finger drags (the groundwork's DragDrop):
// picked up (the step's hint hidden), following the finger (then `moved`),
// back home in 0.2 s at the end (then `ended`, may be empty).
void dragPiece(Form* form, stage::ui::Widget* piece, int touchEvent, const std::string& guideKey,
               RES_SOUND_ID pickSound, const std::function<void()>& moved, const std::function<void()>& ended);

}  // namespace kitchen
