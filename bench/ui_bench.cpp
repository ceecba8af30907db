// The sortable list view's built-in sort: insertion order alone, and the whole header click.
#include "ui/advanced_list_view.h"
#include "ui/list_sort.h"

#include <QApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace symptora;

namespace {

QStringList diagnosisNames(int count) {
    QRandomGenerator random(7);
    QStringList names;
    for (int i = 0; i < count; ++i) {
        names.append(QStringLiteral("Pathologie %1").arg(random.bounded(count)));
    }
    return names;
}

void BM_InsertionSortOrder(benchmark::State& state) {
    const QStringList keys = diagnosisNames(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(insertionSortOrder(keys, true));
    }
}
BENCHMARK(BM_InsertionSortOrder)->Arg(100)->Arg(500)->Arg(2000);

// A header click on the evoked diagnoses: keys read, rows reordered, marks redrawn.
void BM_HeaderClickSort(benchmark::State& state) {
    TAdvancedListView view;
    view.setColumnCount(2);
    const QStringList names = diagnosisNames(static_cast<int>(state.range(0)));
    for (const QString& name : names) {
        new QTreeWidgetItem(&view, {QStringLiteral("50"), name});
    }
    for (auto _ : state) {
        view.sortOnColumn(1);
    }
}
BENCHMARK(BM_HeaderClickSort)->Arg(100)->Arg(500)->Arg(2000);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
