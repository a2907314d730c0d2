// saveSettings and loadSettings on a real file (every write replaced atomically and
// fsync'ed) and in memory (the engine alone).
#include "CrashGeneration.h"
#include "FakeFileSystem.h"
#include "PosixFileSystem.h"
#include "TempDir.h"

#include <benchmark/benchmark.h>

namespace kelvane::testing {
namespace {

// A window whose controls change every time: each save rewrites about twenty entries.
void saveChanged(benchmark::State& state, FileSystemPort& files, const std::string& dir) {
    SettingsParts window(files, dir);
    long generation = 0;
    for (auto _ : state) {
        applyGeneration(window, ++generation);
        if (!window.settings.saveSettings())
            state.SkipWithError("save failed");
    }
}

// "Save All Settings" with nothing changed: every write checked, none needed.
void saveUnchanged(benchmark::State& state, FileSystemPort& files, const std::string& dir) {
    SettingsParts window(files, dir);
    applyGeneration(window, 7);
    window.settings.saveSettings();
    for (auto _ : state) {
        if (!window.settings.saveSettings())
            state.SkipWithError("save failed");
    }
}

void load(benchmark::State& state, FileSystemPort& files, const std::string& dir) {
    SettingsParts writer(files, dir);
    applyGeneration(writer, 7);
    writer.settings.saveSettings();
    writer.settings.saveDefaultAction();
    SettingsParts window(files, dir);
    for (auto _ : state) {
        if (!window.settings.loadSettings())
            state.SkipWithError("load failed");
    }
}

template <void (*Run)(benchmark::State&, FileSystemPort&, const std::string&)>
void onDisk(benchmark::State& state) {
    TempDir dir;
    PosixFileSystem files;
    Run(state, files, dir.str());
}

template <void (*Run)(benchmark::State&, FileSystemPort&, const std::string&)>
void inMemory(benchmark::State& state) {
    FakeFileSystem files;
    Run(state, files, "/app");
}

BENCHMARK(onDisk<saveChanged>)->Name("save_settings/disk/changed")->Unit(benchmark::kMillisecond);
BENCHMARK(onDisk<saveUnchanged>)
    ->Name("save_settings/disk/unchanged")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(onDisk<load>)->Name("load_settings/disk")->Unit(benchmark::kMicrosecond);
BENCHMARK(inMemory<saveChanged>)
    ->Name("save_settings/memory/changed")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(inMemory<saveUnchanged>)
    ->Name("save_settings/memory/unchanged")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(inMemory<load>)->Name("load_settings/memory")->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvane::testing

BENCHMARK_MAIN();
