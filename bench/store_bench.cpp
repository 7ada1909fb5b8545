// Every store operation on a store of 10,000 items, each one opening, parsing and (for changes)
// atomically rewriting the file as the program does. Run: build/store_bench
// The folder defaults to the system's temporary folder; NORVANE_BENCH_DIR picks another disk.
#include "store/SettingsFile.h"
#include "store/TargetStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace norvane;

namespace {

constexpr int kItems = 10000;

// The escapes are single bytes outside ASCII, so the names are not valid UTF-8. The number is not
// padded: names run from 9 bytes for item 0 to 12 for item 9999.
[[nodiscard]] std::string ItemName(int i) {
    return "Po\xE8\xEDta\xE8 " + std::to_string(i);
}

// Owns a temporary folder with a Data folder inside, from construction to destruction. It cannot
// be copied, because two owners would remove the same folder.
class StoreFolder final {
public:
    StoreFolder() {
        const char* chosen = std::getenv("NORVANE_BENCH_DIR");
        std::string pattern =
            ((chosen != nullptr ? std::filesystem::path(chosen) : std::filesystem::temp_directory_path()) /
             "norvane-bench-XXXXXX")
                .string();
        // mkdtemp replaces the six X characters inside the string itself, so the real path is read
        // back from pattern afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            std::abort();
        }
        m_path = pattern;
        std::filesystem::create_directory(m_path / "Data");
    }
    ~StoreFolder() {
        // The overload with an error code does not throw on a failed removal, which in a
        // destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    StoreFolder(const StoreFolder&) = delete;
    StoreFolder& operator=(const StoreFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A fresh store of kItems items for each benchmark.
class StoreFixture : public benchmark::Fixture {
public:
    // Writes the file in one go instead of adding items through the store, which would rewrite it
    // 10,000 times. Odd items start ticked: item 1 gets checked=1, item 2 checked=0. Binary mode
    // keeps the \r\n line ends as they are.
    void SetUp(const benchmark::State&) override {
        m_folder = std::make_unique<StoreFolder>();
        m_store = std::make_unique<TargetStore>(TargetStorePath(m_folder->Path()));
        std::string text;
        for (int i = 0; i < kItems; ++i) {
            text += "[" + ItemName(i) + "]\r\nchecked=" + std::to_string(i % 2) +
                    "\r\nmac=00-11-22-33-44-55\r\nbroadcast=192.168.1.255\r\n\r\n";
        }
        FILE* file = std::fopen(m_store->File().c_str(), "wb");
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
    // The store goes before the folder that holds its file.
    void TearDown(const benchmark::State&) override {
        m_store.reset();
        m_folder.reset();
    }

protected:
    std::unique_ptr<StoreFolder> m_folder;
    std::unique_ptr<TargetStore> m_store;
};

// DoNotOptimize keeps the compiler from dropping a result that nothing else uses.
BENCHMARK_DEFINE_F(StoreFixture, LoadAll)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(m_store->LoadAll());
    }
}

// Looks up item 0, whose section SetUp writes first in the file.
BENCHMARK_DEFINE_F(StoreFixture, ReadOneLast)(benchmark::State& state) {
    const std::string name = ItemName(0);
    for (auto _ : state) {
        benchmark::DoNotOptimize(m_store->ReadOne(name));
    }
}

// Changes item 5000, in the middle of the file. From the second pass on, the item already has the
// values being written.
BENCHMARK_DEFINE_F(StoreFixture, OverwriteExisting)(benchmark::State& state) {
    const std::string name = ItemName(kItems / 2);
    for (auto _ : state) {
        m_store->AddOrOverwrite(name, "AA-BB-CC-DD-EE-FF", "10.0.0.255");
    }
}

// Each pass must start without the new item, or the second one would measure an overwrite. The
// Delete that ensures this runs with the timer paused.
BENCHMARK_DEFINE_F(StoreFixture, AddNew)(benchmark::State& state) {
    for (auto _ : state) {
        m_store->AddOrOverwrite("Nov\xFD", "AA-BB-CC-DD-EE-FF", "10.0.0.255");
        state.PauseTiming();
        m_store->Delete("Nov\xFD");
        state.ResumeTiming();
    }
}

// Item 9999 is odd and so starts ticked; the first pass clears it and the next sets it again.
// Alternating makes each call a real change.
BENCHMARK_DEFINE_F(StoreFixture, SetTick)(benchmark::State& state) {
    const std::string name = ItemName(kItems - 1);
    bool checked = false;
    for (auto _ : state) {
        m_store->SetTick(name, checked);
        checked = !checked;
    }
}

// Item 5000 is put back outside the timing, so each timed call finds it among 10,000 items.
BENCHMARK_DEFINE_F(StoreFixture, Delete)(benchmark::State& state) {
    const std::string name = ItemName(kItems / 2);
    for (auto _ : state) {
        m_store->Delete(name);
        state.PauseTiming();
        m_store->AddOrOverwrite(name, "00-11-22-33-44-55", "192.168.1.255");
        state.ResumeTiming();
    }
}

// The wake command's view: one reading, then a look-up for every item.
BENCHMARK_DEFINE_F(StoreFixture, SnapshotReadEveryName)(benchmark::State& state) {
    // The names are built before the loop, so making the strings is not timed.
    std::vector<std::string> names;
    for (int i = 0; i < kItems; ++i) {
        names.push_back(ItemName(i));
    }
    for (auto _ : state) {
        // Built inside the loop, so each pass pays for one reading of the file as well as 10,000
        // look-ups.
        const TargetStoreSnapshot snapshot(m_store->File());
        for (const std::string& name : names) {
            benchmark::DoNotOptimize(snapshot.ReadOne(name));
        }
    }
}

// A new snapshot for each pass, so the time covers reading the file as well as listing its items.
BENCHMARK_DEFINE_F(StoreFixture, SnapshotItems)(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(TargetStoreSnapshot(m_store->File()).Items());
    }
}

// Uses a folder of its own, without the 10,000 items. Placement and options are written before the
// loop so the reads have a filled file; the window state and geometry are read only if
// ReadRememberPosSize says so.
void SettingsReadAll(benchmark::State& state) {
    const StoreFolder folder;
    const SettingsFile settings(SettingsFilePath(folder.Path()));
    settings.WriteWindowPlacement({10, 20, 496, 486, kStateNormal});
    settings.WriteOptions(true, true);
    for (auto _ : state) {
        if (settings.ReadRememberPosSize()) {
            benchmark::DoNotOptimize(settings.ReadWindowState());
            benchmark::DoNotOptimize(settings.ReadWindowGeometry({}));
        }
        benchmark::DoNotOptimize(settings.ReadCheckUpdOnRun());
    }
}

// The top position grows with each pass, 1, 2, 3 and so on, so no write repeats the placement
// before it.
void SettingsWritePlacement(benchmark::State& state) {
    const StoreFolder folder;
    const SettingsFile settings(SettingsFilePath(folder.Path()));
    settings.WriteOptions(true, true);
    int top = 0;
    for (auto _ : state) {
        settings.WriteWindowPlacement({++top, 20, 496, 486, kStateNormal});
    }
}

// Nine repetitions of at least 0.2 seconds each, with only their aggregates, such as mean and
// median, reported.
void Configure(benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kMillisecond)->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.2);
}

BENCHMARK_REGISTER_F(StoreFixture, LoadAll)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, ReadOneLast)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, OverwriteExisting)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, AddNew)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, SetTick)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, Delete)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, SnapshotReadEveryName)->Apply(Configure);
BENCHMARK_REGISTER_F(StoreFixture, SnapshotItems)->Apply(Configure);
BENCHMARK(SettingsReadAll)->Apply(Configure);
BENCHMARK(SettingsWritePlacement)->Apply(Configure);

} // namespace

BENCHMARK_MAIN();
