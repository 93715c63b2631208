// Cost of saving values: 10,000 store writes, flushed one by one or all at
// once, plus reading them back. Runs in a temp folder under $TMPDIR (or
// /tmp); point TMPDIR at the disk you care about, since a flush is an fsync.
#include "stage/storage/KeyValueStore.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using stage::KeyValueStore;

constexpr int kWrites = 10000;

class TempFolder {
public:
    TempFolder() {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pizzeria-bench-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) path_ = buffer.data();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

std::vector<std::string> makeKeys() {
    std::vector<std::string> keys;
    keys.reserve(kWrites);
    for (int i = 0; i < kWrites; ++i) keys.push_back("customer-" + std::to_string(i) + "-tip");
    return keys;
}

// Each iteration: a fresh store, then 10,000 times set + flush.
void BM_StoreSetAndFlushEach(benchmark::State& state) {
    TempFolder dir;
    if (dir.path().empty()) return state.SkipWithError("no temp folder");
    const auto keys = makeKeys();
    int round = 0;
    for (auto _ : state) {
        auto store = KeyValueStore::open(dir.path() + "/each-" + std::to_string(round++) + ".sqlite");
        for (int i = 0; i < kWrites; ++i) {
            store->setIntegerForKey(keys[static_cast<size_t>(i)], i);
            store->flush();
        }
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_StoreSetAndFlushEach)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each iteration: a fresh store, 10,000 sets, one flush.
void BM_StoreSetManyFlushOnce(benchmark::State& state) {
    TempFolder dir;
    if (dir.path().empty()) return state.SkipWithError("no temp folder");
    const auto keys = makeKeys();
    int round = 0;
    for (auto _ : state) {
        auto store = KeyValueStore::open(dir.path() + "/once-" + std::to_string(round++) + ".sqlite");
        for (int i = 0; i < kWrites; ++i) store->setIntegerForKey(keys[static_cast<size_t>(i)], i);
        store->flush();
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_StoreSetManyFlushOnce)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10,000 reads of saved values, served from memory.
void BM_StoreGet(benchmark::State& state) {
    TempFolder dir;
    if (dir.path().empty()) return state.SkipWithError("no temp folder");
    const auto keys = makeKeys();
    auto store = KeyValueStore::open(dir.path() + "/get.sqlite");
    for (int i = 0; i < kWrites; ++i) store->setIntegerForKey(keys[static_cast<size_t>(i)], i);
    store->flush();
    for (auto _ : state) {
        long sum = 0;
        for (const std::string& key : keys) sum += store->getIntegerForKey(key);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kWrites);
}
BENCHMARK(BM_StoreGet)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
