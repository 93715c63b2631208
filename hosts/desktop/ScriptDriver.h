#pragma once
// Plays the game headless from a script of commands, one a line (docs/script.md):
// wait, tap, press, drag, drag-to, path, down, move, up, back, screenshot, dump,
// save, include.
// Input goes through the event dispatcher's queue and one frame runs after
// each touch or key, on the virtual clock. A line that cannot be carried
// out prints "line N: reason" to the error stream; the run goes on.
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace stage {
class Node;
}

namespace desktop {

class ScriptDriver {
public:
    ScriptDriver(std::ostream& out, std::ostream& err);

    // Runs every line; returns the number of lines that failed (an
    // unreadable file counts as one).
    int runFile(const std::string& path);
    int runText(const std::string& text);
    // One line (comments and blank lines do nothing); false when it failed.
    bool runLine(const std::string& line, int lineNumber);

    // Writes a picture of the running scene to a file; set by the host when
    // it can draw. Without one, screenshot lines fail.
    using ScreenshotHook = std::function<bool(const std::string& file)>;
    static void setScreenshotHook(ScreenshotHook hook);
    // The window ids of the live forms for dumps (see SceneDump).
    static void setFormsProvider(std::function<std::vector<int>()> provider);
    // When it answers true (the game asked to quit) the remaining lines are skipped.
    static void setQuitCheck(std::function<bool()> check);

    // The visible nodes named `name` in the running scene, topmost (last
    // drawn) first.
    static std::vector<stage::Node*> findVisible(const std::string& name);

    // Seconds a drag takes when the line gives none.
    static constexpr double kDefaultDragSeconds = 0.25;
    // The finger the driver uses.
    static constexpr int kTouchId = 1;

    // Deepest chain of scripts including scripts.
    static constexpr int kMaxIncludeDepth = 8;

private:
    int runLines(const std::string& text);
    bool include(const std::string& name, int line);
    bool fail(int line, const std::string& reason);
    void touch(int phase, float x, float y);
    void frame();

    std::ostream& out_;
    std::ostream& err_;
    int errors_ = 0;
    bool touchDown_ = false;
    // The folder of the script being run (includes are found there; empty
    // for a script given as text) and the file name errors are prefixed with
    // while an included script runs.
    std::string folder_;
    std::string current_;
    int depth_ = 0;
    bool quit_ = false;
};

}  // namespace desktop
