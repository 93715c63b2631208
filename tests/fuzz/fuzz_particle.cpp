// The particle reader: a particle file read into a system that then runs a
// second of frames and draws one.
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "stage/anim/ParticleSystem.h"
#include "stage/base/AutoreleasePool.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/scene/SceneRenderer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    const std::string file = fuzz::writeInput(data, size, "input.plist");
    {
        stage::RefPtr<stage::ParticleSystem> ps(stage::ParticleSystem::create(file));
        ps->setPosition(stage::Vec2(16, 16));
        for (int i = 0; i < 6; ++i) ps->update(1.0f / 6);
        stage::RefPtr<stage::Image> target(new stage::Image());
        target->release();
        if (target->initWithSize(32, 32))
            stage::SceneRenderer::renderNodeTree(*target, ps.get(), stage::Rect(0, 0, 32, 32));
    }
    stage::AutoreleasePool::instance().drain();
    return 0;
}
