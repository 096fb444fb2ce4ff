// Reading and writing pl.plw at the largest playlist (32767 entries), as files and through
// the two list boxes of the skin window.
#include <benchmark/benchmark.h>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "platform/fakes/fake_reports.h"
#include "platform/toolkit/listbox.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"

namespace {

std::vector<playlist::Entry> fullPlaylist() {
    std::vector<playlist::Entry> v;
    v.reserve(playlist::kMaxEntries);
    for (int i = 0; i < playlist::kMaxEntries; ++i) {
        const QString path =
            QStringLiteral("/home/user/Фильмы/мультфильмы/%1/movie_%2.swf").arg(i % 100).arg(i);
        v.push_back({path, playlist::displayName(i, path)});
    }
    return v;
}

struct Fixture {
    QTemporaryDir dir;
    QString plw = dir.filePath(QStringLiteral("pl.plw"));
    std::vector<playlist::Entry> entries = fullPlaylist();
    platform::FakeReports reports;
    Fixture() { playlist::write(plw, entries); }
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_WritePlw(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) benchmark::DoNotOptimize(playlist::write(f.plw, f.entries));
    state.SetItemsProcessed(state.iterations() * playlist::kMaxEntries);
}

void BM_ReadPlw(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        playlist::ReadResult r = playlist::read(f.plw);
        benchmark::DoNotOptimize(r.entries.data());
    }
    state.SetItemsProcessed(state.iterations() * playlist::kMaxEntries);
}

// svskd's work: the rows of both lists into a file.
void BM_SaveFromLists(benchmark::State& state) {
    Fixture& f = fixture();
    tk::ListBox paths(nullptr, QStringLiteral("List"), 0),
        names(nullptr, QStringLiteral("List"), 1);
    playlist::appendStored(paths, names, f.entries, f.plw, f.reports);
    for (auto _ : state)
        benchmark::DoNotOptimize(playlist::write(f.plw, playlist::entriesOf(paths, names)));
    state.SetItemsProcessed(state.iterations() * playlist::kMaxEntries);
}

// loskd's work: the file into both lists.
void BM_LoadIntoLists(benchmark::State& state) {
    Fixture& f = fixture();
    tk::ListBox paths(nullptr, QStringLiteral("List"), 0),
        names(nullptr, QStringLiteral("List"), 1);
    for (auto _ : state) {
        paths.Clear();
        names.Clear();
        benchmark::DoNotOptimize(playlist::loadPlaylistFile(f.plw, paths, names, f.reports));
    }
    state.SetItemsProcessed(state.iterations() * playlist::kMaxEntries);
}

BENCHMARK(BM_WritePlw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFromLists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadIntoLists)->Unit(benchmark::kMillisecond);

}  // namespace
