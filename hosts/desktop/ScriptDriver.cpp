/*
 * Plays a text script against the running scene, one command a line. runFile and runText set the
 * folder that includes are looked up in, then runLines hands each line to runLine, which finds
 * nodes by name, queues touches or keys and runs frames so that the game reacts. A bad line is
 * reported and counted by fail, and the script goes on with the next one. An include re-enters
 * runLines on the same object, so it shares the error count, the quit flag and any touch held
 * down.
 */
#include "ScriptDriver.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>

#include "SceneDump.h"
#include "stage/input/EventDispatcher.h"
#include "stage/scene/Director.h"
#include "stage/scene/Scene.h"
#include "stage/storage/FileUtils.h"
#include "stage/storage/KeyValueStore.h"

namespace desktop {
namespace {

// Shared by all drivers. An empty hook makes the screenshot command fail with a message.
ScriptDriver::ScreenshotHook& screenshotHook() {
    static ScriptDriver::ScreenshotHook hook;
    return hook;
}

// The whole word must be a number: "12x" leaves end short of the last character. isfinite turns
// away "inf", "nan" and values that overflow, such as "1e999". out may be overwritten even when
// the result is false.
bool parseNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Seconds of a wait, press or drag: a whole hour at most.
bool parseSeconds(const std::string& s, double& out) { return parseNumber(s, out) && out >= 0 && out <= 3600; }

// Reads the count as a double, so "3" and "1e3" are accepted while "2.5" and "0" are not. The
// range is tested before the cast, so the value fits an int.
bool parseCount(const std::string& s, int& out) {
    double d = 0;
    if (!parseNumber(s, d) || d < 1 || d > 1e6 || d != std::floor(d)) return false;
    out = static_cast<int>(d);
    return true;
}

std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    std::string w;
    while (in >> w) words.push_back(w);
    return words;
}

// A null node counts as visible, which is what the parent of a top-level scene gives.
bool effectivelyVisible(const stage::Node* n) {
    for (; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

// The visible nodes of that name in draw order: children with negative z,
// the node, the other children. A hidden node hides its whole subtree.
void collectVisibleInDrawOrder(stage::Node* n, const std::string& name, std::vector<stage::Node*>& out) {
    if (!n->isVisible()) return;
    const auto& kids = n->getChildren();
    size_t i = 0;
    // Relies on the children being sorted by z. For children at -1, 0 and 5, this loop takes the
    // first, then the node itself is added, and the last loop goes on from the same i with the
    // other two.
    for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collectVisibleInDrawOrder(kids[i], name, out);
    if (n->getName() == name) out.push_back(n);
    for (; i < kids.size(); ++i) collectVisibleInDrawOrder(kids[i], name, out);
}

stage::Vec2 centreOf(const stage::Node* n) {
    const stage::Rect box = n->getWorldBoundingBox();
    return stage::Vec2(box.getMidX(), box.getMidY());
}

// "X,Y" as a point; false when the word is not two numbers.
bool parsePoint(const std::string& s, stage::Vec2& out) {
    // "12,34" gives (12, 34). "1,2,3" fails because "2,3" is not a number, and a plain widget name
    // fails for want of a comma. out changes only on success.
    const size_t comma = s.find(',');
    if (comma == std::string::npos) return false;
    double x = 0, y = 0;
    if (!parseNumber(s.substr(0, comma), x) || !parseNumber(s.substr(comma + 1), y)) return false;
    out = stage::Vec2(static_cast<float>(x), static_cast<float>(y));
    return true;
}

// A path's moves in all: an hour of frames at most.
constexpr long kMaxPathMoves = 3600L * 60;

// The points of a path with each "(A B ...)*K" group written out K times;
// false when a group is open, nested, or its K is not a count.
bool expandGroups(const std::vector<std::string>& words, std::vector<std::string>& out) {
    // Holds the points of the open group until its closing word arrives. "A (B C)*2 D" comes in as
    // the words A, (B, C)*2 and D, and goes out as A B C B C D.
    std::vector<std::string> group;
    bool open = false;
    for (std::string word : words) {
        const bool opens = !word.empty() && word.front() == '(';
        if (opens) {
            if (open) return false;
            open = true;
            // A "(" standing alone leaves an empty word, which is skipped further down, so spaces
            // after the bracket are allowed.
            word.erase(0, 1);
        }
        const size_t close = word.rfind(")*");
        if (close == std::string::npos) {
            // A word without ")*" may hold no bracket at this point, so "A)" and "((A" are
            // refused.
            if (word.find_first_of("()") != std::string::npos) return false;
            if (!word.empty()) (open ? group : out).push_back(word);
            continue;
        }
        int times = 0;
        if (!open || !parseCount(word.substr(close + 2), times)) return false;
        // What stands before the bracket is kept as it is: "B/5)*2" leaves "B/5", so each repeat
        // keeps its own move count.
        word.erase(close);
        if (word.find_first_of("()") != std::string::npos) return false;
        if (!word.empty()) group.push_back(word);
        // Checked before the copies are made, so a huge K cannot fill the memory: 3 points times
        // 100000 is 300000, above the limit of 216000. An empty group such as "()*3" is refused
        // too.
        if (group.empty() ||
            static_cast<double>(group.size()) * times + static_cast<double>(out.size()) > kMaxPathMoves)
            return false;
        for (int i = 0; i < times; ++i) out.insert(out.end(), group.begin(), group.end());
        group.clear();
        open = false;
    }
    return !open;
}

}  // namespace

// Dumps, saved values and the quit notice go to out, failed lines to err.
ScriptDriver::ScriptDriver(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

void ScriptDriver::setScreenshotHook(ScreenshotHook hook) { screenshotHook() = std::move(hook); }

void ScriptDriver::setFormsProvider(std::function<std::vector<int>()> provider) {
    SceneDump::setFormsProvider(std::move(provider));
}

std::vector<stage::Node*> ScriptDriver::findVisible(const std::string& name) {
    std::vector<stage::Node*> found;
    stage::Scene* scene = stage::Director::getInstance()->getRunningScene();
    // The walk starts at the scene and would not notice a hidden node above it, so that is checked
    // here. An empty name is refused because it would match every visible node without a name.
    if (!scene || name.empty() || !effectivelyVisible(scene->getParent())) return found;
    collectVisibleInDrawOrder(scene, name, found);
    std::reverse(found.begin(), found.end());  // topmost first
    return found;
}

namespace {
// An empty file is read as empty text and counts as success.
bool readWhole(const std::string& path, std::string& text) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream s;
    s << in.rdbuf();
    text = s.str();
    return !in.bad();
}

// An included script is named by a plain file name in the including
// script's folder: no folders, nothing hidden, so a script cannot reach
// files elsewhere.
bool isPlainFileName(const std::string& name) {
    // Refusing a leading dot also rules out "." and "..", and the loop below refuses slashes.
    if (name.empty() || name.size() > 128 || name.front() == '.') return false;
    // The cast is needed because isalnum is undefined for negative char values.
    for (const char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
    return true;
}
}  // namespace

// Returns the driver's running error count, which is not reset here, so a second run on the same
// object adds to the first.
int ScriptDriver::runFile(const std::string& path) {
    std::string text;
    if (!readWhole(path, text)) {
        err_ << "script " << path << ": cannot be read\n";
        return ++errors_;
    }
    folder_ = std::filesystem::path(path).parent_path().string();
    // A script named without a folder, such as "play.txt", has an empty parent path. It must
    // become ".", since an empty folder_ makes include fail.
    if (folder_.empty()) folder_ = ".";
    return runLines(text);
}

namespace {
std::function<bool()>& quitCheck() {
    static std::function<bool()> check;
    return check;
}
}  // namespace

void ScriptDriver::setQuitCheck(std::function<bool()> check) { quitCheck() = std::move(check); }

// With no folder set, every include in the text is refused.
int ScriptDriver::runText(const std::string& text) {
    folder_.clear();
    return runLines(text);
}

// Nested includes are looked up in the first script's folder, as folder_ does not change here. A
// script that includes itself is stopped by the depth limit.
bool ScriptDriver::include(const std::string& name, int line) {
    if (folder_.empty()) return fail(line, "include needs a script file");
    if (!isPlainFileName(name)) return fail(line, "include " + name + ": a file name in the script's folder");
    if (depth_ >= kMaxIncludeDepth)
        return fail(line, "include " + name + ": more than " + std::to_string(kMaxIncludeDepth) + " levels deep");
    std::string text;
    if (!readWhole((std::filesystem::path(folder_) / name).string(), text))
        return fail(line, "include " + name + ": cannot be read");
    // Failed lines inside the included script have already been counted, so they only make the
    // result false and are not reported again for the include line.
    const int before = errors_;
    // Put back afterwards, so later messages name the outer script again.
    const std::string outer = current_;
    current_ = name;
    ++depth_;
    runLines(text);
    --depth_;
    current_ = outer;
    return errors_ == before;
}

int ScriptDriver::runLines(const std::string& text) {
    std::istringstream in(text);
    std::string line;
    int number = 0;
    // quit_ stays set, so when an included script stops, the scripts around it stop as well.
    while (!quit_ && std::getline(in, line)) {
        // Asked before each line, blank ones included. number still counts the lines already run,
        // so number + 1 is the one that was not reached.
        if (quitCheck() && quitCheck()()) {
            quit_ = true;
            out_ << "the game quit before " << (current_.empty() ? "" : current_ + " ") << "line " << number + 1
                 << "\n";
            break;
        }
        runLine(line, ++number);
    }
    return errors_;
}

// Always returns false, so a command can report and leave in one statement.
bool ScriptDriver::fail(int line, const std::string& reason) {
    if (!current_.empty()) err_ << current_ << " ";
    err_ << "line " << line << ": " << reason << "\n";
    ++errors_;
    return false;
}

void ScriptDriver::frame() { stage::Director::getInstance()->advanceFrames(1); }

// Runs a frame after queueing, so each touch event takes one frame and two events never share one.
// phase is a stage::TouchPhase passed as an int.
void ScriptDriver::touch(int phase, float x, float y) {
    stage::Director::getInstance()->getEventDispatcher()->queueTouch(static_cast<stage::TouchPhase>(phase), kTouchId,
                                                                     stage::Vec2(x, y));
    frame();
}

bool ScriptDriver::runLine(const std::string& rawLine, int n) {
    // A # starts a comment anywhere in the line, even inside a word, so names and files that
    // contain one cannot be used.
    const std::string line = rawLine.substr(0, rawLine.find('#'));
    const std::vector<std::string> w = splitWords(line);
    if (w.empty()) return true;
    const std::string& cmd = w[0];
    const size_t args = w.size() - 1;
    auto usage = [&](const char* form) { return fail(n, std::string("usage: ") + form); };
    auto number = [&](size_t i, double& out) { return parseNumber(w[i], out); };
    // k counts from 1 at the topmost node, and callers pass 1 or a value from parseCount, so k - 1
    // is a valid index once the size has been checked.
    auto findNode = [&](const std::string& name, int k, stage::Node*& out) {
        const std::vector<stage::Node*> found = findVisible(name);
        if (found.empty()) return fail(n, "no visible widget named " + name);
        if (static_cast<size_t>(k) > found.size())
            return fail(n, "only " + std::to_string(found.size()) + " visible widget" + (found.size() == 1 ? "" : "s") +
                               " named " + name);
        out = found[static_cast<size_t>(k - 1)];
        return true;
    };
    const auto began = static_cast<int>(stage::TouchPhase::Began);
    const auto moved = static_cast<int>(stage::TouchPhase::Moved);
    const auto ended = static_cast<int>(stage::TouchPhase::Ended);
    // A point word: "X,Y", a widget's NAME (its centre) or NAME@DX,DY (that
    // centre moved by DX, DY: a point on a widget that holds at every size).
    auto resolvePoint = [&](const std::string& word, stage::Vec2& p) {
        // Coordinates are tried first, so a widget whose name reads as "10,20" cannot be named
        // here. With Pan centred at (100, 200), "Pan@5,-3" gives (105, 197).
        if (parsePoint(word, p)) return true;
        const size_t at = word.find('@');
        stage::Vec2 offset;
        if (at != std::string::npos && !parsePoint(word.substr(at + 1), offset))
            return usage("a point is X,Y, NAME or NAME@DX,DY");
        stage::Node* node = nullptr;
        // Without an @, at is npos and substr returns the whole word.
        if (!findNode(word.substr(0, at), 1, node)) return false;
        p = centreOf(node) + offset;
        return true;
    };
    auto noTouchDown = [&]() {
        // All touches share one id, so a tap or drag during a held touch would mix two gestures.
        // Only the down command sets touchDown_, and the gestures that finish by themselves leave
        // it alone.
        if (touchDown_) return fail(n, "a touch is down (finish it with up)");
        return true;
    };
    // Down at `from`, moves over `seconds` to `to`, up.
    auto drag = [&](stage::Vec2 from, stage::Vec2 to, double seconds) {
        touch(began, from.x, from.y);
        const double interval = stage::Director::getInstance()->getAnimationInterval();
        // At 1/60 s a frame, 0.5 s makes 30 moves, and the press and release add two more frames.
        // A drag of 0 s still makes one move, so the target is reached before the release.
        const long steps = std::max(1L, std::lround(seconds / interval));
        for (long i = 1; i <= steps; ++i) {
            const stage::Vec2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
            touch(moved, p.x, p.y);
        }
        touch(ended, to.x, to.y);
        return true;
    };

    if (cmd == "include") {
        if (args != 1) return usage("include FILE");
        return include(w[1], n);
    }
    if (cmd == "wait") {
        double s = 0;
        if (args != 1 || !parseSeconds(w[1], s)) return usage("wait SECONDS (0 to 3600)");
        // "wait 0" runs no frame at all.
        if (s > 0) stage::Director::getInstance()->advance(s);
        return true;
    }
    if (cmd == "tap") {
        int k = 1;
        if (args < 1 || args > 2 || (args == 2 && !parseCount(w[2], k))) return usage("tap NAME [K]");
        stage::Node* node = nullptr;
        // Nothing is sent until the checks have passed, so a failed line leaves the game
        // untouched.
        if (!noTouchDown() || !findNode(w[1], k, node)) return false;
        // The centre is taken before the press, because the frame run by the press may move or
        // remove the node. The release then lands on the same spot.
        const stage::Vec2 p = centreOf(node);
        touch(began, p.x, p.y);
        touch(ended, p.x, p.y);
        return true;
    }
    if (cmd == "press") {
        double s = 0;
        if (args != 2 || !parseSeconds(w[2], s)) return usage("press NAME SECONDS");
        stage::Node* node = nullptr;
        if (!noTouchDown() || !findNode(w[1], 1, node)) return false;
        const stage::Vec2 p = centreOf(node);
        touch(began, p.x, p.y);
        // This time comes on top of the frame that the press itself takes.
        if (s > 0) stage::Director::getInstance()->advance(s);
        touch(ended, p.x, p.y);
        return true;
    }
    if (cmd == "drag") {
        double x = 0, y = 0, s = kDefaultDragSeconds;
        if ((args != 3 && args != 4) || !number(2, x) || !number(3, y) || (args == 4 && !parseSeconds(w[4], s)))
            return usage("drag NAME X Y [SECONDS]");
        stage::Node* node = nullptr;
        if (!noTouchDown() || !findNode(w[1], 1, node)) return false;
        return drag(centreOf(node), stage::Vec2(static_cast<float>(x), static_cast<float>(y)), s);
    }
    if (cmd == "drag-to") {
        double s = kDefaultDragSeconds;
        if ((args != 2 && args != 3) || (args == 3 && !parseSeconds(w[3], s)))
            return usage("drag-to NAME TARGET [SECONDS]");
        stage::Node* node = nullptr;
        stage::Node* target = nullptr;
        // Both nodes are found before the drag begins, so a target that moves while the drag runs
        // is not followed.
        if (!noTouchDown() || !findNode(w[1], 1, node) || !findNode(w[2], 1, target)) return false;
        return drag(centreOf(node), centreOf(target), s);
    }
    if (cmd == "path") {
        // path POINT POINT... [step D]; POINT is X,Y or NAME, then /N for N
        // moves; (POINT...)*K repeats the points K times.
        size_t last = w.size();
        double step = 0;
        // For "path A B step 5" the word before the last is "step", so last drops from 5 to 3 and
        // only A and B remain as points.
        if (w.size() >= 3 && w[w.size() - 2] == "step") {
            if (!parseNumber(w.back(), step) || step <= 0) return usage("path POINT POINT... [step D], D above 0");
            last -= 2;
        }
        std::vector<std::string> words;
        if (!expandGroups(std::vector<std::string>(w.begin() + 1, w.begin() + static_cast<long>(last)), words))
            return usage("path ... (POINT...)*K ..., K from 1, groups not nested");
        if (words.size() < 2) return usage("path POINT POINT... [step D]");
        if (!noTouchDown()) return false;
        // Every point is resolved before the first touch. A wrong name further on therefore cannot
        // leave a touch half done, and nodes that move during the path do not shift it.
        std::vector<stage::Vec2> points;
        std::vector<long> moves;
        long total = 0;
        for (size_t i = 0; i < words.size(); ++i) {
            std::string word = words[i];
            long count = 0;
            // Splits at the last slash: "Pan/10" means ten moves to the centre of Pan. A count of
            // 0 marks a point without /N, whose moves are worked out below.
            if (const size_t slash = word.rfind('/'); slash != std::string::npos) {
                int k = 0;
                if (i == 0 || !parseCount(word.substr(slash + 1), k))
                    return usage("path POINT POINT/N... (N from 1, not on the first point)");
                count = k;
                word.erase(slash);
            }
            stage::Vec2 p;
            if (!resolvePoint(word, p)) return false;
            if (i > 0 && count == 0) {
                const double length = p.distance(points.back());
                // With step 10, a length of 100 gives 10 moves and 105 gives 11. The small 1e-9
                // keeps a quotient just above 10 through rounding from becoming 11. Two equal
                // points still get one move, and without a step each point gets one.
                count = step > 0 ? std::max(1L, static_cast<long>(std::ceil(length / step - 1e-9))) : 1;
            }
            total += count;
            // Checked again here because /N and step can ask for far more moves than there are
            // points.
            if (total > kMaxPathMoves) return fail(n, "path of more than an hour of moves");
            points.push_back(p);
            // The first entry is 0 and never read: the press already stands on the first point.
            moves.push_back(count);
        }
        touch(began, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) {
            const stage::Vec2 from = points[i - 1], to = points[i];
            for (long k = 1; k <= moves[i]; ++k) {
                // The last move uses the point itself, so float rounding cannot leave the touch
                // slightly beside it.
                const stage::Vec2 q = k == moves[i] ? to : from + (to - from) * (static_cast<float>(k) / moves[i]);
                touch(moved, q.x, q.y);
            }
        }
        touch(ended, points.back().x, points.back().y);
        return true;
    }
    // These three spread one touch over several lines, so other commands such as wait or dump can
    // run while it is held. One argument is a point word, two are X and Y.
    if (cmd == "down" || cmd == "move" || cmd == "up") {
        double x = 0, y = 0;
        stage::Vec2 p;
        if (args == 1) {
            if (!resolvePoint(w[1], p)) return false;
            x = p.x, y = p.y;
        } else if (args != 2 || !number(1, x) || !number(2, y)) {
            return usage((cmd + " X Y | " + cmd + " POINT").c_str());
        }
        if (cmd == "down") {
            if (!noTouchDown()) return false;
            // Stays set until an up line, even across includes.
            touchDown_ = true;
            touch(began, static_cast<float>(x), static_cast<float>(y));
        } else {
            if (!touchDown_) return fail(n, cmd + " without down");
            if (cmd == "up") touchDown_ = false;
            touch(cmd == "up" ? ended : moved, static_cast<float>(x), static_cast<float>(y));
        }
        return true;
    }
    if (cmd == "back") {
        if (args != 0) return usage("back");
        auto* input = stage::Director::getInstance()->getEventDispatcher();
        // Press and release are queued in separate frames, so the game gets a frame with the key
        // held.
        input->queueKey(stage::KeyCode::KEY_BACK, true);
        frame();
        input->queueKey(stage::KeyCode::KEY_BACK, false);
        frame();
        return true;
    }
    if (cmd == "screenshot") {
        if (args != 1) return usage("screenshot FILE");
        if (!screenshotHook()) return fail(n, "screenshots need the renderer");
        // Tested before drawing, so the message can give the reason in why.
        if (std::string why; !stage::FileUtils::isWritableTarget(w[1], &why))
            return fail(n, "screenshot " + w[1] + " not written: " + why);
        if (!screenshotHook()(w[1])) return fail(n, "screenshot " + w[1] + " could not be written");
        return true;
    }
    if (cmd == "dump") {
        if (args != 1) return usage("dump FILE|-");
        // Taken without running a frame, so the dump shows the state that the previous command
        // left.
        const std::string json = SceneDump::toJson();
        if (w[1] == "-") {
            out_ << json;
            out_.flush();
            return true;
        }
        // Same rule as screenshots: a new or regular file, replaced whole.
        if (std::string why; !stage::FileUtils::isWritableTarget(w[1], &why))
            return fail(n, "dump " + w[1] + " not written: " + why);
        if (!stage::FileUtils::getInstance()->writeStringToFile(json, w[1]))
            return fail(n, "dump " + w[1] + " could not be written");
        return true;
    }
    if (cmd == "save") {
        // The type is checked before anything is printed, so a wrong one leaves no half-written
        // line in the output.
        if (args != 2 || (w[2] != "int" && w[2] != "bool" && w[2] != "float")) return usage("save KEY int|bool|float");
        stage::KeyValueStore* store = stage::KeyValueStore::getInstance();
        out_ << w[1] << "=";
        if (w[2] == "int")
            out_ << store->getIntegerForKey(w[1]);
        else if (w[2] == "bool")
            out_ << (store->getBoolForKey(w[1]) ? "true" : "false");
        else
            out_ << store->getFloatForKey(w[1]);
        out_ << "\n";
        out_.flush();
        return true;
    }
    // Reached only when no command above matched, since each of them returns.
    return fail(n, "unknown command " + cmd);
}

}  // namespace desktop
