// Kept pictures: frames that paint unchanged runs of a tree from pictures
// kept since earlier frames show the same pixels as frames drawn from
// scratch, before and after each kind of change to the tree.
#include "test_render_util.h"

#include <functional>

#include "stage/render/RenderContext.h"
#include "stage/render/Texture2D.h"
#include "stage/scene/DrawNode.h"
#include "stage/scene/Label.h"
#include "stage/scene/Scene.h"
#include "stage/scene/Sprite.h"

using namespace stage;
using namespace rendertest;

namespace {

// Builds a small tree of sprites, a label and shapes, draws it many times in the mode that keeps
// pictures, and compares the result with the same tree drawn by render(). settle() repeats frames
// until RenderContext's counter shows a picture in use, because a stale picture can only be caught
// once one exists. The tests then alter the tree and compare at once, and again after it has had
// time to settle. All of them share the fixture's tree, which build() replaces as a whole.
constexpr int kW = 96, kH = 64;

class RenderPictures : public RenderTest {
public:
    void SetUp() override {
        RenderTest::SetUp();
        std::vector<Color4B> px(64);
        // Row plus column decides the colour: i = 8 gives 1 + 0, odd and red, while i = 9 gives 1
        // + 1, even and blue.
        for (int i = 0; i < 64; ++i) px[static_cast<size_t>(i)] = (i / 8 + i % 8) % 2 ? kRed : kBlue;
        writePng(path("checks.png"), 8, 8, px);
        writePng(path("green.png"), 4, 4, std::vector<Color4B>(16, kGreen));
        build();
    }
    void TearDown() override {
        // Dropped here because the fixture object itself is destroyed only after the base teardown
        // has run.
        root = nullptr;
        RenderTest::TearDown();
    }

    // The tree, with pictures loaded afresh.
    void build() {
        // One change repaints the texture of checks.png itself. Emptying the cache makes the next
        // tree load the file again instead of picking up the altered texture.
        TextureCache::getInstance()->removeAllTextures();
        root = Node::create();
        root->addChild(LayerColor::create(Color4B(250, 240, 200, 255), kW, kH));
        // A static run: pictures, a nested child, a label and shapes.
        far = Sprite::create("checks.png");
        far->setPosition(20, 20);
        far->setScale(2.5f);
        root->addChild(far);
        // A child of far, so it moves, turns and scales with its parent and tests changes one
        // level down.
        nested = Sprite::create("green.png");
        nested->setPosition(6, 6);
        far->addChild(nested);
        label = Label::createWithTTF("Hi", "", 14);
        label->setPosition(60, 44);
        label->setTextColor(Color4B(20, 20, 120, 255));
        root->addChild(label);
        shapes = DrawNode::create();
        shapes->drawSolidRect(Vec2(50, 4), Vec2(90, 20), Color4F(0.2f, 0.7f, 0.3f, 0.8f));
        root->addChild(shapes);
        turned = Sprite::create("checks.png");
        turned->setPosition(70, 30);
        turned->setRotation(30);
        turned->setScale(2);
        root->addChild(turned);
    }

    // One frame that keeps pictures, and the same tree drawn from scratch.
    RefPtr<Image> keptFrame() {
        // A new image for every frame: nothing from the last one is left in it, so agreement
        // cannot come from old pixels.
        auto img = RefPtr<Image>::adopt(new Image());
        img->initWithSize(kW, kH);
        RenderContext::drawToImage(
            *img, Rect(0, 0, kW, kH), [this](RenderContext& ctx) { root->visit(ctx, AffineTransform::identity()); },
            true);
        return img;
    }
    RefPtr<Image> freshFrame() { return render(root.get(), kW, kH); }

    // Pixels agreeing to a unit or two of rounding.
    void expectSame(const Image& kept, const Image& fresh, const std::string& what) {
        int differing = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (!near(kept.getPixel(x, y), fresh.getPixel(x, y), 2)) {
                    if (differing++ < 3)
                        ADD_FAILURE() << what << ": pixel " << x << "," << y << " kept " << str(kept.getPixel(x, y))
                                      << " fresh " << str(fresh.getPixel(x, y));
                }
        EXPECT_EQ(differing, 0) << what;
    }

    // Frames until the tree is painted from its pictures.
    void settle() {
        for (int i = 0; i < 40; ++i) keptFrame();
        // The counter is read after the 40 frames, so the increase has to come from the one frame
        // that follows, which is also the frame compared.
        const uint64_t before = RenderContext::picturesPainted();
        RefPtr<Image> kept = keptFrame();
        EXPECT_GT(RenderContext::picturesPainted(), before) << "the unchanged tree is painted from a picture";
        expectSame(*kept, *freshFrame(), "settled");
    }

    // The only owner here. The pointers below lead into this tree, are set again by each build()
    // and are good only while root holds the nodes.
    RefPtr<Node> root;
    Sprite* far = nullptr;
    Sprite* nested = nullptr;
    Label* label = nullptr;
    DrawNode* shapes = nullptr;
    Sprite* turned = nullptr;
};

TEST_F(RenderPictures, EveryChangeShowsAtOnceAndLaterFramesAgree) {
    struct Change {
        const char* what;
        // Takes the fixture as an argument, which works because its members are public: a test
        // class could not reach protected ones through a reference to its base.
        std::function<void(RenderPictures&)> apply;
    };
    const std::vector<Change> changes = {
        {"position", [](RenderPictures& t) { t.far->setPosition(24, 18); }},
        {"nested position", [](RenderPictures& t) { t.nested->setPosition(2, 2); }},
        {"rotation", [](RenderPictures& t) { t.far->setRotation(15); }},
        {"scale", [](RenderPictures& t) { t.far->setScale(3); }},
        {"visibility", [](RenderPictures& t) { t.nested->setVisible(false); }},
        {"opacity", [](RenderPictures& t) { t.far->setOpacity(100); }},
        {"colour", [](RenderPictures& t) { t.far->setColor(Color3B(255, 128, 0)); }},
        {"picture", [](RenderPictures& t) { t.far->setTexture("green.png"); }},
        {"texture rect", [](RenderPictures& t) { t.far->setTextureRect(Rect(0, 0, 4, 8)); }},
        {"flip", [](RenderPictures& t) { t.far->setFlippedX(true); }},
        {"picture drawn into",
         [](RenderPictures& t) {
             // The sprite is not touched here, only the texture it shows, so the kept picture has
             // to be found out of date through the texture.
             Texture2D* tex = t.far->getTexture();
             RefPtr<Image> img = RefPtr<Image>::adopt(new Image());
             img->initWithSize(8, 8);
             for (int y = 0; y < 8; ++y)
                 for (int x = 0; x < 8; ++x) img->setPixel(x, y, kWhite);
             tex->initWithImage(img.get());
         }},
        {"label text", [](RenderPictures& t) { t.label->setString("Bye"); }},
        {"label colour", [](RenderPictures& t) { t.label->setTextColor(Color4B(200, 0, 0, 255)); }},
        {"shapes", [](RenderPictures& t) { t.shapes->drawDot(Vec2(10, 50), 6, Color4F(0, 0, 0, 1)); }},
        {"child added",
         [](RenderPictures& t) {
             Sprite* s = Sprite::create("green.png");
             // Laid over the background only, so the new child shows in pixels that no other
             // sprite covered.
             s->setPosition(40, 50);
             t.root->addChild(s);
         }},
        {"child removed", [](RenderPictures& t) { t.nested->removeFromParent(); }},
        {"order", [](RenderPictures& t) { t.far->setLocalZOrder(5); }},
        {"background colour", [](RenderPictures& t) { t.root->getChildren()[0]->setColor(Color3B(10, 60, 90)); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        build();
        // Without this no picture would exist yet, and the comparison after the change would pass
        // without testing anything.
        settle();
        change.apply(*this);
        // Both frames are drawn from the altered tree and live until the call ends. The first
        // frame after the change must already be right, with no frame of delay.
        expectSame(*keptFrame(), *freshFrame(), std::string(change.what) + ", first frame");
        for (int i = 0; i < 40; ++i) keptFrame();
        expectSame(*keptFrame(), *freshFrame(), std::string(change.what) + ", settled again");
    }
}

TEST_F(RenderPictures, AMovingParentIsDrawnAfreshAndSettlesWhereItStops) {
    settle();
    // The root moves one pixel a frame from 0 to 9, shifting everything under it while no child
    // changes its own settings.
    for (int i = 0; i < 10; ++i) {
        root->setPosition(static_cast<float>(i), 0);
        expectSame(*keptFrame(), *freshFrame(), "moving");
    }
    for (int i = 0; i < 40; ++i) keptFrame();
    // At rest at x = 9 the tree must be painted from a picture again, and at the new place.
    const uint64_t before = RenderContext::picturesPainted();
    RefPtr<Image> kept = keptFrame();
    EXPECT_GT(RenderContext::picturesPainted(), before);
    expectSame(*kept, *freshFrame(), "stopped");
}

TEST_F(RenderPictures, AdditivePartsAreNeverKept) {
    // What an additive sprite shows depends on the colours beneath it, so the check is on the
    // finished pixels after 40 frames, when the rest of the tree has settled.
    turned->setBlendFunc(BlendFunc::ADDITIVE);
    for (int i = 0; i < 40; ++i) keptFrame();
    expectSame(*keptFrame(), *freshFrame(), "additive");
}

}  // namespace
