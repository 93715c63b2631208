#pragma once
// A plain node read from a layout file: the "node" kind, a nested layout
// whose file could not be read, and the stand-in of a particle node. It
// remembers the layout it came from (for lookups) and, for a particle
// stand-in, the particle file.
#include <string>

#include "stage/scene/Node.h"

namespace stage::ui {

class LayoutNode : public Node {
public:
    static LayoutNode* create();
    const std::string& getLayoutFile() const { return layoutFile_; }
    void setLayoutFile(const std::string& file) { layoutFile_ = file; }
    // The particle file of a particle stand-in, else empty.
    const std::string& getParticleFile() const { return particleFile_; }
    void setParticleFile(const std::string& file) { particleFile_ = file; }
    // Deep copy of the node and the children Helper::cloneNode can copy.
    LayoutNode* clone() const;
    LayoutNode() = default;

private:
    std::string layoutFile_;
    std::string particleFile_;
};

}  // namespace stage::ui
