// Drawing speed: whole plots into an image as the plot window draws them,
// and contour tracing of a spray block's deposition grid.
#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <vector>

#include "results/PlotCurves.h"
#include "results/PlotSettings.h"
#include "results/draw/ContourTracer.h"
#include "results/draw/GraphLayer.h"
#include "results/draw/PlotRenderer.h"
#include "QtBenchmarks.h"

namespace {

constexpr int kCurves = 5;
constexpr int kPoints = 2000;

// Five deposition-like curves of 2000 positive points each.
void FillCurves() {
    ClearAllCurves();
    std::vector<float> x(kPoints), y(kPoints);
    for (int c = 0; c < kCurves; ++c) {
        for (int k = 0; k < kPoints; ++k) {
            x[k] = 1.0f + k * 0.4f;
            y[k] = (0.9f - 0.1f * c) * std::exp(-x[k] / (40.0f + 30.0f * c)) + 1e-5f;
        }
        AddCurvePoints(c, kPoints, x.data(), y.data());
    }
}

void DrawWholePlot(benchmark::State& state, int16_t logAxes) {
    DefaultPlotSettings(CurrentPlotSettings);
    CurrentPlotSettings.Xlog = CurrentPlotSettings.Ylog = logAxes;
    for (int c = 0; c < kCurves; ++c) CurrentPlotSettings.DataTitle[c] = QStringLiteral("Series %1").arg(c + 1);
    FillCurves();
    QImage image(1000, 750, QImage::Format_RGB32);
    image.setDotsPerMeterX(3780);
    image.setDotsPerMeterY(3780);
    for (auto _ : state) {
        QPainter painter(&image);
        GraphSurface out(painter);
        const PlotPage page = PlotPageLayout(out, 15000, 11250);
        benchmark::DoNotOptimize(DrawPlot(out, page));
    }
    state.counters["points"] = kCurves * kPoints;
}

void DrawPlotLinear(benchmark::State& state) { DrawWholePlot(state, 0); }
void DrawPlotLogLog(benchmark::State& state) { DrawWholePlot(state, 1); }

// A 300 x 300 deposition grid over a block with a downwind tail and a
// ripple of the flight lines, traced at five levels.
void TraceFiveLevels(benchmark::State& state) {
    constexpr int n = 300;
    std::vector<float> X(n), Y(n), field(static_cast<size_t>(n) * n);
    for (int i = 0; i < n; ++i) X[i] = Y[i] = i * 2.0f;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const float x = X[i], y = Y[j];
            const float across = std::exp(-std::pow((y - 300.0f) / 180.0f, 4.0f));
            const float along = x < 200 ? 1.0f : std::exp(-(x - 200.0f) / 90.0f);
            field[static_cast<size_t>(i + j * n)] = across * along * (1.0f + 0.08f * std::sin(y / 6.0f));
        }
    const std::vector<float> levels = {0.05f, 0.1f, 0.25f, 0.5f, 0.9f};
    int points = 0;
    for (auto _ : state) {
        ClearAllCurves();
        TraceContours(levels, n, n, X, Y, field);
        points = 0;
        for (const PlotCurve& c : PlotCurves) points += c.NPts;
    }
    state.counters["points"] = points;
}

}  // namespace

BENCHMARK(DrawPlotLinear)->Unit(benchmark::kMillisecond);
BENCHMARK(DrawPlotLogLog)->Unit(benchmark::kMillisecond);
BENCHMARK(TraceFiveLevels)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return tqbench::runBenchmarks(argc, argv);
}
