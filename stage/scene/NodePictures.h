#pragma once
// The pictures a node keeps of its unchanged runs of parts (see Node::visit).
#include <cstdint>
#include <memory>
#include <vector>

#include "stage/base/Geometry.h"
#include "stage/render/RenderContext.h"
#include "stage/scene/Node.h"

namespace stage {

class Node;

struct Node::DrawPictures {
    struct Run {
        std::vector<const Node*> parts;        // compared, never followed
        AffineTransform toDevice;              // the node's, when drawn
        int width = 0, height = 0;             // of the frame
        std::unique_ptr<KeptPicture> picture;  // null: the run draws nothing
        uint64_t serial = 0;                   // last frame it was painted
    };
    std::vector<Run> runs;
    // The node's place on the frame and for how many frames it kept it.
    AffineTransform lastToDevice;
    int placeFrames = 0;
};

}  // namespace stage
