// Reading authored layouts: kinds and properties, lookups in subtrees,
// clones, and what bad files give.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "stage/anim/ParticleSystem.h"

#include "stage/input/EventDispatcher.h"
#include "stage/ui/UI.h"
#include "test_ui_support.h"

using namespace stage;
using namespace stage::ui;

namespace {

// Looks a node up by name and casts it to the kind the test expects. The result is null both when
// no node has the name and when the node found is of another kind, so one null check covers the
// two.
template <class T>
T* find(Node* root, const std::string& name) {
    return dynamic_cast<T*>(Helper::seekNodeByName(root, name));
}

}  // namespace

// Needs no fixture, since the mapping works on the path text alone. A .csb or .json ending is
// replaced by .layout.json, and a name that already ends so is kept, which means a path can be
// mapped twice without harm. The dot in the folder "v1.2" must not be taken for the start of an
// extension.
TEST(LayoutPaths, EditorPathsMapToAuthoredFiles) {
    const std::pair<const char*, const char*> cases[] = {
        {"ui/UI_Hall.csb", "ui/UI_Hall.layout.json"},
        {"Minigames/MainMenu.json", "Minigames/MainMenu.layout.json"},
        {"ui/UI_Hall.layout.json", "ui/UI_Hall.layout.json"},
        {"ui/v1.2/Node", "ui/v1.2/Node.layout.json"},
    };
    for (auto& [in, out] : cases) EXPECT_EQ(LayoutReader::layoutFileFor(in), out) << in;
}

// Reads one fixture layout and checks a node of each kind against the values authored in it. The
// expected numbers live in that fixture, so the two have to change together.
TEST_F(UiTest, LayoutRoundTripReadsEveryKind) {
    RefPtr<Node> root = LayoutReader::createNode("ui/UI_Test.csb");
    ASSERT_TRUE(root);
    auto* panel = dynamic_cast<Layout*>(root.get());
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel_Game");
    EXPECT_EQ(panel->getContentSize(), Size(960, 640));
    EXPECT_EQ(panel->getBackGroundColorType(), Layout::BackGroundColorType::SOLID);
    EXPECT_EQ(panel->getBackGroundColorOpacity(), 200);
    // The layout remembers the mapped file name, not the .csb path it was asked for.
    EXPECT_EQ(panel->getLayoutFile(), "ui/UI_Test.layout.json");

    // z -1 draws first.
    ASSERT_FALSE(panel->getChildren().empty());
    // The assertion above has to come first, as front() on an empty list is undefined.
    EXPECT_EQ(panel->getChildren().front()->getName(), "Img_Bg");

    auto* center = find<ImageView>(root, "Img_Center");
    ASSERT_NE(center, nullptr);
    EXPECT_EQ(center->getActionTag(), 102);
    EXPECT_TRUE(center->isScale9Enabled());
    EXPECT_EQ(center->getCapInsets(), Rect(10, 10, 20, 20));
    EXPECT_EQ(center->getContentSize(), Size(400, 300));
    EXPECT_EQ(center->getRenderFile(), "imgs/test/box.png");

    auto* close = find<Button>(root, "Btn_Close");
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->getTag(), 7);
    EXPECT_TRUE(close->isTouchEnabled());
    EXPECT_EQ(close->getPressedFile(), "imgs/test/close_p.png");
    EXPECT_EQ(find<Button>(root, "Btn_OK")->getTitleText(), "OK");

    auto* title = find<Text>(root, "Txt_Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontSize(), 30);
    EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 0, 255));

    auto* coin = find<TextAtlas>(root, "Label_Coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getString(), "12:30");
    EXPECT_EQ(coin->getContentSize(), Size(100, 30));

    auto* bar = find<LoadingBar>(root, "LoadingBar_Exp");
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercent(), 40);
    EXPECT_EQ(bar->getDirection(), LoadingBar::Direction::RIGHT);

    auto* list = find<ListView>(root, "ListView_Items");
    ASSERT_NE(list, nullptr);
    // The item count and the margin are the inputs of the container height checked below: 3 * 100
    // + 2 * 10 = 320.
    EXPECT_EQ(list->getItems().size(), 3u);
    EXPECT_FLOAT_EQ(list->getItemsMargin(), 10);
    EXPECT_FALSE(list->isScrollBarEnabled());
    EXPECT_TRUE(list->isClippingEnabled());
    // Three 100-high items and two gaps: the container grows to 320.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 320));

    auto* pages = find<PageView>(root, "PageView_1");
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageCount(), 2u);
    EXPECT_EQ(pages->getCurrentPageIndex(), 0);

    // Nested file: its root takes the outer node's name, place and action tag.
    Node* bell = Helper::seekNodeByName(root, "FileNode_Bell");
    ASSERT_NE(bell, nullptr);
    EXPECT_EQ(bell->getPosition(), Vec2(800, 560));
    EXPECT_EQ(bell->getActionTag(), 900);
    EXPECT_NE(bell->getChildByName("Sprite_Bell"), nullptr);
    // The nested root answers with its own file rather than the outer one. Misses under it are
    // counted for that file.
    EXPECT_EQ(Helper::layoutFileOf(bell), "ui/Node_Bell.layout.json");

    // A nested file that is missing leaves an empty, findable node.
    Node* gone = Helper::seekNodeByName(root, "FileNode_Gone");
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(gone->getChildrenCount(), 0u);
    // SetUp() clears the recorded lines, so this one line comes from the load above.
    EXPECT_EQ(uitest::countLogLines("ui/Node_Missing.layout.json"), 1u);

    // Particle nodes are particle systems (this one's file is missing: an empty system).
    auto* particle = find<ParticleSystem>(root, "Particle_1");
    ASSERT_NE(particle, nullptr);
    EXPECT_FALSE(particle->isLoaded());
    EXPECT_EQ(particle->getPosition(), Vec2(480, 600));
}

// SetUp() resets the miss counters, so each count below is a running total that starts at zero in
// this test. Adding or moving a lookup that misses changes the numbers after it.
TEST_F(UiTest, LookupsSearchSubtreesDepthFirstAndCountMisses) {
    RefPtr<Node> root = LayoutReader::createNode("ui/UI_Test.csb");
    ASSERT_TRUE(root);
    auto* list = find<ListView>(root, "ListView_Items");
    ASSERT_NE(list, nullptr);

    // First match in depth-first order: the first item's icon.
    auto* icon = dynamic_cast<ImageView*>(Helper::seekWidgetByName(list, "Img_Icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getRenderFile(), "icon_1.png");
    // The root itself is compared.
    EXPECT_EQ(Helper::seekWidgetByName(list, "ListView_Items"), list);
    // Widgets only: the nested file's root is a plain node.
    EXPECT_EQ(Helper::seekWidgetByName(root, "FileNode_Bell"), nullptr);
    // The node exists, but a widget search that passes over it is still a miss: the count goes
    // from 0 to 1.
    EXPECT_EQ(LayoutReader::missedLookups("ui/UI_Test.csb"), 1);

    EXPECT_EQ(Helper::seekWidgetByName(root, "Btn_Nothing"), nullptr);
    EXPECT_EQ(Helper::seekNodeByName(list, "Img_Nothing"), nullptr);
    // Two more misses, one from the root and one from the list. A search that starts deep in the
    // tree still counts for the layout the node came from, so 1 + 2 = 3.
    EXPECT_EQ(LayoutReader::missedLookups("ui/UI_Test.csb"), 3);
    // Both spellings of the path map to the same file and so read the same counter.
    EXPECT_EQ(LayoutReader::missedLookups("ui/UI_Test.layout.json"), 3);

    // A miss under the nested layout counts for that layout.
    Node* bell = Helper::seekNodeByName(root, "FileNode_Bell");
    EXPECT_EQ(Helper::seekNodeByName(bell, "Nothing"), nullptr);
    EXPECT_EQ(LayoutReader::missedLookups("ui/Node_Bell.csb"), 1);
    // The miss under the bell must not be added to the outer layout as well.
    EXPECT_EQ(LayoutReader::missedLookups("ui/UI_Test.csb"), 3);
    // Hits are not counted.
    EXPECT_NE(Helper::seekWidgetByName(root, "Btn_OK"), nullptr);
    EXPECT_EQ(LayoutReader::missedLookups("ui/UI_Test.csb"), 3);
}

// Clones a widget whose subtree holds the button, texts and bar, then checks three things: the
// copied values, the copy's behaviour under a touch, and the item order of a cloned list.
TEST_F(UiTest, CloneCopiesTheSubtreeButNotCallbacks) {
    RefPtr<Node> root = LayoutReader::createNode("ui/UI_Test.csb");
    ASSERT_TRUE(root);
    auto* center = find<ImageView>(root, "Img_Center");
    ASSERT_NE(center, nullptr);
    // These values are set after reading, so finding them in the copy shows that clone() copies
    // the live node and doesn't read the layout again.
    center->setUserString("{480.000000,320.000000}");
    center->setUserInt(5);
    auto* close = find<Button>(root, "Btn_Close");
    int clicks = 0;
    close->addClickEventListener([&](Ref*) { ++clicks; });
    close->setSwallowTouches(false);

    RefPtr<Widget> copy = center->clone();
    ASSERT_TRUE(copy);
    // The cast shows that the copy keeps its concrete kind although clone() hands back a Widget.
    auto* image = dynamic_cast<ImageView*>(copy.get());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getName(), "Img_Center");
    EXPECT_EQ(image->getActionTag(), 102);
    EXPECT_EQ(image->getUserString(), "{480.000000,320.000000}");
    EXPECT_EQ(image->getUserInt(), 5);
    EXPECT_EQ(image->getRenderFile(), "imgs/test/box.png");
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_EQ(image->getContentSize(), Size(400, 300));
    EXPECT_EQ(image->getPosition(), Vec2(480, 320));
    // A clone starts without a parent, which is what lets the test add it to the scene further
    // down.
    EXPECT_EQ(image->getParent(), nullptr);
    EXPECT_EQ(image->getChildrenCount(), center->getChildrenCount());

    auto* closeCopy = dynamic_cast<Button*>(Helper::seekWidgetByName(copy, "Btn_Close"));
    ASSERT_NE(closeCopy, nullptr);
    // Guards against the copy sharing its child with the original; the checks that follow would
    // pass on a shared button too.
    EXPECT_NE(closeCopy, close);
    EXPECT_EQ(closeCopy->getTag(), 7);
    EXPECT_TRUE(closeCopy->isTouchEnabled());
    EXPECT_FALSE(closeCopy->isSwallowTouches());
    EXPECT_EQ(closeCopy->getNormalFile(), "imgs/test/close.png");
    EXPECT_EQ(dynamic_cast<Text*>(Helper::seekWidgetByName(copy, "Txt_Title"))->getString(), "Hello");
    EXPECT_EQ(dynamic_cast<TextAtlas*>(Helper::seekWidgetByName(copy, "Label_Coin"))->getString(), "12:30");
    EXPECT_FLOAT_EQ(dynamic_cast<LoadingBar*>(Helper::seekWidgetByName(copy, "LoadingBar_Exp"))->getPercent(), 40);
    // The copy belongs to the same layout for miss counting.
    EXPECT_EQ(Helper::seekWidgetByName(copy, "Nothing"), nullptr);
    EXPECT_EQ(LayoutReader::missedLookups("ui/UI_Test.csb"), 1);

    // The copy's touch works on its own and carries no callback.
    scene->addChild(copy);
    closeCopy->setPosition(Vec2(380, 280));
    // The point is taken 30 units in from the lower left corner of the button's world box, so it
    // hits wherever the parent stands. Only the copy is in the scene, as the original root was
    // never added.
    const Vec2 p = closeCopy->getWorldBoundingBox().origin + Vec2(30, 30);
    director->getEventDispatcher()->dispatchTouch(TouchPhase::Began, 1, p);
    // Proves that the touch landed. Without this, the zero clicks below could just mean that the
    // touch missed the button.
    EXPECT_TRUE(closeCopy->isPressed());
    director->getEventDispatcher()->dispatchTouch(TouchPhase::Ended, 1, p);
    EXPECT_EQ(clicks, 0);

    // List items keep their order in a cloned list.
    auto* list = find<ListView>(root, "ListView_Items");
    RefPtr<Widget> listCopy = list->clone();
    auto* lc = dynamic_cast<ListView*>(listCopy.get());
    ASSERT_NE(lc, nullptr);
    ASSERT_EQ(lc->getItems().size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(lc->getItem(i)->getPosition(), list->getItem(i)->getPosition()) << i;
    // The second item must carry the second icon; equal positions alone wouldn't show that the
    // contents kept their order.
    EXPECT_EQ(dynamic_cast<ImageView*>(Helper::seekWidgetByName(lc->getItem(1), "Img_Icon"))->getRenderFile(),
              "icon_2.png");
}

TEST_F(UiTest, MissingOrMalformedLayoutsLogOneLineAndGiveNull) {
    struct Case {
        // The path handed to the reader, and the text its log line has to contain. For a file that
        // is the mapped name; an empty path has no name to show, so the line says so in words.
        const char* path;
        const char* named;
    };
    const Case cases[] = {
        {"ui/UI_Nowhere.csb", "ui/UI_Nowhere.layout.json"},
        {"ui/Broken.csb", "ui/Broken.layout.json"},
        {"", "empty file name"},
    };
    for (const Case& c : cases) {
        // Cleared for each case so that the count is exact: one line from createNode() and one
        // from createTimeline() make 2.
        uitest::logLines().clear();
        EXPECT_EQ(LayoutReader::createNode(c.path), nullptr) << c.path;
        EXPECT_EQ(LayoutReader::createTimeline(c.path), nullptr) << c.path;
        ASSERT_EQ(uitest::logLines().size(), 2u) << c.path;
        // Index 0 is the line from createNode(), which ran first. The size assertion above keeps
        // the index in range.
        EXPECT_NE(uitest::logLines()[0].find(c.named), std::string::npos) << uitest::logLines()[0];
    }
    // A layout without a timeline gives no timeline.
    uitest::logLines().clear();
    EXPECT_EQ(LayoutReader::createTimeline("ui/UI_Test.csb"), nullptr);
    EXPECT_EQ(uitest::countLogLines("ui/UI_Test.layout.json"), 1u);
}

// A layout with bad values still loads. Its problems are gathered into a single log line that
// gives their number, instead of one line for each.
TEST_F(UiTest, BadValuesAreSkippedWithOneLinePerFile) {
    RefPtr<Node> root = LayoutReader::createNode("ui/Odd.csb");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->getName(), "Panel_Game");
    EXPECT_EQ(root->getOpacity(), 255);
    // The unknown kind is read as a plain node and stays findable.
    Node* gizmo = Helper::seekNodeByName(root, "Gizmo_1");
    ASSERT_NE(gizmo, nullptr);
    // A null cast tells a plain node from a widget.
    EXPECT_EQ(dynamic_cast<Widget*>(gizmo), nullptr);
    EXPECT_EQ(Helper::seekNodeByName(root, "Img_A")->getPosition(), Vec2::ZERO);
    ASSERT_EQ(uitest::countLogLines("ui/Odd.layout.json"), 1u);
    // The assertion above guarantees at least one line, so back() is valid.
    EXPECT_NE(uitest::logLines().back().find("4 problems"), std::string::npos) << uitest::logLines().back();

    // A layout that nests itself stops at once.
    uitest::logLines().clear();
    RefPtr<Node> loop = LayoutReader::createNode("ui/Node_Loop.csb");
    ASSERT_TRUE(loop);
    // The outer node is still created; only the nesting that would never end is left out.
    EXPECT_EQ(loop->getChildrenCount(), 0u);
    EXPECT_EQ(uitest::countLogLines("includes itself"), 1u);
}

// Layouts are parsed once and kept, but a file written again is read anew,
// even at once and to the same length; one that breaks gives null again.
TEST_F(UiTest, ALayoutWrittenAgainIsReadAgain) {
    // mkdtemp() writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/pizzeria-layouts-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string dir = pattern;
    FileUtils::getInstance()->addSearchPath(dir, true);
    std::filesystem::create_directories(dir + "/ui");
    // The stream is a temporary that closes at the end of the statement, so the whole text is in
    // the file before the next read. Truncating drops the former contents.
    auto write = [&](const std::string& name) {
        std::ofstream(dir + "/ui/Kept.layout.json", std::ios::trunc)
            << R"({ "root": { "kind": "node", "name": ")" << name << R"(" } })";
    };
    // The names are all eight characters long, so every version of the file has the same length
    // and size can't reveal a change. Going back to the first name checks that the second version
    // isn't kept either.
    const char* versions[] = {"Node_One", "Node_Two", "Node_One"};
    for (const char* name : versions) {
        write(name);
        // The second read finds the file unchanged and must give the same layout as the first.
        for (int again = 0; again < 2; ++again) {
            RefPtr<Node> n = LayoutReader::createNode("ui/Kept.csb");
            ASSERT_TRUE(n) << name;
            EXPECT_EQ(n->getName(), name);
        }
    }
    // The text stops after the "name" key, so it doesn't parse. The last good version must not be
    // handed out in its place.
    std::ofstream(dir + "/ui/Kept.layout.json", std::ios::trunc) << R"({ "root": { "kind": "node", "name": )";
    EXPECT_EQ(LayoutReader::createNode("ui/Kept.csb"), nullptr);
    // Restores the path set by SetUp(), which takes the temporary folder off the search path
    // before it is deleted.
    FileUtils::getInstance()->setSearchPaths({std::string(PIZZERIA_SOURCE_DIR) + "/tests/fixtures"});
    std::error_code ec;
    // With an error code a failed removal is reported in ec instead of thrown, so a leftover
    // folder doesn't fail the test.
    std::filesystem::remove_all(dir, ec);
}
