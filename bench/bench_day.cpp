// A whole working day headless: the pizzeria program plays a whole-day
// scenario (tests/scenarios/NAME.script without its screenshots and dumps)
// on the virtual clock, and the whole process is timed from its start to its
// exit. The rows report the game time the script plays (game_s) and the game
// seconds per wall second (x_real_time): the day whose customers are sent
// away (whole_day) and the day whose customers are all served (served_day).
//
// Each run gets a fresh save folder, on a memory file system where there is
// one (/dev/shm), so that the figure is the game's and not the disk's: the
// saved values are written through to the disk at every save.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path workFolder() {
    static const fs::path dir = [] {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0 ? fs::path("/dev/shm")
                                                                                            : fs::temp_directory_path();
        fs::path d = base / ("pizzeria-day-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

// The scenario without the lines that write files; `tail` is appended. The
// step files it includes are copied beside it (they write none).
fs::path writeScript(const std::string& scenario, const std::string& name, const std::string& tail) {
    const fs::path folder = fs::path(PIZZERIA_SOURCE_DIR) / "tests" / "scenarios";
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".inc")
            fs::copy_file(entry.path(), workFolder() / entry.path().filename(), fs::copy_options::overwrite_existing,
                          ec);
    std::ifstream in(folder / (scenario + ".script"));
    std::ostringstream out;
    std::string line;
    while (std::getline(in, line)) {
        const size_t a = line.find_first_not_of(" \t");
        const std::string word = a == std::string::npos ? "" : line.substr(a, line.find_first_of(" \t", a) - a);
        if (word == "screenshot" || word == "dump") continue;
        out << line << "\n";
    }
    out << tail;
    const fs::path file = workFolder() / name;
    std::ofstream(file) << out.str();
    return file;
}

// Runs the program on the script with a fresh save folder; stdout goes to
// `output` (empty: thrown away). Returns the exit status (-1: did not run)
// and the wall seconds from the start to the exit.
int runDay(const fs::path& script, const fs::path& output, double* wall) {
    const fs::path data = workFolder() / "data";
    fs::remove_all(data);
    fs::create_directories(data);
    const std::string exe = PIZZERIA_EXE, res = std::string(PIZZERIA_SOURCE_DIR) + "/res";
    std::vector<std::string> args = {exe,      "--headless", "--script", script.string(), "--data", data.string(),
                                     "--seed", "7",          "--epoch",  "1700000000",    "--res",  res};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int out = ::open(output.empty() ? "/dev/null" : output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(out, 1);
        ::dup2(null, 2);
        ::execv(exe.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    *wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The game time the script plays: one run that prints a dump at its end.
double gameSeconds(const std::string& scenario) {
    const fs::path script = writeScript(scenario, "probe.script", "dump -\n");
    const fs::path output = workFolder() / "probe.json";
    double wall = 0;
    if (runDay(script, output, &wall) != 0) return 0;
    std::ifstream in(output);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = text.find("\"time\":");
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + 7);
}

void runScenario(benchmark::State& state, const std::string& scenario) {
    // One probe run a scenario, for all its repetitions.
    static std::map<std::string, double> played;
    if (!played.count(scenario)) played[scenario] = gameSeconds(scenario);
    const double game = played[scenario];
    if (game <= 0) {
        state.SkipWithError("the probe run failed or printed no time");
        return;
    }
    const fs::path script = writeScript(scenario, "day.script", "");
    double total = 0;
    for (auto _ : state) {
        double wall = 0;
        if (runDay(script, {}, &wall) != 0) {
            state.SkipWithError("the day did not run to its end");
            return;
        }
        state.SetIterationTime(wall);
        total += wall;
    }
    state.counters["game_s"] = game;
    state.counters["x_real_time"] = total > 0 ? game * static_cast<double>(state.iterations()) / total : 0;
}

void BM_WholeDayHeadless(benchmark::State& state) { runScenario(state, "whole_day"); }
void BM_ServedDayHeadless(benchmark::State& state) { runScenario(state, "served_day"); }

void minMax(benchmark::internal::Benchmark* b) {
    b->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(7)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); });
}
BENCHMARK(BM_WholeDayHeadless)->Apply(minMax);
BENCHMARK(BM_ServedDayHeadless)->Apply(minMax);

}  // namespace

BENCHMARK_MAIN();
