#include "store/FileBytes.h"
#include "store/TargetStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <iostream>
#include <new>
#include <random>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace norvane;
namespace fs = std::filesystem;

namespace {

enum class Kind { Add, Tick, Delete };

struct Operation {
    Kind kind;
    std::string name;
    std::string mac;
    bool checked = false;
};

void Apply(const TargetStore& store, const Operation& op) {
    switch (op.kind) {
    case Kind::Add: store.AddOrOverwrite(op.name, op.mac, "192.168.1.255"); break;
    case Kind::Tick: store.SetTick(op.name, op.checked); break;
    case Kind::Delete: store.Delete(op.name); break;
    }
}

// A fixed mix of the three writes that ends with every item deleted, so that it can run in a loop.
std::vector<Operation> Sequence() {
    const std::vector<std::string> names = {"PC1", "Server", "NAS", "Kancelária", "Laptop 2", "x"};
    std::mt19937 random(20260101);
    std::vector<Operation> ops;
    for (int i = 0; i < 150; ++i) {
        const std::string& name = names[random() % names.size()];
        switch (random() % 3) {
        case 0: ops.push_back({Kind::Add, name, "00-11-22-33-44-" + std::to_string(10 + i % 90)}); break;
        case 1: ops.push_back({Kind::Tick, name, {}, random() % 2 == 0}); break;
        default: ops.push_back({Kind::Delete, name, {}}); break;
        }
    }
    for (const std::string& name : names) {
        ops.push_back({Kind::Delete, name, {}});
    }
    return ops;
}

// What the child has reached, in memory that survives its death.
struct Progress {
    std::atomic<int> started{0};
    std::atomic<long> operation{0}; // the operation under way (or about to start)
};

[[noreturn]] void RunChild(const TargetStore& store, const std::vector<Operation>& ops, long from, Progress& progress) {
    try {
        progress.operation = from;
        progress.started = 1;
        for (long i = from;; ++i) {
            progress.operation = i;
            Apply(store, ops[static_cast<std::size_t>(i) % ops.size()]);
        }
    } catch (...) {
        _exit(2);
    }
}

TEST(StoreCrashSafetyTest, AKilledWriteLeavesTheStoreBeforeOrAfterTheOperation) {
    const std::vector<Operation> ops = Sequence();

    // The bytes after each operation, from the same writes done in full.
    test::TempDir referenceDir;
    const TargetStore reference(referenceDir / "items.vns");
    std::vector<std::string> states = {""};
    for (const Operation& op : ops) {
        Apply(reference, op);
        states.push_back(ReadDataFile(reference.File()));
    }
    ASSERT_EQ(states.back(), states.front());

    test::TempDir dir;
    const TargetStore store(dir / "items.vns");
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress;

    constexpr int kKills = 1000;
    std::mt19937 random(7);
    long next = 0;
    int before = 0;
    int after = 0;
    int unchanged = 0; // operations that leave the bytes as they were
    int temporariesLeft = 0;
    long operations = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        progress->started = 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RunChild(store, ops, next, *progress);
        }
        while (progress->started == 0) {
            std::this_thread::yield();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";

        const long interrupted = progress->operation;
        const std::size_t at = static_cast<std::size_t>(interrupted) % ops.size();
        const std::string bytes = ReadDataFile(store.File());
        ASSERT_TRUE(bytes == states[at] || bytes == states[at + 1])
            << "kill " << kill << " during operation " << at << " left:\n"
            << bytes;
        const long reached = bytes == states[at + 1] ? interrupted + 1 : interrupted;
        if (states[at] == states[at + 1]) {
            ++unchanged;
        } else if (reached > interrupted) {
            ++after;
        } else {
            ++before;
        }
        operations += reached - next;
        next = reached;
        // A temporary file of the killed write is all that may remain beside the store.
        for (const auto& entry : fs::directory_iterator(dir.Path())) {
            if (entry.path().filename() != "items.vns") {
                EXPECT_TRUE(entry.path().filename().string().starts_with("items.vns.tmp-")) << entry.path();
                fs::remove(entry.path());
                ++temporariesLeft;
            }
        }
    }
    munmap(shared, sizeof(Progress));
    EXPECT_GT(operations, kKills);
    std::cout << "[ figures  ] " << kKills << " kills, " << operations << " operations completed, " << before
              << " found the state before, " << after << " the state after the interrupted operation, " << unchanged
              << " an operation that changes no byte, " << temporariesLeft
              << " temporary files left by killed writes\n";
}

} // namespace
