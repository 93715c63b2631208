// Widget kinds: sizes from pictures, button looks, loading bar limits,
// list and page layout, number atlases, renderers and drawing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "stage/input/EventDispatcher.h"
#include "stage/render/Image.h"
#include "stage/render/RenderContext.h"
#include "stage/render/TextureCache.h"
#include "stage/scene/Label.h"
#include "stage/scene/SceneRenderer.h"
#include "stage/ui/UI.h"
#include "test_ui_support.h"

using namespace stage;
using namespace stage::ui;

namespace {

namespace fs = std::filesystem;

// Every test gets a scratch folder on the search path with two pictures in it, so widgets can load
// them by bare file name. The base class is set up first and torn down last, the usual nesting for
// a fixture that adds to another.
class WidgetTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes running side by side from sharing, and deleting, one
        // folder.
        dir = fs::temp_directory_path() / ("ui_widgets_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        FileUtils::getInstance()->addSearchPath(dir.string());
        writePng("pic40x20.png", 40, 20, Color4B(0, 0, 255, 255));
        // Eleven glyphs of 10 pixels make the width of 110; the number atlas test cuts the picture
        // into 10x30 cells on that basis.
        writePng("digits.png", 110, 30, Color4B(255, 255, 255, 255));  // "0123456789:" in one row
    }
    void TearDown() override {
        // The cache is a singleton and would outlive the test, so it goes along with the files its
        // textures came from.
        TextureCache::destroyInstance();
        std::error_code ec;
        // The error_code overload reports a failed removal through ec instead of throwing out of
        // TearDown.
        fs::remove_all(dir, ec);
        UiTest::TearDown();
    }
    // Fills a w x h picture with one colour, four bytes per pixel in RGBA order, and saves it in
    // the scratch folder. A failing ASSERT leaves only this helper, not the test that called it,
    // so a later load may be what shows the problem.
    void writePng(const std::string& name, int w, int h, Color4B c) {
        std::vector<uint8_t> px(static_cast<size_t>(w * h * 4));
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = c.r;
            px[i + 1] = c.g;
            px[i + 2] = c.b;
            px[i + 3] = c.a;
        }
        RefPtr<Image> img = Image::create();
        ASSERT_TRUE(img->initWithRawData(px.data(), w, h));
        ASSERT_TRUE(img->saveToPNG((dir / name).string()));
    }
    EventDispatcher* input() { return director->getEventDispatcher(); }

    fs::path dir;
};

}  // namespace

TEST_F(WidgetTest, ImageTakesThePictureSizeOrStretches) {
    ImageView* image = ImageView::create("pic40x20.png");
    ASSERT_NE(image, nullptr);
    EXPECT_TRUE(image->hasPicture());
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
    image->setContentSize(Size(100, 100));  // remembered, not applied while adapting
    EXPECT_EQ(image->getContentSize(), Size(40, 20));
    image->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(image->getContentSize(), Size(100, 100));
    ASSERT_NE(image->getVirtualRenderer(), nullptr);
    // The 40x20 picture stretched to 100x100 gives 100 / 40 = 2.5 across and 100 / 20 = 5 up.
    EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleX(), 2.5f);
    EXPECT_FLOAT_EQ(image->getVirtualRenderer()->getScaleY(), 5.0f);
    // Renderers are not children.
    EXPECT_EQ(image->getChildrenCount(), 0u);

    // Emptied first so that the count below covers only the missing picture, which must be logged
    // exactly once.
    uitest::logLines().clear();
    ImageView* missing = ImageView::create("imgs/none/nothing.png");
    EXPECT_FALSE(missing->hasPicture());
    EXPECT_EQ(missing->getContentSize(), Size::ZERO);
    EXPECT_EQ(uitest::countLogLines("imgs/none/nothing.png"), 1u);
}

TEST_F(WidgetTest, LoadingBarClampsItsPercent) {
    LoadingBar* bar = LoadingBar::create("pic40x20.png", 50);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getContentSize(), Size(40, 20));
    // Pairs of input and expected percent: both ends, values beyond them, and NaN. NaN needs its
    // own case because every ordered comparison with it is false, so it can slip through a plain
    // range check; here it must become 0.
    const std::pair<float, float> cases[] = {{42.5f, 42.5f}, {-5, 0},    {150, 100},
                                             {0, 0},         {100, 100}, {std::numeric_limits<float>::quiet_NaN(), 0}};
    for (auto [in, out] : cases) {
        bar->setPercent(in);
        EXPECT_FLOAT_EQ(bar->getPercent(), out) << in;
    }
}

TEST_F(WidgetTest, ButtonShowsPressedAndDisabledPictures) {
    writePng("pressed.png", 40, 20, Color4B(255, 0, 0, 255));
    Button* b = Button::create("pic40x20.png", "pressed.png");
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->isTouchEnabled());
    EXPECT_EQ(b->getContentSize(), Size(40, 20));
    b->setPosition(Vec2(100, 100));
    scene->addChild(b);
    // Kept as a pointer because the test tells the looks apart by which renderer is current, not
    // by pixels.
    Node* normal = b->getVirtualRenderer();
    ASSERT_NE(normal, nullptr);

    input()->dispatchTouch(TouchPhase::Began, 1, Vec2(100, 100));
    Node* pressed = b->getVirtualRenderer();
    EXPECT_NE(pressed, normal);
    input()->dispatchTouch(TouchPhase::Moved, 1, Vec2(300, 300));  // off the button: normal look
    EXPECT_EQ(b->getVirtualRenderer(), normal);
    // The touch ends off the button, so no press is left over when the bright flag is tested next.
    input()->dispatchTouch(TouchPhase::Ended, 1, Vec2(300, 300));

    // Not bright without a disabled picture: the normal one, dimmed.
    b->setBright(false);
    EXPECT_EQ(b->getVirtualRenderer(), normal);
    // The dimming sits on the renderer's parent, so that node is asked for its colour rather than
    // the picture itself.
    EXPECT_LT(normal->getParent()->getDisplayedColor().r, 255);
    b->setBright(true);
    EXPECT_EQ(normal->getParent()->getDisplayedColor(), Color3B::WHITE);

    b->setTitleText("Go");
    EXPECT_EQ(b->getTitleText(), "Go");
    // The title, like the pictures, must stay out of the child list.
    EXPECT_EQ(b->getChildrenCount(), 0u);
}

TEST_F(WidgetTest, ListViewLinesUpItsItems) {
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 300));
    list->setItemsMargin(10);
    auto item = [](const std::string& n, float h) {
        Widget* w = Widget::create();
        w->setName(n);
        w->setContentSize(Size(100, h));
        return w;
    };
    list->pushBackCustomItem(item("a", 100));
    list->pushBackCustomItem(item("b", 50));
    list->insertCustomItem(item("first", 40), 0);
    ASSERT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(0)->getName(), "first");
    EXPECT_EQ(list->getIndex(list->getItem(2)), 2);
    // Top-down from the top edge, anchors at the centre, left aligned.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 280));
    // With a height of 300 and a margin of 10, "first" (40) spans 300 to 260 with its centre at
    // 280, "a" (100) spans 250 to 150 around 200, and "b" (50) spans 140 to 90 around 115.
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(50, 200));
    EXPECT_EQ(list->getItem(2)->getPosition(), Vec2(50, 115));
    // The items need only 40 + 100 + 50 plus two margins, 210 in all, so the container keeps the
    // height of the list.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));

    // addChild appends; removing a child drops the item and closes the gap.
    list->addChild(item("c", 200));
    EXPECT_EQ(list->getItems().size(), 4u);
    // 210 plus a margin of 10 and the new 200 makes 420, now more than the view.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 420));
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 280));  // still shows the top
    // Removes "a", which takes its 100 and one margin out of the container: 420 - 110 = 310.
    list->getItem(1)->removeFromParent();
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_EQ(list->getItem(1)->getName(), "b");
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 310));

    // Dragging scrolls within the container; the items move with it.
    scene->addChild(list);
    // The drag goes up by 50, but the content is only 310 - 300 = 10 taller than the view. The
    // container therefore stops at 0 and the first item moves from 280 to 290.
    input()->dispatchTouch(TouchPhase::Began, 1, Vec2(150, 150));
    input()->dispatchTouch(TouchPhase::Moved, 1, Vec2(150, 200));
    input()->dispatchTouch(TouchPhase::Ended, 1, Vec2(150, 200));
    EXPECT_EQ(list->getInnerContainerPosition(), Vec2(0, 0));  // only 10 to scroll
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 290));
    list->jumpToTop();
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 280));

    // Default items are clones of the model.
    Widget* model = item("row", 20);
    list->setItemModel(model);
    list->pushBackDefaultItem();
    EXPECT_EQ(list->getItems().back()->getName(), "row");
    // The model itself must not end up in the list, or a second default item would have nothing
    // separate to be cloned from.
    EXPECT_NE(list->getItems().back(), model);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getChildrenCount(), 0u);

    // Horizontal lists run left to right, centred across.
    list->setDirection(ScrollView::Direction::HORIZONTAL);
    list->pushBackCustomItem(item("h1", 100));
    list->pushBackCustomItem(item("h2", 60));
    // "h1" spans 0 to 100 with its centre at 50; after the margin "h2" spans 110 to 210 around
    // 160. Both sit at half the list height, 150, whatever their own height.
    EXPECT_EQ(list->getItem(0)->getPosition(), Vec2(50, 150));
    EXPECT_EQ(list->getItem(1)->getPosition(), Vec2(160, 150));
}

TEST_F(WidgetTest, PageViewTurnsPages) {
    PageView* pages = PageView::create();
    pages->setContentSize(Size(300, 200));
    pages->setPosition(Vec2(0, 0));
    for (int i = 0; i < 3; ++i) {
        Layout* page = Layout::create();
        page->setContentSize(Size(300, 200));
        page->setName("page" + std::to_string(i));
        pages->addPage(page);
    }
    scene->addChild(pages);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);
    EXPECT_EQ(pages->getPages()[1]->getPosition(), Vec2(300, 0));

    pages->scrollToPage(2);
    // The index changes at once, while the pages themselves are still on their way.
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    frames(9);
    EXPECT_TRUE(pages->isAutoScrolling());
    frames(9);  // 0.3 s
    EXPECT_FALSE(pages->isAutoScrolling());
    EXPECT_EQ(pages->getPages()[2]->getPosition(), Vec2(0, 0));

    int turns = 0;
    // Added after scrollToPage, so the counter sees only the turn made by the drag.
    pages->addEventListener([&](Ref*, PageView::EventType) { ++turns; });
    // Dragging right by 100 on a page 300 wide pulls the previous page in, so the view goes from
    // page 2 back to page 1.
    input()->dispatchTouch(TouchPhase::Began, 1, Vec2(200, 100));
    input()->dispatchTouch(TouchPhase::Moved, 1, Vec2(250, 100));
    input()->dispatchTouch(TouchPhase::Moved, 1, Vec2(300, 100));
    input()->dispatchTouch(TouchPhase::Ended, 1, Vec2(300, 100));
    EXPECT_EQ(pages->getCurrentPageIndex(), 1);
    EXPECT_EQ(turns, 1);
    // Gives the turn time to finish before the resting position is checked.
    frames(20);
    EXPECT_EQ(pages->getPages()[1]->getPosition(), Vec2(0, 0));

    pages->setCurrentPageIndex(7);  // clamped
    EXPECT_EQ(pages->getCurrentPageIndex(), 2);
    pages->removeAllPages();
    // With no pages left there is no valid index, and -1 says so.
    EXPECT_EQ(pages->getCurrentPageIndex(), -1);
}

TEST_F(WidgetTest, NumberAtlasDrawsDigitsAndColons) {
    // The map starts at "0", and ":" follows "9" in ASCII, so the eleven cells of the picture
    // cover the digits and the colon. Five characters of 10 pixels give the width of 50.
    TextAtlas* atlas = TextAtlas::create("12:05", "digits.png", 10, 30, "0");
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(atlas->getContentSize(), Size(50, 30));
    atlas->setString("7:x");  // 'x' lies outside the map: a blank cell
    EXPECT_EQ(atlas->getString(), "7:x");
    EXPECT_EQ(atlas->getContentSize(), Size(30, 30));

    // Drawn: the two glyphs cover their cells, the blank one stays clear.
    scene->addChild(atlas);
    // With anchor and position at zero the cells start at x 0, 10 and 20 of the target, so the
    // pixels read below lie in the middle of each cell.
    atlas->setAnchorPoint(Vec2::ZERO);
    atlas->setPosition(Vec2::ZERO);
    RefPtr<Image> target = Image::create();
    ASSERT_TRUE(target->initWithSize(30, 30));
    SceneRenderer::renderNodeTree(*target, atlas, Rect(0, 0, 30, 30));
    EXPECT_EQ(target->getPixel(5, 15).a, 255);
    EXPECT_EQ(target->getPixel(15, 15).a, 255);
    EXPECT_EQ(target->getPixel(25, 15).a, 0);
}

TEST_F(WidgetTest, TextSizesToItsStringOrArea) {
    Text* text = Text::create("Hello", "fonts/none.ttf", 20);
    ASSERT_NE(text, nullptr);
    // Sizes are compared with each other rather than with fixed numbers, since they depend on the
    // font in use.
    const Size natural = text->getContentSize();
    EXPECT_GT(natural.width, 0);
    EXPECT_GT(natural.height, 0);
    text->setString("Hello, world");
    EXPECT_GT(text->getContentSize().width, natural.width);
    EXPECT_EQ(text->getStringLength(), 12u);
    text->setTextAreaSize(Size(60, 100));
    EXPECT_EQ(text->getContentSize(), Size(60, 100));
    text->enableOutline(Color4B(0, 0, 0, 255), 2);
    EXPECT_TRUE(text->getLabel()->hasOutline());
}

TEST_F(WidgetTest, OwnOpacityReachesThePictureNotTheChildren) {
    ImageView* image = ImageView::create("pic40x20.png");
    Widget* child = Widget::create();
    image->addChild(child);
    image->setCascadeOpacityEnabled(false);
    image->setOpacity(0);
    // The picture follows the widget's own opacity even with cascading off; the switch only
    // decides about children.
    EXPECT_EQ(image->getVirtualRenderer()->getDisplayedOpacity(), 0);
    EXPECT_EQ(child->getDisplayedOpacity(), 255);
    image->setCascadeOpacityEnabled(true);
    // Turning cascading on must pass the opacity already set down to the child, without another
    // setOpacity call.
    EXPECT_EQ(child->getDisplayedOpacity(), 0);
}

TEST_F(WidgetTest, PanelsDrawTheirBackgroundAndClipTheirChildren) {
    Layout* panel = Layout::create();
    panel->setContentSize(Size(20, 20));
    panel->setPosition(Vec2(10, 10));
    panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(Color3B(255, 0, 0));
    ImageView* wide = ImageView::create("pic40x20.png");  // blue, sticks out to the right
    wide->setAnchorPoint(Vec2::ZERO);
    // The panel covers world x 10 to 30 and the picture 20 to 60, both y 10 to 30. So x 15 shows
    // background only, x 25 the picture over it, and x 45 the part that sticks out.
    wide->setPosition(Vec2(10, 0));
    panel->addChild(wide);
    scene->addChild(panel);

    RefPtr<Image> target = Image::create();
    ASSERT_TRUE(target->initWithSize(60, 40));
    panel->setClippingEnabled(false);
    SceneRenderer::renderNodeTree(*target, scene, Rect(0, 0, 60, 40));
    // y from the top: world y 20 is row 19.
    EXPECT_EQ(target->getPixel(15, 20), Color4B(255, 0, 0, 255));  // background
    EXPECT_EQ(target->getPixel(25, 20), Color4B(0, 0, 255, 255));  // picture over it
    EXPECT_EQ(target->getPixel(45, 20), Color4B(0, 0, 255, 255));  // outside the panel

    panel->setClippingEnabled(true);
    // The target is used again, so the clear pixel at x 45 also needs the renderer to wipe what
    // the first pass left there.
    SceneRenderer::renderNodeTree(*target, scene, Rect(0, 0, 60, 40));
    EXPECT_EQ(target->getPixel(25, 20), Color4B(0, 0, 255, 255));
    EXPECT_EQ(target->getPixel(45, 20).a, 0);
}
