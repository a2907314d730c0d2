#include "CrashGeneration.h"
#include "FakeFileSystem.h"
#include "TempDir.h"

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace kelvane::testing {
namespace {

// Every state the file passes through while a writer saves, replayed in memory.
class History final : public FileSystemPort {
public:
    explicit History(const std::optional<std::string>& start) {
        if (start)
            m_memory.files[settingsPath("")] = *start;
    }
    bool exists(const std::string& path) override { return m_memory.exists(path); }
    ReadResult readFile(const std::string& path, std::size_t maxBytes) override {
        return m_memory.readFile(path, maxBytes);
    }
    std::string checkReplace(const std::string& path) override {
        return m_memory.checkReplace(path);
    }
    std::string replaceFile(const std::string& path, const std::string& contents) override {
        states.push_back(contents);
        return m_memory.replaceFile(path, contents);
    }

    std::vector<std::string> states;

private:
    FakeFileSystem m_memory;
};

// Where a kill left the file, in the writer's run that started at generation `first`.
struct Landing {
    bool found = false;
    long savesDone = 0; // complete saves in the state found
    bool midSave = false;
};

// Replays the run from generation `first` over the file `start` and looks for `seen`
// among its states, from the `writes`-th replacement on.
Landing findInRun(const std::optional<std::string>& start, long first, long writes,
                  const std::string& seen) {
    History history(start);
    SettingsParts window(history, "");
    // The writer goes on between the last byte read and the kill landing.
    for (long n = 1; history.states.size() < static_cast<std::size_t>(writes) + 100000; ++n) {
        const std::size_t before = history.states.size();
        applyGeneration(window, first + n - 1);
        window.settings.saveSettings();
        const std::size_t after = history.states.size();
        const std::size_t earliest = writes > 0 ? static_cast<std::size_t>(writes - 1) : 0;
        for (std::size_t i = std::max(before, earliest); i < after; ++i) {
            if (history.states[i] == seen) {
                const bool midSave = i + 1 != after;
                return {true, midSave ? n - 1 : n, midSave};
            }
        }
    }
    return {};
}

TEST(CrashSafety, AWriterKilledInTheMiddleOfItsSavesLeavesAWholeFileEveryTime) {
    TempDir dir;
    const std::string path = dir.file("settings.ini");
    std::mt19937 random(4242);
    std::optional<std::string> state;
    long generation = 0;
    long totalSaves = 0;
    int killsMidSave = 0;
    constexpr int kKills = 150;
    for (int kill = 0; kill < kKills; ++kill) {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, out[0]);
        const std::string first = std::to_string(generation);
        std::string program = KELVANE_CRASH_WRITER;
        std::string where = dir.str();
        std::string firstArg = first;
        char* argv[] = {program.data(), where.data(), firstArg.data(), nullptr};
        pid_t child = 0;
        ASSERT_EQ(posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);

        // Let it replace the file a random number of times, then kill it wherever it is:
        // mostly inside the next replacement, at any point of a save.
        const long wanted = 1 + static_cast<long>(random() % 400);
        long writes = 0;
        char byte = 0;
        while (writes < wanted && ::read(out[0], &byte, 1) == 1)
            writes += byte == 'w' ? 1 : 0;
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ::close(out[0]);
        ASSERT_EQ(writes, wanted) << "the writer stopped on its own";

        const std::string seen = readBytes(path);
        const Landing landing = findInRun(state, generation, writes, seen);
        ASSERT_TRUE(landing.found) << "kill " << kill << " left a file no write ever made:\n"
                                   << seen;
        state = seen;
        // A fresh generation for the next run keeps the states of each run unique.
        generation += landing.savesDone + 1;
        totalSaves += landing.savesDone;
        killsMidSave += landing.midSave ? 1 : 0;
    }
    EXPECT_GE(totalSaves, 1000);
    // Most kills land between two writes of one saveSettings, as they should.
    EXPECT_GT(killsMidSave, kKills / 2);
    RecordProperty("saves", static_cast<int>(totalSaves));
    RecordProperty("kills_mid_save", killsMidSave);
}

} // namespace
} // namespace kelvane::testing
