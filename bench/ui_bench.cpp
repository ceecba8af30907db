// The sortable list view's built-in sort: insertion order alone, and the whole header click.
// Files of odd shape met at start-up and on opening a pathology: the look file, the notes.
#include "records/pathology_notes.h"
#include "records/rich_text_codec.h"
#include "ui/advanced_list_view.h"
#include "ui/appearance_file.h"
#include "ui/appearance_styles.h"
#include "ui/list_sort.h"

#include <QApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextEdit>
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

void writeFile(const QString& path, const QByteArray& head, qint64 repeated, char filler,
               const QByteArray& tail) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(head);
    const QByteArray block(1 << 20, filler);
    for (qint64 left = repeated; left > 0; left -= block.size()) {
        file.write(block.constData(), std::min<qint64>(left, block.size()));
    }
    file.write(tail);
}

// A look file of one unbroken line of N megabytes: read and named in the error box's text.
void BM_AppearanceOfOneLongLine(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Apparence.app"));
    writeFile(path, {}, state.range(0) << 20, 'a', {});
    for (auto _ : state) {
        AppearanceFile appearance(path);
        appearance.loadOrCreate();
        benchmark::DoNotOptimize(styleNotFoundMessage(appearance.lookName()));
    }
}
BENCHMARK(BM_AppearanceOfOneLongLine)
    ->ArgName("MB")
    ->Arg(1)
    ->Arg(10)
    ->Arg(200)
    ->Unit(benchmark::kMillisecond);

// Notes of pathological shape shown in the notes editor, up to the first paint: read aside
// and handed over whole (as the program does, attached = 0), or read into the document the
// editor shows (attached = 1, for comparison). Shapes: 0, one unbroken word of N KB;
// 1, N thousand empty paragraphs ("\par" each; past 200 thousand the notes are refused once
// read).
void BM_ShowOddNotes(benchmark::State& state) {
    const bool paragraphs = state.range(0) == 1;
    const qint64 size = state.range(1);
    const bool attached = state.range(2) == 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Grippe.rtf"));
    if (paragraphs) {
        QByteArray body;
        body.reserve(size * 1000 * 4);
        for (qint64 i = 0; i < size * 1000; ++i) {
            body += "\\par";
        }
        writeFile(path, "{\\rtf1 " + body, 0, 'a', "}");
    } else {
        writeFile(path, "{\\rtf1 ", size * 1024, 'a', "}");
    }
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    const QByteArray rtf = file.readAll();
    for (auto _ : state) {
        QTextEdit editor;
        editor.resize(600, 400);
        editor.show();
        if (attached) {
            Open_RichEdit(*editor.document(), rtf);
        } else {
            auto notes = std::make_unique<QTextDocument>();
            loadPathologyNotes(path, *notes);
            editor.setDocument(notes.get());
            notes.release()->setParent(&editor);
        }
        editor.repaint();
        QCoreApplication::processEvents();
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_ShowOddNotes)
    ->ArgNames({"paragraphs", "size", "attached"})
    ->Args({0, 200, 0})
    ->Args({0, 1000, 0})
    ->Args({0, 5000, 0})
    ->Args({1, 200, 0})
    ->Args({1, 1000, 0})
    ->Args({0, 200, 1})
    ->Args({1, 100, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
