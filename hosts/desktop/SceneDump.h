#pragma once
// The JSON dump of the running scene for the script driver:
//
// { "time": seconds of frame time, "frames": frames run,
//   "scene": node, "forms": [window ids]   (only when a provider is set),
//   "order": { name: [ints] }              (only when a provider is set) }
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
    // The order in progress as named lists of numbers, set by the game's
    // start-up ("chosen": the fetched ingredient ids, ...).
    using OrderProvider = std::function<std::vector<std::pair<std::string, std::vector<int>>>()>;
    static void setOrderProvider(OrderProvider provider);

    // The dump of the running scene (an empty scene entry without one).
    static std::string toJson();
    // The node's kind as the dump names it ("Button", "Sprite", "HallForm"...).
    static std::string kindOf(const stage::Node* node);
};

}  // namespace desktop
