// Notes as RTF: saving a long case note and loading it back, as sheets and analyses do; the
// diagnostic report of a long case written as PDF.
#include "records/report_renderer.h"
#include "records/report_sheet.h"
#include "records/rich_text_codec.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <benchmark/benchmark.h>

using namespace symptora;

namespace {

// A note of the given number of paragraphs: accents, a bold and coloured word, and every
// fourth paragraph a list item.
void fillNote(QTextDocument& document, int paragraphs) {
    document.setDefaultFont(QFont(QStringLiteral("Tahoma"), 10));
    QTextCursor cursor(&document);
    QTextCharFormat stressed;
    stressed.setFontWeight(QFont::Bold);
    stressed.setForeground(QColor(192, 0, 0));
    QTextList* list = nullptr;
    for (int i = 0; i < paragraphs; ++i) {
        if (i > 0) {
            cursor.insertBlock(QTextBlockFormat());
        }
        if (i % 4 == 3 && list == nullptr) {
            list = cursor.createList(QTextListFormat::ListDisc);
        } else if (i % 4 == 3) {
            list->add(cursor.block());
        }
        cursor.insertText(QStringLiteral("Fièvre à 39 °C depuis "), QTextCharFormat());
        cursor.insertText(QStringLiteral("trois jours"), stressed);
        cursor.insertText(QStringLiteral(", toux sèche, œdème ≥ 2 cm."), QTextCharFormat());
    }
}

void BM_SaveRichEdit(benchmark::State& state) {
    QTextDocument document;
    fillNote(document, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(Save_RichEdit(document));
    }
}
BENCHMARK(BM_SaveRichEdit)->Arg(10)->Arg(200)->Arg(2000);

void BM_OpenRichEdit(benchmark::State& state) {
    QTextDocument source;
    fillNote(source, static_cast<int>(state.range(0)));
    const QByteArray rtf = Save_RichEdit(source);
    QTextDocument document;
    for (auto _ : state) {
        Open_RichEdit(document, rtf);
    }
    state.SetBytesProcessed(state.iterations() * rtf.size());
}
BENCHMARK(BM_OpenRichEdit)->Arg(10)->Arg(200)->Arg(2000);

// The report of a case with 50 evoked diagnoses and a page of notes, drawn and made PDF with
// its document properties (the file itself is not written).
void BM_RenderReport(benchmark::State& state) {
    QTextDocument notes;
    fillNote(notes, 40);
    QTextDocument formula;
    formula.setPlainText(QStringLiteral("Fièvre and Toux sèche and Dyspnée and not Odynophagie"));
    ReportSheet sheet;
    sheet.versionText = QStringLiteral("3.5");
    sheet.sheetLabel = QStringLiteral("Durand   [05/03/2025  09:04:07]");
    sheet.sexCaption = QStringLiteral("Féminin");
    sheet.ageCaption = QStringLiteral("Entre 15 et 45 ans");
    sheet.notes = reportRichText(notes);
    sheet.signs = reportRichText(formula);
    sheet.exams = reportRichText(QTextDocument());
    sheet.analysisLine = reportAnalysisLine(QString());
    sheet.percentCaption = QStringLiteral("%");
    sheet.diagnosisCaption = QStringLiteral("50   Diagnostics évoqués");
    sheet.sortLine = QStringLiteral("(Tri par Prévalence)");
    sheet.retainedLine = reportRetainedLine(QString());
    for (int i = 0; i < 50; ++i) {
        sheet.rows.push_back(
            {QString::number(99 - i), QStringLiteral("Pathologie évoquée %1").arg(i)});
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(renderReport(sheet));
    }
}
BENCHMARK(BM_RenderReport)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
