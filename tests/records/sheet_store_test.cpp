/*
 * Saves, reads and removes sheets and their parallel analyses in a temporary knowledge base, then
 * compares what the stores return with what raw selects find in the tables. Sheets lie in Fiche
 * and analyses in diagnostics_parallele, both tied to a sheet by its label. An analysis starts out
 * provisional, with Save at 0, and gets 1 when its sheet is saved with analyses or markSaved is
 * called. Several tests therefore depend on whether add comes before or after that step.
 */
#include "core/db_error.h"
#include "core/kb_query.h"
#include "records/analysis_store.h"
#include "records/sheet_store.h"
#include "testlib/temp_kb.h"

#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// The label is the key of a sheet, so its spacing counts: three spaces before the bracket and two
// between date and time.
const QString kLabel = u"Dupont   [05/03/2025  09:04:07]"_s;
const QString kOther = u"Martin   [05/03/2025  10:00:00]"_s;

// The sign given lands at index 1 of signs, after the opening parenthesis, which is why tests look
// at signs.value(1). Exams, patient and notes are the same for all calls.
WorkingState caseOf(const QString& sign, const QString& diagnosis) {
    WorkingState state;
    state.patient = {u"h"_s, u"2"_s};
    state.signs = {u"("_s, sign, u"or"_s, u"Toux"_s, u")"_s};
    state.exams = {u"NFS : Hyperleucocytose"_s};
    state.diagnosis = diagnosis;
    state.notes = QByteArrayLiteral("{\\rtf1\\ansi caf\\'e9 \\u8364?}");
    return state;
}

// GoogleTest builds a new fixture for each test, so no rows carry over. kb must stay the first
// member: the others are built from its connection, and members are destroyed in reverse order, so
// it outlives them.
class SheetStoreTest : public ::testing::Test {
protected:
    test::TempKb kb;
    KbQuery query{kb.connection()};
    SheetStore sheets{kb.connection()};
    AnalysisStore analyses{kb.connection()};

    // One text per row of a statement, its columns joined by "|".
    QStringList rows(const QString& sql) {
        // A query of its own on the shared connection leaves the fixture's query alone. A
        // statement without rows gives an empty list.
        KbQuery q(kb.connection());
        q.setSql(sql);
        q.open();
        QStringList out;
        for (q.first(); !q.eof(); q.next()) {
            QStringList columns;
            for (const QString& column : q.columnNames()) {
                columns.append(q.fieldText(column));
            }
            out.append(columns.join(u'|'));
        }
        return out;
    }

    void save(const QString& label, bool newSheet, const WorkingState& state,
              const QString& currentAnalysis = {}, bool inAnalyses = false) {
        // The braces fill SheetSaving by position, so this order must follow the order of its
        // fields.
        sheets.save({label, newSheet, currentAnalysis, inAnalyses, state});
    }
};

// The sheet saved second must come first in labels(), and reading the first one must not pick up
// anything from the second.
TEST_F(SheetStoreTest, savedSheetsAreListedNewestFirstAndReadBackWhole) {
    save(kLabel, true, caseOf(u"Fièvre"_s, u"Grippe"_s));
    save(kOther, true, caseOf(u"Céphalée"_s, u"Migraine"_s));

    EXPECT_EQ(sheets.labels(), (QStringList{kOther, kLabel}));
    const auto sheet = sheets.read(kLabel);
    ASSERT_TRUE(sheet);
    const WorkingState expected = caseOf(u"Fièvre"_s, u"Grippe"_s);
    EXPECT_FALSE(sheet->inAnalyses);
    EXPECT_EQ(sheet->state.patient.sex, u"h"_s);
    EXPECT_EQ(sheet->state.patient.band, u"2"_s);
    EXPECT_EQ(sheet->state.signs, expected.signs);
    EXPECT_EQ(sheet->state.exams, expected.exams);
    EXPECT_EQ(sheet->state.diagnosis, u"Grippe"_s);
    EXPECT_EQ(sheet->state.notes, expected.notes);
    // In the SC column a line end follows each element, the last one included: five elements, five
    // "\r\n".
    EXPECT_EQ(rows(u"select SC from Fiche where ID = 'Dupont   [05/03/2025  09:04:07]'"_s),
              QStringList{u"(\r\nFièvre\r\nor\r\nToux\r\n)\r\n"_s});
    EXPECT_FALSE(sheets.read(u"Inconnu   [01/01/2025  00:00:00]"_s));
}

// The notes hold the 255 byte values from 1 to 255, with 0 left out. Many of them are not valid
// UTF-8 in this sequence, so a detour through decoded text would change them.
TEST_F(SheetStoreTest, notesKeepEveryByteOfTheirRichText) {
    WorkingState state = caseOf(u"Fièvre"_s, QString());
    state.notes.clear();
    for (int byte = 1; byte < 256; ++byte) {
        state.notes.append(static_cast<char>(byte));
    }
    save(kLabel, true, state);
    EXPECT_EQ(sheets.read(kLabel)->state.notes, state.notes);
}

// With newSheet false, the row found by its label is updated. Comparing N before and after shows
// that no row was added or replaced under another number, and the last check that the other sheet
// kept its own signs.
TEST_F(SheetStoreTest, savingAReopenedSheetRewritesItsOwnRow) {
    save(kLabel, true, caseOf(u"Fièvre"_s, u"Grippe"_s));
    save(kOther, true, caseOf(u"Toux"_s, QString()));
    const QStringList numbers = rows(u"select N from Fiche order by N"_s);

    save(kLabel, false, caseOf(u"Frissons"_s, u"Paludisme"_s));

    EXPECT_EQ(rows(u"select N from Fiche order by N"_s), numbers);
    EXPECT_EQ(sheets.read(kLabel)->state.diagnosis, u"Paludisme"_s);
    EXPECT_EQ(sheets.read(kOther)->state.signs.value(1), u"Toux"_s);
}

// Nothing was saved under this label before, so there is no row to update and the save has to
// insert one instead of losing the content.
TEST_F(SheetStoreTest, aReopenedSheetWhoseRowIsGoneIsWrittenAgain) {
    save(kLabel, false, caseOf(u"Fièvre"_s, u"Grippe"_s));
    EXPECT_EQ(sheets.labels(), QStringList{kLabel});
}

// Two sheets own an analysis with the same name, so the save has to match on label and name
// together. Only the current analysis, [Toux] of kLabel, receives the diagnosis, while both
// analyses of kLabel become saved and the one of kOther stays at 0.
TEST_F(SheetStoreTest, aSheetWithAnalysesKeepsItsContentThereOnly) {
    analyses.add(kLabel, u"Analyse Parallèle [Fièvre]"_s, caseOf(u"Fièvre"_s, QString()));
    analyses.add(kLabel, u"Analyse Parallèle [Toux]"_s, caseOf(u"Toux"_s, QString()));
    analyses.add(kOther, u"Analyse Parallèle [Toux]"_s, caseOf(u"Toux"_s, QString()));

    save(kLabel, true, caseOf(u"Toux"_s, u"Bronchite"_s), u"Analyse Parallèle [Toux]"_s, true);

    // Seven columns give six separators: S to Notes are empty, and the final 1 is AP, which read()
    // reports as inAnalyses.
    EXPECT_EQ(rows(u"select S, A, SC, EC, D, Notes, AP from Fiche"_s), QStringList{u"||||||1"_s});
    EXPECT_TRUE(sheets.read(kLabel)->inAnalyses);
    EXPECT_EQ(rows(u"select ID, Analyse, D, Save from diagnostics_parallele order by rowid"_s),
              (QStringList{kLabel + u"|Analyse Parallèle [Fièvre]||1"_s,
                           kLabel + u"|Analyse Parallèle [Toux]|Bronchite|1"_s,
                           kOther + u"|Analyse Parallèle [Toux]||0"_s}));
}

// A save that fails half-way (a full disk, a crash) must not leave half a sheet behind.
TEST_F(SheetStoreTest, aSaveThatFailsLeavesEveryRowAsItWas) {
    save(kLabel, true, caseOf(u"Fièvre"_s, u"Grippe"_s));
    analyses.add(kLabel, u"Analyse Parallèle [Fièvre]"_s, caseOf(u"Fièvre"_s, QString()));
    // Taken after the setup and over all columns, so a changed Save flag or diagnosis would show
    // as well as a missing row.
    const QStringList sheetBefore = rows(u"select * from Fiche"_s);
    const QStringList analysesBefore = rows(u"select * from diagnostics_parallele"_s);

    // The UPDATE round saves the existing sheet again, the INSERT round saves a new one, so both
    // ways of writing to Fiche are interrupted.
    for (const QString& failing : {u"UPDATE"_s, u"INSERT"_s}) {
        SCOPED_TRACE(failing.toStdString());
        // In SQLite, RAISE(ABORT) undoes only the statement that fired the trigger. Whatever the
        // same save wrote earlier, for example to the analyses, disappears only if the save rolls
        // back its whole transaction.
        execStatement(kb.connection(), u"CREATE TRIGGER crash BEFORE "_s + failing +
                                           u" ON Fiche BEGIN SELECT RAISE(ABORT, 'crash'); END"_s);
        const bool newSheet = failing == u"INSERT"_s;
        EXPECT_THROW(save(newSheet ? kOther : kLabel, newSheet, caseOf(u"Toux"_s, u"Asthme"_s),
                          u"Analyse Parallèle [Fièvre]"_s, true),
                     DbError);
        // Must be dropped before the next round, which creates a trigger with the same name, and
        // before the final save, which inserts into Fiche.
        execStatement(kb.connection(), u"DROP TRIGGER crash"_s);

        EXPECT_EQ(rows(u"select * from Fiche"_s), sheetBefore);
        EXPECT_EQ(rows(u"select * from diagnostics_parallele"_s), analysesBefore);
    }
    // The connection is usable again: nothing was left open.
    save(kOther, true, caseOf(u"Toux"_s, u"Asthme"_s));
    EXPECT_EQ(sheets.labels().size(), 2);
}

// The order of calls decides which analyses count as saved: [A] exists when markSaved runs, [B] is
// added afterwards and stays provisional. Removing kLabel deletes its [A] only; its [B] and the
// [A] of kOther remain.
TEST_F(SheetStoreTest, removingASheetTakesItsSavedAnalysesOnly) {
    save(kLabel, true, caseOf(u"Fièvre"_s, u"Grippe"_s));
    save(kOther, true, caseOf(u"Toux"_s, QString()));
    analyses.add(kLabel, u"Analyse Parallèle [A]"_s, caseOf(u"A"_s, QString()));
    analyses.markSaved(kLabel);
    analyses.add(kLabel, u"Analyse Parallèle [B]"_s, caseOf(u"B"_s, QString()));
    analyses.add(kOther, u"Analyse Parallèle [A]"_s, caseOf(u"A"_s, QString()));
    analyses.markSaved(kOther);

    // remove returns false when no sheet has the label, and true when one was deleted.
    EXPECT_FALSE(sheets.remove(u"Inconnu   [01/01/2025  00:00:00]"_s));
    EXPECT_TRUE(sheets.remove(kLabel));

    EXPECT_EQ(sheets.labels(), QStringList{kOther});
    EXPECT_EQ(
        rows(u"select ID, Analyse from diagnostics_parallele order by rowid"_s),
        (QStringList{kLabel + u"|Analyse Parallèle [B]"_s, kOther + u"|Analyse Parallèle [A]"_s}));

    // Unlike remove, removeAll also clears provisional analyses: [B] of kLabel was still there and
    // has to go.
    sheets.removeAll();
    EXPECT_TRUE(sheets.labels().isEmpty());
    EXPECT_TRUE(rows(u"select * from diagnostics_parallele"_s).isEmpty());
}

// Spliced into a statement, the quotes in these texts would end the literal early. The analysis
// name would then turn the condition of a delete into one that is true for all rows, so the [y]
// row of kOther is there to show that only the named analysis was removed.
TEST_F(SheetStoreTest, labelsAndNamesAreValuesNeverStatementText) {
    const QString hostile = u"O'Brien\"; DROP TABLE Fiche; --   [05/03/2025  09:04:07]"_s;
    const QString analysis = u"Analyse Parallèle [x' OR '1'='1]"_s;
    save(hostile, true, caseOf(u"Fièvre"_s, u"Grippe"_s));
    analyses.add(hostile, analysis, caseOf(u"x"_s, QString()));
    analyses.add(kOther, u"Analyse Parallèle [y]"_s, caseOf(u"y"_s, QString()));

    EXPECT_EQ(sheets.labels(), QStringList{hostile});
    EXPECT_EQ(sheets.read(hostile)->state.diagnosis, u"Grippe"_s);
    EXPECT_TRUE(analyses.read(hostile, analysis));
    analyses.remove(hostile, analysis);
    EXPECT_EQ(rows(u"select Analyse from diagnostics_parallele"_s),
              QStringList{u"Analyse Parallèle [y]"_s});
}

// add stores no diagnosis even though Grippe is passed in. The last argument of save decides
// whether the diagnosis is written: true stores Grippe, then false replaces the signs with
// Frissons but keeps Grippe over Autre. A pair of label and name without a row makes save return
// false.
TEST_F(SheetStoreTest, analysesAreRewrittenAfterEachSearchAndKeepTheirDiagnosisUntilSaved) {
    const QString name = u"Analyse Parallèle [Fièvre]"_s;
    analyses.add(kLabel, name, caseOf(u"Fièvre"_s, u"Grippe"_s));
    EXPECT_EQ(analyses.read(kLabel, name)->diagnosis, QString());

    EXPECT_TRUE(analyses.save(kLabel, name, caseOf(u"Toux"_s, u"Grippe"_s), true));
    EXPECT_TRUE(analyses.save(kLabel, name, caseOf(u"Frissons"_s, u"Autre"_s), false));
    EXPECT_FALSE(analyses.save(kOther, name, caseOf(u"Toux"_s, QString()), true));

    const auto read = analyses.read(kLabel, name);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->signs.value(1), u"Frissons"_s);
    EXPECT_EQ(read->diagnosis, u"Grippe"_s);
    EXPECT_EQ(read->notes, caseOf(u"x"_s, QString()).notes);
}

// Four analyses are added, but only [A] and [B] of kLabel are there when markSaved runs. [C] comes
// later and the [A] of kOther belongs to another sheet, so both are dropped and two rows remain.
TEST_F(SheetStoreTest, closingTheProgramDropsProvisionalAnalysesOnly) {
    analyses.add(kLabel, u"Analyse Parallèle [A]"_s, caseOf(u"A"_s, QString()));
    analyses.add(kLabel, u"Analyse Parallèle [B]"_s, caseOf(u"B"_s, QString()));
    analyses.markSaved(kLabel);
    analyses.add(kLabel, u"Analyse Parallèle [C]"_s, caseOf(u"C"_s, QString()));
    analyses.add(kOther, u"Analyse Parallèle [A]"_s, caseOf(u"A"_s, QString()));

    analyses.removeProvisional();

    EXPECT_EQ(analyses.savedNames(kLabel),
              (QStringList{u"Analyse Parallèle [A]"_s, u"Analyse Parallèle [B]"_s}));
    EXPECT_EQ(rows(u"select count(*) from diagnostics_parallele"_s), QStringList{u"2"_s});
}

} // namespace
