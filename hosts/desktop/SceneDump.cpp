/*
 * Builds the JSON text that describes the running scene at the moment of the call. toJson writes
 * the clock values, then walks the node tree depth first through writeNode, which asks kindOf and
 * textOf for what depends on the node's type. The window ids and the order come from two provider
 * functions kept in static storage, and their entries are left out while no provider is set.
 * Numbers are rounded before writing so that tiny float differences do not show.
 */
#include "SceneDump.h"

#include <cxxabi.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "stage/scene/Director.h"
#include "stage/scene/Label.h"
#include "stage/scene/Scene.h"
#include "stage/ui/UI.h"

namespace desktop {
namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// A function-local static is built on first use, so a provider can be set from any start-up code,
// whatever the order of static initialisation. An empty function means that none is set.
SceneDump::FormsProvider& formsProvider() {
    static SceneDump::FormsProvider provider;
    return provider;
}

SceneDump::OrderProvider& orderProvider() {
    static SceneDump::OrderProvider provider;
    return provider;
}

// Rounded to 1/per (hundredths by default).
double rounded(double v, double per = 100.0) {
    // With per = 100, 2.346 becomes 234.6, then 235, then 2.35. A small negative such as -0.004
    // rounds to minus zero, which the next line turns into plain zero.
    const double r = std::round(v * per) / per;
    return r == 0 ? 0.0 : r;  // no "-0.0"
}

// Passes the length along, so a zero byte inside the string does not cut it short.
void writeString(Writer& w, const std::string& s) { w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size())); }

// Returns a pointer into the node or into scratch, so use it while both are alive and unchanged.
// Null means no "text" entry: a button with an empty title gets none, while a Text with an empty
// string still gets one.
const std::string* textOf(const stage::Node* n, std::string& scratch) {
    using namespace stage::ui;
    if (auto* t = dynamic_cast<const Text*>(n)) return &t->getString();
    if (auto* a = dynamic_cast<const TextAtlas*>(n)) return &a->getString();
    if (auto* b = dynamic_cast<const Button*>(n)) {
        scratch = b->getTitleText();
        return scratch.empty() ? nullptr : &scratch;
    }
    if (auto* l = dynamic_cast<const stage::Label*>(n)) return &l->getString();
    return nullptr;
}

// Calls itself for each child, so the depth of the calls follows the depth of the tree. Every Key
// must be followed by exactly one value, or the writer's output is no longer valid JSON.
void writeNode(Writer& w, const stage::Node* n) {
    using namespace stage::ui;
    w.StartObject();
    w.Key("kind");
    writeString(w, SceneDump::kindOf(n));
    w.Key("name");
    writeString(w, n->getName());
    w.Key("tag");
    w.Int(n->getTag());
    w.Key("z");
    w.Int(n->getLocalZOrder());
    w.Key("visible");
    w.Bool(n->isVisible());
    const stage::Rect box = n->getWorldBoundingBox();
    w.Key("box");
    w.StartArray();
    w.Double(rounded(box.origin.x));
    w.Double(rounded(box.origin.y));
    w.Double(rounded(box.size.width));
    w.Double(rounded(box.size.height));
    w.EndArray();
    w.Key("opacity");
    w.Int(n->getOpacity());
    // Null for nodes that are not widgets: they report "touch" as false and have no "enabled" or
    // "bright" entry.
    auto* widget = dynamic_cast<const Widget*>(n);
    w.Key("touch");
    w.Bool(widget && widget->isTouchEnabled());
    if (widget) {
        w.Key("enabled");
        w.Bool(widget->isEnabled());
        w.Key("bright");
        w.Bool(widget->isBright());
    }
    std::string scratch;
    if (const std::string* text = textOf(n, scratch)) {
        w.Key("text");
        writeString(w, *text);
    }
    if (auto* image = dynamic_cast<const ImageView*>(n)) {
        w.Key("picture");
        writeString(w, image->getRenderFile());
    } else if (auto* button = dynamic_cast<const Button*>(n)) {
        w.Key("picture");
        writeString(w, button->getNormalFile());
    } else if (auto* bar = dynamic_cast<const LoadingBar*>(n)) {
        w.Key("picture");
        writeString(w, bar->getRenderFile());
        w.Key("percent");
        w.Double(rounded(bar->getPercent()));
    }
    w.Key("children");
    w.StartArray();
    for (const stage::Node* c : n->getChildren()) writeNode(w, c);
    w.EndArray();
    w.EndObject();
}

}  // namespace

void SceneDump::setFormsProvider(FormsProvider provider) { formsProvider() = std::move(provider); }

void SceneDump::setOrderProvider(OrderProvider provider) { orderProvider() = std::move(provider); }

// Widgets name themselves, layout nodes are told apart by whether they have a particle file, and
// other nodes go by their class name. The node must not be null, since typeid would throw on it.
std::string SceneDump::kindOf(const stage::Node* node) {
    if (auto* w = dynamic_cast<const stage::ui::Widget*>(node)) return w->getDescription();
    if (auto* l = dynamic_cast<const stage::ui::LayoutNode*>(node))
        return l->getParticleFile().empty() ? "Node" : "Particle";
    const char* mangled = typeid(*node).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so it must be released with free and not delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // If demangling fails, the raw type name is used, so the kind is still filled in.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "stage::Sprite" -> "Sprite", "ns::HallForm" -> "HallForm".
    const size_t colon = name.rfind("::");
    if (colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

std::string SceneDump::toJson() {
    stage::Director* d = stage::Director::getInstance();
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    w.Key("time");
    // Rounded to a millionth of a second: a frame of 1/60 s shows as 0.016667.
    w.Double(std::round(d->getElapsedTime() * 1e6) / 1e6);
    w.Key("frames");
    w.Uint64(d->getTotalFrames());
    w.Key("scene");
    if (stage::Scene* s = d->getRunningScene())
        writeNode(w, s);
    else
        w.Null();
    if (formsProvider()) {
        w.Key("forms");
        w.StartArray();
        for (int id : formsProvider()()) w.Int(id);
        w.EndArray();
    }
    if (orderProvider()) {
        w.Key("order");
        w.StartObject();
        // Keeps the provider's result in a local, so the lists and pieces all come from a single
        // call.
        const OrderState order = orderProvider()();
        // Each list becomes a key next to "pieces", so a list must not have that name itself.
        for (const auto& [name, values] : order.lists) {
            w.Key(name.c_str());
            w.StartArray();
            for (int v : values) w.Int(v);
            w.EndArray();
        }
        w.Key("pieces");
        w.StartArray();
        for (const OrderPiece& p : order.pieces) {
            w.StartObject();
            w.Key("id");
            w.Int(p.id);
            w.Key("x");
            w.Double(rounded(p.x, 10));
            w.Key("y");
            w.Double(rounded(p.y, 10));
            w.Key("rotation");
            w.Double(rounded(p.rotation, 10));
            w.Key("scale");
            w.Double(rounded(p.scale));
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndObject();
    return std::string(buffer.GetString()) + "\n";
}

}  // namespace desktop
