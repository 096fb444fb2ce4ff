#include <QGuiApplication>

#include <cstdlib>

#include <benchmark/benchmark.h>

// The benchmarks draw off screen: the headless platform unless the caller chose one.
int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
