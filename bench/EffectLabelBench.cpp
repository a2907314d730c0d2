// One paint of the countdown's effect label (Verdana 32 px bold, "<< Timer stopped >>",
// the size it has on the main page) on the raster engine, for each effect and for depths
// up to the largest a settings file can hold.
#include "ColorNames.h"
#include "EffectLabel.h"

#include <QApplication>
#include <QImage>
#include <benchmark/benchmark.h>

namespace kelvane {
namespace {

void paint(benchmark::State& state, EffectType effect, int depth) {
    EffectLabel label(QStringLiteral("<< Timer stopped >>"));
    QFont font(QStringLiteral("Verdana"));
    font.setPixelSize(32);
    font.setBold(true);
    label.setFont(font);
    label.resize(464, 90);
    label.setEffect(effect);
    label.setNearColor(rgbColor(255, 255, 0));
    label.setFarColor(rgbColor(128, 0, 0));
    label.setDepth(depth);
    QImage image(label.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        label.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void none(benchmark::State& state) {
    paint(state, EffectType::None, 2);
}
void shadow(benchmark::State& state) {
    paint(state, EffectType::Shadow, 2);
}
void extrude(benchmark::State& state) {
    paint(state, EffectType::Extrude, static_cast<int>(state.range(0)));
}

BENCHMARK(none)->Name("paint/none")->Unit(benchmark::kMicrosecond);
BENCHMARK(shadow)->Name("paint/shadow")->Unit(benchmark::kMicrosecond);
BENCHMARK(extrude)
    ->Name("paint/extrude")
    ->Arg(2)
    ->Arg(7)
    ->Arg(100)
    ->Arg(100000)
    ->Arg(2147483647)
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace kelvane

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
