// Reading a skin file (container, package, look) and making it current on a real main window
// with every page, offscreen: what "Select" and the start-up's saved skin cost.
//   skin_bench [benchmark options]
#include "FormParts.h"
#include "MainWindow.h"
#include "SchedulerRig.h"
#include "SkinEngine.h"
#include "SkinLook.h"
#include "SkinPackage.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

namespace kelvane::testing {
namespace {

QString shippedSkin(const char* name) {
    return QStringLiteral(KELVANE_SKIN_DIR "/") + QLatin1String(name) + QStringLiteral(".bskn");
}

std::string fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

void readSkin(benchmark::State& state, const char* name) {
    const std::string file = fileBytes(shippedSkin(name));
    for (auto _ : state) {
        const SkinFileContents contents = readSkinFile(file, SkinLook{});
        if (contents.status != SkinFileStatus::Ok)
            state.SkipWithError("not a skin");
        benchmark::DoNotOptimize(contents.look.frame.captionTop);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * file.size()));
}

// The worst a small file can ask for: a description of nearly the whole inflate limit, line
// after line of a key the reader has to look up (a 75 KB file).
void readHostileSkin(benchmark::State& state) {
    std::string description = "[Frame]\n";
    while (description.size() < SkinContainer::kMaxInflatedSize - 64)
        description += "CaptionTopX=#123456\n";
    SkinPackage package;
    package.add("skin.ini", description);
    const std::string file = SkinContainer::pack(package.serialise());
    state.counters["file_bytes"] = static_cast<double>(file.size());
    for (auto _ : state) {
        if (readSkinFile(file, SkinLook{}).status != SkinFileStatus::Ok)
            state.SkipWithError("not a skin");
    }
}

// From the built-in skin to `name` and back, each a load from the file and an apply.
void switchSkins(benchmark::State& state, const char* name) {
    SchedulerRig rig;
    FormParts parts;
    MainWindow form{parts.with(rig.scheduler)};
    QWidget alert;
    SkinEngine skins;
    skins.attachWindow(&form, SkinnedWindow::Main);
    skins.attachWindow(&alert, SkinnedWindow::Alert);
    form.show();
    QApplication::processEvents();
    const QString there = shippedSkin(name);
    const QString back = shippedSkin("Derode");
    for (auto _ : state) {
        if (skins.load(there).status != SkinFileStatus::Ok ||
            skins.load(back).status != SkinFileStatus::Ok)
            state.SkipWithError("cannot load");
        // The repaint the user waits for.
        form.repaint();
    }
}

BENCHMARK_CAPTURE(readSkin, Derode, "Derode")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readSkin, Midnight, "Midnight")->Unit(benchmark::kMicrosecond);
BENCHMARK(readHostileSkin)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchSkins, Midnight, "Midnight")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(switchSkins, Sandstone, "Sandstone")->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kelvane::testing

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
