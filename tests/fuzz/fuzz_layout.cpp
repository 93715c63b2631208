// The layout reader: a layout file read into a node tree, with its
// timeline, then one frame of the tree drawn small.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/ui/ActionTimeline.h"
#include "stage/ui/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string file = fuzz::writeInput(data, size, "input.layout.json");
    {
        stage::RefPtr<stage::Node> root(stage::ui::LayoutReader::createNode(file));
        stage::ui::LayoutReader::readTimelineData(file);
        if (root) {
            stage::RefPtr<stage::Image> target(new stage::Image());
            target->release();
            if (target->initWithSize(32, 32))
                stage::SceneRenderer::renderNodeTree(*target, root.get(), stage::Rect(0, 0, 960, 640));
        }
    }
    stage::AutoreleasePool::instance().drain();
    return 0;
}
