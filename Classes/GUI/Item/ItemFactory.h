#pragma once
// Builds every item of the making steps: the plain ItemWidget for type 0,
// the ingredient classes for 11 to 20 (IngredientWidget.h).
#include <string>

#include "GUI/Item/ItemWidget.h"
#include "stage/scene/Node.h"

namespace stage::ui {
class ImageView;
}

class ItemFactory : public stage::Node {
public:
    // The one factory; it has no state.
    static ItemFactory* getInstance();

    // The widget of the type on the layout image, configured from the Item
    // row itemId and made a child of the layout image; normalImage and
    // touchImage are used when not empty. An unknown type or no layout
    // image builds nothing: the internal-check line and null.
    ItemWidget* create(stage::ui::ImageView* layoutImage, int type, int itemId, const std::string& normalImage = "",
                       const std::string& touchImage = "");

    // The widget class for a type, constructed but not initialised; null for
    // an unknown type.
    static ItemWidget* construct(int type);
};
