// Cost of drawing: one 960 x 640 frame of 200 sprites and 20 labels,
// erasing 100 circles into a render texture then counting its transparent
// pixels (what the kitchen's rubbing steps do on every release), and the
// direct painter on the kinds of pictures a customer is drawn with.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/base/Ref.h"
#include "stage/render/Image.h"
#include "stage/render/PictureBlit.h"
#include "stage/render/RenderContext.h"
#include "stage/render/RenderTypes.h"
#include "stage/render/Texture2D.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Director.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/Label.h"
#include "stage/scene/RenderTexture.h"
#include "stage/scene/Scene.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/scene/Sprite.h"

namespace {

using namespace stage;

// A 96 x 96 picture: a shaded disc on transparency.
Texture2D* benchTexture() {
    RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
    img->initWithSize(96, 96);
    for (int y = 0; y < 96; ++y)
        for (int x = 0; x < 96; ++x) {
            const int dx = x - 48, dy = y - 48;
            if (dx * dx + dy * dy < 46 * 46)
                img->setPixel(x, y, Color4B(static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 160, 255));
        }
    return TextureCache::getInstance()->addImage(img.get(), "bench:disc");
}

void BM_Frame200Sprites20Labels(benchmark::State& state) {
    Director::getInstance()->reset();
    Texture2D* tex = benchTexture();
    RefPtr<Scene> scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(240, 220, 180, 255), 960, 640));
    for (int i = 0; i < 200; ++i) {
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(static_cast<float>(24 + (i % 20) * 48), static_cast<float>(32 + (i / 20) * 60));
        s->setRotation(static_cast<float>(i * 7 % 360));
        s->setScale(0.5f + static_cast<float>(i % 5) * 0.2f);
        if (i % 4 == 0) s->setColor(Color3B(255, 200, 200));
        if (i % 3 == 0) s->setOpacity(180);
        scene->addChild(s);
    }
    for (int i = 0; i < 20; ++i) {
        Label* l = Label::createWithTTF("Order " + std::to_string(i) + ": pepperoni", "", 22);
        l->setPosition(static_cast<float>(120 + (i % 4) * 240), static_cast<float>(40 + (i / 4) * 120));
        if (i % 2) l->enableOutline(Color4B(0, 0, 0, 255), 2);
        scene->addChild(l);
    }
    RefPtr<Image> frame = RefPtr<Image>::adopt(new Image());
    frame->initWithSize(960, 640);
    for (auto _ : state) {
        SceneRenderer::renderNodeTree(*frame, scene.get(), Rect(0, 0, 960, 640));
        benchmark::DoNotOptimize(frame->getData());
    }
    scene = nullptr;
    Director::getInstance()->reset();
    TextureCache::destroyInstance();
}
BENCHMARK(BM_Frame200Sprites20Labels)->Unit(benchmark::kMillisecond);

void BM_Erase100CirclesAndCount(benchmark::State& state) {
    Director::getInstance()->reset();
    RefPtr<RenderTexture> rt = RenderTexture::create(512, 512);
    std::vector<RefPtr<DrawNode>> erasers;
    for (int i = 0; i < 100; ++i) {
        DrawNode* d = DrawNode::create();
        d->drawSolidCircle(Vec2(0, 0), 24, 0, 20, Color4F(0, 0, 0, 0));
        d->setBlendFunc(BlendFunc{GL_ONE, GL_ZERO});
        d->setPosition(static_cast<float>(30 + (i % 10) * 50), static_cast<float>(30 + (i / 10) * 50));
        erasers.emplace_back(d);
    }
    long transparent = 0;
    for (auto _ : state) {
        rt->beginWithClear(1, 1, 1, 1);
        for (auto& e : erasers) rt->draw(e.get());
        rt->end();
        RefPtr<Image> img = RefPtr<Image>::adopt(rt->newImage(true));
        transparent = 0;
        const uint8_t* p = img->getData();
        for (size_t i = 3; i < img->getDataLen(); i += 4) transparent += p[i] == 0;
        benchmark::DoNotOptimize(transparent);
    }
    state.counters["transparent"] = static_cast<double>(transparent);
    erasers.clear();
    rt = nullptr;
    Director::getInstance()->reset();
}
BENCHMARK(BM_Erase100CirclesAndCount)->Unit(benchmark::kMillisecond);

// ---- the direct painter: 100 pictures over a 960 x 640 frame per
// iteration, at places spread over the frame (fractional pixels), from a
// soft-edged source with transparent corners, as skeleton parts are.
// Arguments: source side, frame pixels per source pixel (x100), turn in
// degrees, tinted.
void BM_PictureBlit(benchmark::State& state) {
    const int side = static_cast<int>(state.range(0));
    const double scale = static_cast<double>(state.range(1)) / 100, turn = static_cast<double>(state.range(2));
    const bool tinted = state.range(3) != 0;
    // One transparent pixel around the picture, as the renderer's framed
    // copies of turned parts have.
    const int framed = side + 2;
    std::vector<uint32_t> picture(static_cast<size_t>(framed) * framed, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double dx = (x + 0.5) / side - 0.5, dy = (y + 0.5) / side - 0.5, r = std::sqrt(dx * dx + dy * dy);
            const uint32_t a = r < 0.4 ? 255 : r < 0.5 ? static_cast<uint32_t>((0.5 - r) * 2550) : 0;
            const uint32_t c = a * 200 / 255;
            picture[static_cast<size_t>(y + 1) * framed + x + 1] = (a << 24) | (c << 16) | ((a * 90 / 255) << 8) | c;
        }
    std::vector<uint32_t> frame(960u * 640u, 0xff406080u);
    blit::Target t{frame.data(), 960, 0, 0, 960, 640};
    blit::Source src{picture.data() + framed + 1, framed, side, side, turn != 0 ? 1 : 0};
    const double th = turn * M_PI / 180, c = std::cos(th) / scale, sn = std::sin(th) / scale;
    int touched[4];
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const double cx = 40 + (i * 97) % 880 + 0.37, cy = 40 + (i * 61) % 560 + 0.71;
            blit::Params p;
            // Frame to picture: about the picture's centre, turned and scaled.
            p.m[0] = c;
            p.m[1] = -sn;
            p.m[2] = sn;
            p.m[3] = c;
            p.m[4] = side / 2.0 - (c * cx + sn * cy);
            p.m[5] = side / 2.0 - (-sn * cx + c * cy);
            p.pad = turn == 0;
            const double half = side * scale / 2;
            p.box[0] = cx - half;
            p.box[1] = cy - half;
            p.box[2] = cx + half;
            p.box[3] = cy + half;
            if (tinted) {
                p.tintR = 250;
                p.tintG = 180;
                p.tintB = 90;
            }
            blit::draw(t, src, p, touched);
        }
        benchmark::DoNotOptimize(frame.data());
    }
    const double pixels = side * scale * side * scale * 100;
    state.counters["ns_per_pixel"] = benchmark::Counter(pixels * static_cast<double>(state.iterations()) * 1e-9,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PictureBlit)
    ->ArgNames({"side", "scale", "turn", "tint"})
    ->Args({16, 330, 0, 1})  // a body part: a small tinted picture magnified
    ->Args({130, 65, 0, 0})  // the bubble: shrunk a little
    ->Args({48, 60, 30, 1})  // a turned limb, tinted
    ->Args({48, 60, 30, 0})  // a turned limb
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
