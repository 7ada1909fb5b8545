// Kills a writing child process mid-write: fork() makes that child, so this runs on POSIX systems.
#if !defined(_WIN32)
#include "common/DataFile.h"
#include "store/TargetStore.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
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

using Clock = std::chrono::steady_clock;
using Micros = std::chrono::microseconds;

// Kill delays spread evenly over about two operations at the writer's current pace, so that kills
// land in every phase of a write however fast or slow the disk and the processor are right now.
class KillDelays final {
public:
    explicit KillDelays(Micros perOperation) : m_perOperation(Bounded(perOperation)) {}

    [[nodiscard]] Micros Next() { return Micros(m_random() % (2 * m_perOperation.count() + 1)); }

    // The writer ran for `ran` before its kill and finished `operations` meanwhile.
    void Observe(Micros ran, long operations) {
        m_ran += ran;
        m_operations += operations;
        if (++m_observed % 20 == 0) {
            m_perOperation = Bounded(m_operations > 0 ? m_ran / m_operations : 2 * m_perOperation);
            m_ran = {};
            m_operations = 0;
        }
    }

    [[nodiscard]] Micros PerOperation() const { return m_perOperation; }

private:
    static Micros Bounded(Micros pace) { return std::clamp(pace, Micros(20), Micros(200'000)); }

    std::mt19937 m_random{7};
    Micros m_perOperation;
    Micros m_ran{};
    long m_operations = 0;
    int m_observed = 0;
};

// Waits until the child has started its writes; false when it ended first or never started.
// The child is left for the caller to reap.
bool WaitUntilStarted(pid_t child, const Progress& progress) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (progress.started == 0) {
        siginfo_t info{};
        const bool ended =
            waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
        if (ended || Clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(Micros(20));
    }
    return true;
}

// Removes what a killed write left beside the store; only its one temporary file may be there.
int RemoveTemporaries(const test::TempDir& dir) {
    int left = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        if (entry.path().filename() != "items.vns") {
            EXPECT_TRUE(entry.path().filename().string().starts_with("items.vns.tmp-")) << entry.path();
            fs::remove(entry.path());
            ++left;
        }
    }
    return left;
}

TEST(StoreCrashSafetyTest, AKilledWriteLeavesTheStoreBeforeOrAfterTheOperation) {
    const std::vector<Operation> ops = Sequence();

    // The bytes after each operation, from the same writes done in full; their pace seeds the kill delays.
    test::TempDir referenceDir;
    const TargetStore reference(referenceDir / "items.vns");
    std::vector<std::string> states = {""};
    std::vector<Micros> durations;
    for (const Operation& op : ops) {
        const auto begin = Clock::now();
        Apply(reference, op);
        durations.push_back(std::chrono::duration_cast<Micros>(Clock::now() - begin));
        states.push_back(ReadDataFile(reference.File(), DataFileKind::TargetStore));
    }
    // The median, as one slow flush of the disk says little about the others.
    std::nth_element(durations.begin(), durations.begin() + durations.size() / 2, durations.end());
    const Micros referencePace = durations[durations.size() / 2];
    ASSERT_EQ(states.back(), states.front());

    test::TempDir dir;
    const TargetStore store(dir / "items.vns");
    void* shared = mmap(nullptr, sizeof(Progress), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(shared, MAP_FAILED);
    auto* progress = new (shared) Progress;

    // At least kKills kills, and more until enough of them have caught a write that changes the
    // store both before and after its commit; kMaxKills bounds a machine where that stays rare.
    constexpr int kKills = 1000;
    constexpr int kMaxKills = 5000;
    constexpr int kEnough = 20;
    KillDelays delays(referencePace);
    const auto start = Clock::now();
    long next = 0;
    int kills = 0;
    int before = 0;
    int after = 0;
    int midWrite = 0;  // kills that found a byte-changing write between its temporary file and the rename
    int unchanged = 0; // kills during an operation that leaves the bytes as they were
    int temporariesLeft = 0;
    for (; kills < kMaxKills && (kills < kKills || midWrite < kEnough || after < kEnough); ++kills) {
        progress->started = 0;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            RunChild(store, ops, next, *progress);
        }
        const bool started = WaitUntilStarted(child, *progress);
        const auto ran = Clock::now();
        if (started) {
            std::this_thread::sleep_for(delays.Next());
        }
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        const auto killed = Clock::now();
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(started) << "the writer ended or hung before its first write";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer failed on its own";

        const long interrupted = progress->operation;
        const std::size_t at = static_cast<std::size_t>(interrupted) % ops.size();
        const std::string bytes = ReadDataFile(store.File(), DataFileKind::TargetStore);
        ASSERT_TRUE(bytes == states[at] || bytes == states[at + 1])
            << "kill " << kills << " during operation " << at << " left:\n"
            << bytes;
        const long reached = bytes == states[at + 1] ? interrupted + 1 : interrupted;
        const int left = RemoveTemporaries(dir);
        EXPECT_LE(left, 1) << "kill " << kills;
        temporariesLeft += left;
        if (states[at] == states[at + 1]) {
            ++unchanged;
        } else if (reached > interrupted) {
            ++after;
        } else {
            ++before;
            midWrite += left > 0 ? 1 : 0;
        }
        delays.Observe(std::chrono::duration_cast<Micros>(killed - ran), reached - next);
        next = reached;
    }
    munmap(shared, sizeof(Progress));
    const auto seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::cout << "[ figures  ] " << kills << " kills in " << seconds << " s, " << next << " operations completed ("
              << next / static_cast<long>(ops.size()) << " passes of " << ops.size() << "), " << before
              << " found the state before a byte-changing operation (" << midWrite << " of them mid-write), " << after
              << " the state after it, " << unchanged << " an operation that changes no byte, " << temporariesLeft
              << " temporary files left by killed writes; " << referencePace.count()
              << " us per operation in the reference pass (median), " << delays.PerOperation().count()
              << " us in the last kills\n";
    // Without kills inside writes and after their commit, the checks above would prove nothing.
    EXPECT_GE(midWrite, kEnough);
    EXPECT_GE(after, kEnough);
}

} // namespace
#endif
