#pragma once
// The JSON dump of the running scene for the script driver:
//
// { "time": seconds of frame time, "frames": frames run,
//   "scene": node, "forms": [window ids]   (only when a provider is set),
//   "order": { name: [ints], ...,          (only when a provider is set)
//              "pieces": [{ "id", "x", "y", "rotation", "scale" }] } }
// node: { "kind", "name", "tag", "z", "visible", "box": [x, y, w, h] (world,
//   rounded to 0.01), "opacity", "touch", then for widgets "enabled" and
//   "bright", "text" for nodes that show one, "picture" for images and
//   buttons, "percent" for loading bars, and "children" (draw order) }
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace stage {
class Node;
}

namespace desktop {

class SceneDump {
public:
    // The window ids of the live forms, set by the game's start-up.
    using FormsProvider = std::function<std::vector<int>()>;
    static void setFormsProvider(FormsProvider provider);
    // A placed piece of the order in progress: its material id, where it
    // lies in the pizza picture, its turn in degrees and its scale.
    struct OrderPiece {
        int id = 0;
        float x = 0, y = 0, rotation = 0, scale = 1;
    };
    // The order in progress, set by the game's start-up: named lists of
    // numbers ("chosen": the fetched ingredient ids, ...) and the placed
    // pieces, dumped as "pieces" with x and y and the rotation rounded to
    // 0.1 and the scale to 0.01.
    struct OrderState {
        std::vector<std::pair<std::string, std::vector<int>>> lists;
        std::vector<OrderPiece> pieces;
    };
    using OrderProvider = std::function<OrderState()>;
    static void setOrderProvider(OrderProvider provider);

    // The dump of the running scene (an empty scene entry without one).
    static std::string toJson();
    // The node's kind as the dump names it ("Button", "Sprite", "HallForm"...).
    static std::string kindOf(const stage::Node* node);
};

}  // namespace desktop
