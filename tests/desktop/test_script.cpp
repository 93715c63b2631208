// The script driver: taps and drags widgets of a small layout, checks the
// dump, and reports lines it cannot carry out. Runs the driver in-process,
// and once through the built `pizzeria` for the exit status.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "hosts/desktop/SceneDump.h"
#include "hosts/desktop/ScriptDriver.h"
#include "stage/input/EventDispatcher.h"
#include "stage/input/EventListener.h"
#include "stage/storage/KeyValueStore.h"
#include "stage/ui/UI.h"
#include "test_ui_support.h"

using namespace stage;
using namespace stage::ui;

namespace {

namespace fs = std::filesystem;

// Runs scripts against a small layout and checks three things: the count of failed lines, the
// exact error text, and what the widgets, the frame count and the JSON dump show afterwards. SetUp
// loads the layout and plays the game's part with listeners that count clicks and let tokens
// follow the finger. Each call of run builds a new driver on emptied streams, while clicks, token
// positions and the scene carry over between calls in one test. Providers and hooks are static on
// the driver and the dump, so a test that sets one clears it again. One test at the end of the
// chain starts the built program instead and reads its exit status.
class ScriptTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The process id keeps test processes running at the same time apart. Tests within one
        // process share the name, which works because TearDown deletes the folder each time.
        dir = fs::temp_directory_path() / ("ui_script_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        FileUtils::getInstance()->setWritablePath(dir.string());
        root = LayoutReader::createNode("ui/UI_Script.csb");
        ASSERT_TRUE(root);
        scene->addChild(root);
        // The game's side: the button counts, the tokens follow the finger.
        auto* play = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "Btn_Play"));
        auto* score = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "Txt_Score"));
        ASSERT_TRUE(play && score);
        // The count is raised before it is written, so the text already includes the current
        // click: after two taps it reads "2".
        play->addClickEventListener([this, score](Ref*) { score->setString(std::to_string(++clicks)); });
        for (Node* n : root->getChildren()) {
            auto* w = dynamic_cast<Widget*>(n);
            // Two direct children share the name Img_Token and differ only in their tag, 1 or 2,
            // so the handlers record by tag.
            if (!w || w->getName() != "Img_Token") continue;
            w->addTouchEventListener([this, w](Ref*, Widget::TouchEventType t) {
                // Only the start of a touch counts, so a drag adds one however many moves it has.
                if (t == Widget::TouchEventType::BEGAN) ++tokenTouches[w->getTag()];
                // setPosition works in the parent's space while the touch position does not, hence
                // the conversion. Without a move event the token stays where it is.
                if (t == Widget::TouchEventType::MOVED)
                    w->setPosition(w->getParent()->convertToNodeSpace(w->getTouchMovePosition()));
            });
        }
    }
    // The store singleton goes first, while the writable path still names this test's folder. The
    // path is reset before the folder is deleted, so nothing later is pointed at a folder that is
    // gone.
    void TearDown() override {
        KeyValueStore::destroyInstance();
        FileUtils::getInstance()->setWritablePath("");
        std::error_code ec;
        fs::remove_all(dir, ec);
        UiTest::TearDown();
    }

    // Returns the number of lines that failed. Both streams are emptied first, so after a second
    // call err holds only that call's messages, with line numbers starting from 1 again.
    int run(const std::string& script) {
        out.str("");
        err.str("");
        desktop::ScriptDriver driver(out, err);
        return driver.runText(script);
    }

    // The dumped node named `name` (first in document order), or null.
    static const rapidjson::Value* findNode(const rapidjson::Value& node, const std::string& name) {
        // A node may lack a name, but it must have a "children" array, which the loop below reads
        // unconditionally. The result points into the parsed document and is valid only as long as
        // that document lives.
        if (node.HasMember("name") && name == node["name"].GetString()) return &node;
        for (const auto& c : node["children"].GetArray())
            if (const rapidjson::Value* f = findNode(c, name)) return f;
        return nullptr;
    }

    fs::path dir;
    RefPtr<Node> root;
    int clicks = 0;
    // Reading a tag that was never touched through operator[] yields 0, so a missing touch shows
    // up as a wrong count.
    std::map<int, int> tokenTouches;
    std::ostringstream out, err;
};

}  // namespace

TEST_F(ScriptTest, TapsDragsAndDumps) {
    const std::string dumpFile = (dir / "scene.json").string();
    // Without a number, a name picks the topmost match, so both drags move the token with tag 2.
    // The number 2 in the last tap picks the next match, the token with tag 1.
    const std::string script =
        "# a small session\n"
        "tap Btn_Play\n"
        "tap Btn_Play   # twice\n"
        "drag Img_Token 700 300 0.2\n"
        "drag-to Img_Token Img_Target\n"
        "tap Img_Token 2\n"
        "wait 0.5\n"
        "dump " +
        dumpFile + "\n";
    EXPECT_EQ(run(script), 0) << err.str();
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(clicks, 2);
    // The topmost token (drawn last, tag 2) was dragged twice; the other one tapped.
    EXPECT_EQ(tokenTouches[2], 2);
    EXPECT_EQ(tokenTouches[1], 1);
    Node* first = nullptr;
    Node* second = nullptr;
    // The conditional yields one of the two pointers itself, so the assignment goes to first for
    // tag 1 and to second for any other tag.
    for (Node* n : root->getChildren())
        if (n->getName() == "Img_Token") (n->getTag() == 1 ? first : second) = n;
    ASSERT_TRUE(first && second);
    // The dragged token went through float conversions and is compared with a tolerance. The other
    // was only tapped, which sends no move, so its position must be exactly the one it began with.
    EXPECT_TRUE(second->getPosition().equals(Vec2(800, 500), 0.01f)) << second->getPosition().x;
    EXPECT_EQ(first->getPosition(), Vec2(300, 300));

    std::ifstream in(dumpFile);
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    ASSERT_FALSE(doc.HasParseError()) << text.str();
    // Frames: 2 per tap, 2 + 12 moves per 0.2 s drag, 2 + 15 per 0.25 s drag, 30 waiting.
    EXPECT_EQ(doc["frames"].GetUint64(), 2u * 3 + 14 + 17 + 30);
    // Time follows the frame count at 60 frames a second, not the wall clock: the 67 frames here
    // give about 1.117 s.
    EXPECT_NEAR(doc["time"].GetDouble(), doc["frames"].GetUint64() / 60.0, 1e-6);
    // No forms provider is set in this test, and then the key is left out of the dump altogether.
    EXPECT_FALSE(doc.HasMember("forms"));
    const rapidjson::Value& sceneNode = doc["scene"];
    EXPECT_STREQ(sceneNode["kind"].GetString(), "Scene");
    const rapidjson::Value* score = findNode(sceneNode, "Txt_Score");
    ASSERT_NE(score, nullptr);
    EXPECT_STREQ((*score)["kind"].GetString(), "Text");
    // The dump is the last line of the script, so it must already show both clicks.
    EXPECT_STREQ((*score)["text"].GetString(), "2");
    const rapidjson::Value* play = findNode(sceneNode, "Btn_Play");
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE((*play)["touch"].GetBool());
    EXPECT_STREQ((*play)["text"].GetString(), "Play");
    EXPECT_STREQ((*play)["picture"].GetString(), "imgs/test/play.png");
    const auto& box = (*play)["box"];
    EXPECT_DOUBLE_EQ(box[0].GetDouble(), 60);
    EXPECT_DOUBLE_EQ(box[1].GetDouble(), 80);
    EXPECT_DOUBLE_EQ(box[2].GetDouble(), 80);
    EXPECT_DOUBLE_EQ(box[3].GetDouble(), 40);
    // Invisible nodes are still dumped, marked as not visible, although a tap by name refuses such
    // widgets.
    const rapidjson::Value* hidden = findNode(sceneNode, "Panel_Hidden");
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE((*hidden)["visible"].GetBool());
}

TEST_F(ScriptTest, LinesThatCannotBeCarriedOutAreReported) {
    const std::string script =
        "tap Btn_Nowhere\n"
        "tap Btn_Secret\n"
        "tap Img_Token 3\n"
        "wait soon\n"
        "fly away\n"
        "up 10 10\n"
        "down 10 10\n"
        "tap Btn_Play\n"
        "up 10 10\n"
        "screenshot x.png\n"
        "save Flag maybe\n"
        "tap Btn_Play 0\n";
    EXPECT_EQ(run(script), 10);
    EXPECT_EQ(err.str(),
              "line 1: no visible widget named Btn_Nowhere\n"
              "line 2: no visible widget named Btn_Secret\n"
              "line 3: only 2 visible widgets named Img_Token\n"
              "line 4: usage: wait SECONDS (0 to 3600)\n"
              "line 5: unknown command fly\n"
              "line 6: up without down\n"
              "line 8: a touch is down (finish it with up)\n"
              "line 10: screenshots need the renderer\n"
              "line 11: usage: save KEY int|bool|float\n"
              "line 12: usage: tap NAME [K]\n");
    // The only tap on a visible button with a well-formed line was refused because of the open
    // touch, so no click may arrive.
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScriptTest, RawTouchesBackKeySavesAndForms) {
    int backs = 0;
    auto* keys = EventListenerKeyboard::create();
    // The comparison adds 1 for a release of the back key and 0 for other keys, so stray key
    // events do not raise the count.
    keys->onKeyReleased = [&](KeyCode k, Event*) { backs += k == KeyCode::KEY_BACK; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(keys, 1);
    KeyValueStore* store = KeyValueStore::getInstance();
    // The values are in place before the script starts, because its save lines only read and print
    // them.
    store->setIntegerForKey("SAVE_ID_INT_COIN", 120);
    store->setBoolForKey("HAS_RUN_MINIGAME", true);
    store->setFloatForKey("Volume", 0.5f);
    desktop::ScriptDriver::setFormsProvider([] { return std::vector<int>{5, 3}; });
    // The press holds the button for one second, which is 60 frames on top of its down and up.
    // Reading the key Missing is no error: it prints false.
    const std::string script =
        "down 500 100\n"
        "move 510 100\n"
        "up 510 100\n"
        "press Btn_Play 1\n"
        "back\n"
        "save SAVE_ID_INT_COIN int\n"
        "save HAS_RUN_MINIGAME bool\n"
        "save Volume float\n"
        "save Missing bool\n"
        "dump -\n";
    EXPECT_EQ(run(script), 0) << err.str();
    // The provider is static and would otherwise add "forms" to the dumps of later tests, one of
    // which expects the key to be absent.
    desktop::ScriptDriver::setFormsProvider(nullptr);
    EXPECT_EQ(clicks, 1);  // the press began and ended on the button
    EXPECT_EQ(backs, 1);
    const std::string text = out.str();
    // Searching for the four lines as one string also proves that they come in script order with
    // nothing between them.
    EXPECT_NE(text.find("SAVE_ID_INT_COIN=120\nHAS_RUN_MINIGAME=true\nVolume=0.5\nMissing=false\n"), std::string::npos)
        << text;
    rapidjson::Document doc;
    // The save lines and the dump share one stream, so the JSON starts at the first brace.
    doc.Parse(text.substr(text.find('{')).c_str());
    ASSERT_FALSE(doc.HasParseError());
    ASSERT_TRUE(doc.HasMember("forms"));
    EXPECT_EQ(doc["forms"].Size(), 2u);
    EXPECT_EQ(doc["forms"][0].GetInt(), 5);
    // 3 raw touches, 2 + 60 for the press, 2 for the back key.
    EXPECT_EQ(doc["frames"].GetUint64(), 3u + 62 + 2);
}

TEST(SceneDumpOrder, ListsAndPlacedPiecesRoundedForTheExpectations) {
    // The order comes from this callback alone, so the test needs no scene or game. It is cleared
    // right after toJson, since it is static.
    desktop::SceneDump::setOrderProvider([] {
        desktop::SceneDump::OrderState order;
        order.lists = {{"chosen", {2, 3}}, {"bake", {0}}, {"placed", {}}};
        // Position and rotation are rounded to one decimal: 110.04 becomes 110.0, 119.96 becomes
        // 120.0 and -89.96 becomes -90.0. In the second piece, -0.04 and -0.02 would print as
        // "-0.0" if they were merely formatted.
        order.pieces = {{2, 110.04f, 119.96f, -89.96f, 1.196f}, {18, 180.0f, -0.04f, -0.02f, 0.5f}};
        return order;
    });
    const std::string json = desktop::SceneDump::toJson();
    desktop::SceneDump::setOrderProvider(nullptr);
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_FALSE(doc.HasParseError()) << json;
    const rapidjson::Value& order = doc["order"];
    ASSERT_EQ(order["chosen"].Size(), 2u);
    EXPECT_EQ(order["chosen"][1].GetInt(), 3);
    EXPECT_EQ(order["placed"].Size(), 0u);
    ASSERT_EQ(order["pieces"].Size(), 2u);
    const rapidjson::Value& first = order["pieces"][0];
    EXPECT_EQ(first["id"].GetInt(), 2);
    // An exact comparison works because the value is parsed from the rounded text. The unrounded
    // 110.04 would fail it.
    EXPECT_DOUBLE_EQ(first["x"].GetDouble(), 110.0);
    EXPECT_DOUBLE_EQ(first["y"].GetDouble(), 120.0);
    EXPECT_DOUBLE_EQ(first["rotation"].GetDouble(), -90.0);
    EXPECT_DOUBLE_EQ(first["scale"].GetDouble(), 1.2);
    // Values that round to nothing are written as 0, never "-0.0".
    EXPECT_NE(json.find("\"y\": 0.0"), std::string::npos) << json;
    // This search also finds an unrounded "-0.04" or "-0.02", since both begin with the same four
    // characters.
    EXPECT_EQ(json.find("-0.0"), std::string::npos) << json;
    EXPECT_DOUBLE_EQ(order["pieces"][1]["scale"].GetDouble(), 0.5);
}

// Every touch the driver sends while it lives, as "phase x,y" (rounded to
// 0.1), seen before the widgets and not taken from them.
class TouchRecorder {
public:
    explicit TouchRecorder(Director* director) : input_(director->getEventDispatcher()) {
        listener_ = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so that its moves and its end are delivered to this
        // listener as well.
        listener_->onTouchBegan = [this](Touch* t, Event*) {
            note("down", t);
            return true;
        };
        listener_->onTouchMoved = [this](Touch* t, Event*) { note("move", t); };
        listener_->onTouchEnded = [this](Touch* t, Event*) { note("up", t); };
        input_->addEventListenerWithFixedPriority(listener_, -1);
    }
    // The callbacks hold a pointer to this object, so the listener must leave the dispatcher
    // before the recorder dies. Tests that build one recorder per case also rely on this to keep
    // earlier ones from being called.
    ~TouchRecorder() { input_->removeEventListener(listener_); }
    std::vector<std::string> seen;

private:
    void note(const char* phase, Touch* t) {
        char text[64];
        // One decimal makes uneven divisions comparable as text: a third of 100 is noted as
        // "33.3".
        std::snprintf(text, sizeof text, "%s %.1f,%.1f", phase, t->getLocation().x, t->getLocation().y);
        seen.push_back(text);
    }
    // Borrowed from the director. The recorder is a local of the test body, so it is gone before
    // TearDown runs.
    EventDispatcher* input_;
    EventListenerTouchOneByOne* listener_;
};

TEST_F(ScriptTest, PathIsOneStrokeThroughItsPoints) {
    struct Case {
        const char* line;
        std::vector<std::string> touches;
    };
    // Worked numbers: Img_Target has its centre at 800,500, so 300 units in 4 moves give steps of
    // 75. With step 40, a segment of 100 needs 3 moves of 33.3 and one of 50 needs 2 moves of 25.
    // In the last case the group ends at 8,10, so the first of two moves to 10,20 lands halfway,
    // on 9,15.
    const Case cases[] = {
        // One move a point, up where the last move ended.
        {"path 100,100 130,100 130,140",
         {"down 100.0,100.0", "move 130.0,100.0", "move 130.0,140.0", "up 130.0,140.0"}},
        // A widget's centre as a point; /N reaches a point in N equal moves.
        {"path Img_Target 500,500/4",
         {"down 800.0,500.0", "move 725.0,500.0", "move 650.0,500.0", "move 575.0,500.0", "move 500.0,500.0",
          "up 500.0,500.0"}},
        // step D cuts each segment into the fewest equal moves of at most D; /N still counts.
        {"path 0,0 100,0 100,50 60,50/1 step 40",
         {"down 0.0,0.0", "move 33.3,0.0", "move 66.7,0.0", "move 100.0,0.0", "move 100.0,25.0", "move 100.0,50.0",
          "move 60.0,50.0", "up 60.0,50.0"}},
        // NAME@DX,DY: a point beside a widget, as down, move and up take it too.
        {"path Img_Target@-100,20 Img_Target@0,-50/1", {"down 700.0,520.0", "move 800.0,450.0", "up 800.0,450.0"}},
        // A group repeats its points: a scrub on the spot.
        {"path 10,10 (12,10 8,10)*2 10,20/2",
         {"down 10.0,10.0", "move 12.0,10.0", "move 8.0,10.0", "move 12.0,10.0", "move 8.0,10.0", "move 9.0,15.0",
          "move 10.0,20.0", "up 10.0,20.0"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // A new recorder for each case starts with an empty list and is unregistered when the
        // iteration ends.
        TouchRecorder touches(director);
        // The director's frame counter runs on across the cases, so only the difference tells what
        // this path cost.
        const uint64_t before = director->getTotalFrames();
        EXPECT_EQ(run(std::string(c.line) + "\n"), 0) << err.str();
        EXPECT_EQ(touches.seen, c.touches);
        EXPECT_EQ(director->getTotalFrames() - before, c.touches.size());  // one frame a touch
    }
}

TEST_F(ScriptTest, RawTouchStepsTakePointsBesideWidgets) {
    TouchRecorder touches(director);
    // The offset is added to the centre at 800,500, giving 810,500. Raw coordinates are accepted
    // with a comma here and with a space in other tests.
    EXPECT_EQ(run("down Img_Target@10,0\nmove Img_Target\nup 30,40\n"), 0) << err.str();
    EXPECT_EQ(touches.seen, (std::vector<std::string>{"down 810.0,500.0", "move 800.0,500.0", "up 30.0,40.0"}));
    // An offset needs both of its numbers, and an unknown widget fails even with a complete
    // offset, so both lines count.
    EXPECT_EQ(run("down Img_Target@1\ndown Img_Nowhere@1,1\n"), 2);
    EXPECT_NE(err.str().find("usage: a point is X,Y, NAME or NAME@DX,DY"), std::string::npos) << err.str();
}

TEST_F(ScriptTest, PathDragsWhatItStartsOn) {
    // The topmost token follows the finger to the path's end; the other stays.
    EXPECT_EQ(run("path Img_Token 700,300/3 700,420 step 50\n"), 0) << err.str();
    for (Node* n : root->getChildren()) {
        if (n->getName() != "Img_Token") continue;
        const Vec2 expected = n->getTag() == 2 ? Vec2(700, 420) : Vec2(300, 300);
        EXPECT_TRUE(n->getPosition().equals(expected, 0.01f)) << n->getTag() << ": " << n->getPosition().x;
    }
    // Six moves are still one touch, so the token sees a single beginning.
    EXPECT_EQ(tokenTouches[2], 1);
}

TEST_F(ScriptTest, PathThatCannotBeCarriedOutTouchesNothing) {
    TouchRecorder touches(director);
    const std::string script =
        "path 10,10\n"
        "path 10,10/2 20,20\n"
        "path 10,10 20,20/0\n"
        "path 10,10 20,x\n"
        "path 10,10 Img_Nowhere\n"
        "path 10,10 20,20 step 0\n"
        "path 10,10 2000000,10 step 0.001\n"
        "down 5 5\n"
        "path 10,10 20,20\n"
        "up 5 5\n"
        "path 10,10 (20,20 30,30\n"
        "path 10,10 (20,20 (30,30)*2)*2\n"
        "path 10,10 (20,20)*0\n"
        "path 10,10 (20,20)*100000 (30,30)*200000\n";
    EXPECT_EQ(run(script), 12);
    EXPECT_EQ(err.str(),
              "line 1: usage: path POINT POINT... [step D]\n"
              "line 2: usage: path POINT POINT/N... (N from 1, not on the first point)\n"
              "line 3: usage: path POINT POINT/N... (N from 1, not on the first point)\n"
              "line 4: no visible widget named 20,x\n"
              "line 5: no visible widget named Img_Nowhere\n"
              "line 6: usage: path POINT POINT... [step D], D above 0\n"
              "line 7: path of more than an hour of moves\n"
              "line 9: a touch is down (finish it with up)\n"
              "line 11: usage: path ... (POINT...)*K ..., K from 1, groups not nested\n"
              "line 12: usage: path ... (POINT...)*K ..., K from 1, groups not nested\n"
              "line 13: usage: path ... (POINT...)*K ..., K from 1, groups not nested\n"
              "line 14: usage: path ... (POINT...)*K ..., K from 1, groups not nested\n");
    // Several refused paths start with a valid point, yet no down was sent for them: a path is
    // checked to its end before its first touch.
    EXPECT_EQ(touches.seen, (std::vector<std::string>{"down 5.0,5.0", "up 5.0,5.0"}));
}

TEST(ScriptBinary, ExitStatusTellsWhetherEveryLineRan) {
    const fs::path exe = PIZZERIA_EXE;
    if (!fs::exists(exe)) GTEST_SKIP() << "pizzeria is not built: " << exe;
    const fs::path dir = fs::temp_directory_path() / ("ui_script_bin_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    auto runScript = [&](const std::string& script, std::string& output) {
        const fs::path file = dir / "script.txt";
        // The temporary stream is closed at the end of this statement, so the script is complete
        // on disk before the program starts.
        std::ofstream(file) << script;
        // Only stdout comes through the pipe. Errors go to err.txt, which each run overwrites, so
        // the file read further down belongs to the second run.
        const std::string cmd = exe.string() + " --headless --script " + file.string() + " --data " + dir.string() +
                                " --epoch 1700000000 --seed 1 2>" + (dir / "err.txt").string();
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return -1;
        char buf[4096];
        output.clear();
        size_t n;
        while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
        // pclose returns a wait status, not an exit code. A program killed by a signal gives -1
        // here and cannot be mistaken for a status of its own.
        const int status = pclose(p);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    std::string output;
    EXPECT_EQ(runScript("wait 0.1\nsave Enum_SaveID_CaptureReward bool\ndump -\n", output), 0);
    EXPECT_NE(output.find("Enum_SaveID_CaptureReward="), std::string::npos) << output;
    EXPECT_NE(output.find("\"scene\""), std::string::npos) << output;
    // The status is 3 although just one line failed, so it is a fixed sign of failure and not the
    // number of errors.
    EXPECT_EQ(runScript("wait 0.1\ntap Btn_NoSuchThing\nwait 0.1\n", output), 3);
    std::ifstream errIn(dir / "err.txt");
    std::stringstream errText;
    errText << errIn.rdbuf();
    EXPECT_NE(errText.str().find("line 2: no visible widget named Btn_NoSuchThing"), std::string::npos)
        << errText.str();
    std::error_code ec;
    fs::remove_all(dir, ec);
}

TEST_F(ScriptTest, ScreenshotAndDumpWriteOnlyToNewOrRegularFiles) {
    int shots = 0;
    // This stub stands in for the renderer and counts its calls. It refers to a local variable, so
    // it must be removed before the test returns.
    desktop::ScriptDriver::setScreenshotHook([&shots](const std::string& file) {
        ++shots;
        return FileUtils::getInstance()->writeStringToFile("png", file);
    });
    // The link points at this file. Its unchanged content later proves that nothing was written
    // through the link.
    const fs::path kept = dir / "kept.txt";
    std::ofstream(kept) << "precious";
    fs::create_symlink(kept, dir / "link");
    // Opening a FIFO for writing normally blocks until a reader appears, so the refusal has to
    // come before the file is opened or the test would hang.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    std::ofstream(dir / "old.json") << "old";
    const std::string d = dir.string() + "/";
    const int failed =
        run("screenshot " + d + "link\n" + "dump " + d + "link\n" + "screenshot " + d + "fifo\n" + "dump " + d +
            "fifo\n" + "dump /dev/null\n" + "dump " + d + "old.json\n" + "screenshot " + d + "new.png\n");
    desktop::ScriptDriver::setScreenshotHook(nullptr);
    // Five of seven lines are refused. An existing regular file may be overwritten and a new one
    // created, which the last two lines do.
    EXPECT_EQ(failed, 5);
    EXPECT_EQ(err.str(), "line 1: screenshot " + d + "link not written: it is a symbolic link\n" + "line 2: dump " + d +
                             "link not written: it is a symbolic link\n" + "line 3: screenshot " + d +
                             "fifo not written: it is a FIFO\n" + "line 4: dump " + d +
                             "fifo not written: it is a FIFO\n" +
                             "line 5: dump /dev/null not written: it is not a regular file\n");
    EXPECT_EQ(shots, 1);  // the refused paths never reach the renderer
    EXPECT_TRUE(fs::is_symlink(dir / "link"));
    EXPECT_TRUE(fs::is_fifo(dir / "fifo"));
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(kept.string()), "precious");
    EXPECT_NE(FileUtils::getInstance()->getStringFromFile(d + "old.json").find("\"scene\""), std::string::npos);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(d + "new.png"), "png");
}

TEST_F(ScriptTest, IncludesScriptsFromItsOwnFolderOnly) {
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream((dir / name).string()) << text;
    };
    write("tap_twice.inc", "tap Btn_Play\ninclude tap_once.inc\nbogus\n");
    write("tap_once.inc", "tap Btn_Play\n");
    // The file includes itself, and its tap comes before the include, so each level reached clicks
    // once before the next is tried.
    write("loop.inc", "tap Btn_Play\ninclude loop.inc\n");
    fs::create_directories(dir / "sub");
    // The file exists, so its refusal below is due to the folder in the name and not to a missing
    // file.
    write("sub/hidden.inc", "tap Btn_Play\n");
    write("main.script",
          "include tap_twice.inc\n"
          "include sub/hidden.inc\n"
          "include ../main.script\n"
          "include missing.inc\n"
          "include loop.inc\n"
          "tap Btn_Play\n");
    out.str("");
    err.str("");
    // Includes need the folder of a script file, so this uses runFile instead of the run helper
    // and has to empty the streams itself.
    desktop::ScriptDriver driver(out, err);
    // bogus, the three refused includes and the too-deep one fail; every tap ran.
    const int errors = driver.runFile((dir / "main.script").string());
    EXPECT_EQ(clicks, 2 + desktop::ScriptDriver::kMaxIncludeDepth + 1) << err.str();
    const std::string e = err.str();
    // An error inside an included file carries that file's name and its own line number, not the
    // line of the include.
    EXPECT_NE(e.find("tap_twice.inc line 3: unknown command bogus"), std::string::npos) << e;
    EXPECT_NE(e.find("line 2: include sub/hidden.inc: a file name in the script's folder"), std::string::npos) << e;
    EXPECT_NE(e.find("line 3: include ../main.script: a file name"), std::string::npos) << e;
    EXPECT_NE(e.find("line 4: include missing.inc: cannot be read"), std::string::npos) << e;
    EXPECT_NE(e.find("loop.inc line 2: include loop.inc: more than 8 levels deep"), std::string::npos) << e;
    EXPECT_EQ(errors, 5) << e;
    // A script given as text has no folder to include from.
    EXPECT_EQ(run("include tap_once.inc\n"), 1);
    EXPECT_NE(err.str().find("line 1: include needs a script file"), std::string::npos) << err.str();
}
