#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <random>

#include "engine/prefs/sqlite_preference_store.h"
#include "support/temp_dir.h"

namespace hv {
namespace {
namespace fs = std::filesystem;

constexpr int kKills = 50;
const char* const kCounterKeys[] = {"counter_a", "counter_b", "counter_c", "counter_d"};

// Each generation of values is derived from the counter, so a mix of two saves is detectable.
std::string Payload(int counter) {
    return std::string(500 + (counter * 7919) % 30000, 'a' + counter % 26);
}

void WriteGeneration(PreferenceStore& store, int counter) {
    // Every third save starts from an empty store, so DeleteAll must be atomic with the writes too.
    if (counter % 3 == 0) store.DeleteAll();
    for (const char* key : kCounterKeys) store.SetInt(key, counter);
    store.SetFloat("counter_float", static_cast<float>(counter) * 0.5f);
    store.SetString("payload", Payload(counter));
    if (counter % 2 == 0) {
        store.SetInt("even_only", counter);
    } else {
        store.DeleteKey("even_only");
    }
}

// What the child tells the parent: a generation whose Save returned (handed to the writer thread), or
// one whose Flush returned (on disk).
struct Report {
    std::int32_t generation;
    std::int32_t flushed;
};

// Runs in the forked child until killed: saves generation after generation, telling the parent the
// number of each generation whose Save returned, and flushing every fourth so some are known to be
// on disk while the writer merges the others. Reopens now and then so opening and closing (with its
// checkpoint) are interrupted as well.
[[noreturn]] void SaveForever(const fs::path& dir, int reportFd, int start) {
    auto store = std::make_unique<SqlitePreferenceStore>(dir);
    for (int counter = start + 1;; ++counter) {
        WriteGeneration(*store, counter);
        const bool flush = counter % 4 == 0;
        if (!(flush ? store->Flush() : store->Save())) _exit(3);
        Report report{counter, flush ? 1 : 0};
        if (write(reportFd, &report, sizeof report) != sizeof report) _exit(4);
        if (counter % 17 == 0) store = std::make_unique<SqlitePreferenceStore>(dir);
    }
}

// Returns the generation the store holds, or a failure message when the store is mixed or broken.
std::optional<int> ConsistentGeneration(const SqlitePreferenceStore& store, std::string& problem) {
    if (store.Keys().empty()) return 0;
    int counter = store.GetInt(kCounterKeys[0], -1);
    for (const char* key : kCounterKeys) {
        if (store.GetInt(key, -1) != counter) problem += std::string(key) + " differs; ";
    }
    if (store.GetFloat("counter_float", -1.0f) != static_cast<float>(counter) * 0.5f)
        problem += "float differs; ";
    if (store.GetString("payload") != Payload(counter)) problem += "payload differs; ";
    if (store.HasKey("even_only") != (counter % 2 == 0)) problem += "even_only presence differs; ";
    if (counter % 2 == 0 && store.GetInt("even_only") != counter) problem += "even_only differs; ";
    if (!problem.empty()) return std::nullopt;
    return counter;
}

TEST(PrefsKill, StoreKilledMidSaveHoldsTheOldOrTheNewGeneration) {
    test::TempDir dir;
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 25000);
    int generation = 0;

    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE("kill " + std::to_string(kill));
        int fds[2];
        ASSERT_EQ(pipe2(fds, O_CLOEXEC), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            SaveForever(dir.path(), fds[1], generation);
        }
        close(fds[1]);
        // Kill only once the child is in its save loop; the random delay picks the moment within it.
        Report report{};
        ASSERT_EQ(read(fds[0], &report, sizeof report), static_cast<ssize_t>(sizeof report))
            << "the child died before its first save";
        int lastSaved = report.generation;
        // A store reopened after the kill holds at least what was on disk when the child started.
        int lastFlushed = generation;
        usleep(static_cast<useconds_t>(delayUs(rng)));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child stopped by itself with status " << WEXITSTATUS(status);
        do {
            lastSaved = report.generation;
            if (report.flushed) lastFlushed = report.generation;
        } while (read(fds[0], &report, sizeof report) == sizeof report);
        close(fds[0]);

        SqlitePreferenceStore store(dir.path());
        ASSERT_TRUE(store.IsPersistent());
        std::string problem;
        auto found = ConsistentGeneration(store, problem);
        ASSERT_TRUE(found) << problem;
        // A Flush that returned is on disk; Saves after it may or may not have landed (whole, in
        // order), up to the one in flight when the child died.
        ASSERT_GE(*found, lastFlushed);
        ASSERT_LE(*found, lastSaved + 1);
        generation = *found;

        for (const auto& entry : fs::directory_iterator(dir.path())) {
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << "a killed writer left a file the store took for damaged";
        }
    }
    std::printf("killed %d times, reached generation %d\n", kKills, generation);
}

}  // namespace
}  // namespace hv
