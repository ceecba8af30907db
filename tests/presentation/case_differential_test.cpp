// The near misses and explanations of the case session: every list search looks for them, a
// row of either list is explained, a missing entry is ignored, a sign to look for is entered,
// an older base is named once, and the report carries them.
#include "core/kb_query.h"
#include "core/messages.h"
#include "presentation/case_differential.h"
#include "presentation/case_session.h"
#include "scripted_view.h"
#include "search/search_fixture.h"
#include "testlib/pdf_reading.h"
#include "testlib/scripted_services.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;
using testing::ElementsAre;
using testing::Pair;

namespace {

// Grossesse alone has the last field set to "oui": this is what makes contextEntries() return it
// and leave Toux out.
const QList<SignRow> kVocabulary = {
    {u"Fièvre"_s, {}, {}},
    {u"Toux"_s, {}, {}},
    {u"Dyspnée"_s, {}, {}},
    {u"Frissons"_s, {}, {}},
    {u"Grossesse"_s, {}, {}, {}, u"oui"_s},
};

// Against "Fièvre and Toux and Radio : Opacité", Both has every entry and each of the other three
// lacks exactly one: No cough lacks Toux, No image the radio, Urgent Fièvre. A second missing
// entry would spoil a near miss, so keep that count when editing a row. The number after the bar
// is the weight of the sign, the one after the name is the prevalence, and a leading star marks a
// sign whose absence removes the diagnosis.
const QList<PathologyRow> kPathologies = {
    {u"Both"_s, 20, {u"Fièvre | 2"_s, u"Toux | 1"_s, u"Frissons | 4"_s}, {u"Radio : Opacité"_s}},
    {u"No cough"_s, 40, {u"Fièvre | 3"_s, u"*Dyspnée | 6"_s}, {u"Radio : Opacité"_s}},
    {u"No image"_s, 10, {u"Fièvre"_s, u"Toux | 5"_s}, {u"0"_s}},
    {u"Urgent"_s, 5, {u"Toux"_s, u"Grossesse | 2"_s}, {u"Radio : Opacité"_s}, u"hf123"_s, true},
};

// Holds a session on the four rows above, already past its first context search, so a test only
// has to give a formula. What the session is built from is declared before it and therefore
// outlives it. The differential belongs to the session and is bound last.
class CaseDifferentialTest : public ::testing::Test {
protected:
    CaseDifferentialTest() {
        session.createSearchLists();
        session.enableSearch();
        session.runSearch(SearchMode::Context);
    }

    // A case given whole, then searched as every change of the formula is.
    void search(const QStringList& signs, const QStringList& exams = {}) {
        session.setFormula(signs, exams);
        session.runSearch(SearchMode::List);
    }

    // Pairs each name with the entry it lacks and keeps the order of the result, so ElementsAre
    // checks the order as well as the content.
    std::vector<std::pair<QString, QString>> nearMisses() const {
        std::vector<std::pair<QString, QString>> misses;
        for (const NearMiss& miss : session.result().nearMisses) {
            misses.emplace_back(miss.name, miss.missing);
        }
        return misses;
    }

    // Built from both tables: changing a weight, a prevalence or a star in them changes the scores
    // and texts expected below.
    SearchKb kb{kPathologies, kVocabulary};
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScriptedView view;
    FixedClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 4, 7))};
    CaseSession session{{kb.connection(), dialogs, view, clock, folder.path(), folder.path()}};
    CaseDifferential& differential = session.differential();
};

QStringList diagnosisNamesOf(const SearchResult& result) {
    QStringList names;
    for (const DiagnosisRow& row : result.rows) {
        names.append(row.name);
    }
    return names;
}

const QStringList kFeverCough = {u"Fièvre"_s, u"and"_s, u"Toux"_s};
// An exam formula starts with its operator because it continues the sign formula. The two lists
// together read "Fièvre and Toux and Radio : Opacité".
const QStringList kImage = {u"and"_s, u"Radio : Opacité"_s};

TEST_F(CaseDifferentialTest, everyListSearchFindsTheNearMissesAndEitherListIsExplained) {
    search(kFeverCough, kImage);
    // Stops the test unless there is one row, since front() on an empty list would be undefined.
    ASSERT_EQ(session.result().rows.size(), 1u);
    EXPECT_THAT(nearMisses(), ElementsAre(Pair(u"No cough"_s, u"Toux"_s),
                                          Pair(u"No image"_s, u"Radio : Opacité"_s),
                                          Pair(u"Urgent"_s, u"Fièvre"_s)));

    // The explanation adds up its own total, which has to equal the score shown in the list under
    // either sort. The rows are fetched again after each setSort, so no reference from the
    // previous pass is used.
    for (const auto sort : {SortCriterion::Prevalence, SortCriterion::Probability}) {
        session.setSort(sort);
        const DiagnosisRow& best = session.result().rows.front();
        const std::optional<DiagnosisExplanation> row = differential.explain(best.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->trace.total, best.score);
        const NearMiss& first = session.result().nearMisses.front();
        const std::optional<DiagnosisExplanation> miss = differential.explain(first.name);
        ASSERT_TRUE(miss);
        // The same call explains both lists, and this flag tells the caller which one the row came
        // from.
        EXPECT_TRUE(miss->nearMiss);
        EXPECT_EQ(miss->trace.total, first.score);
    }
    // A name in neither list and an empty name, as when nothing is selected, both give an empty
    // optional and not an empty explanation.
    EXPECT_FALSE(differential.explain(u"Nowhere"_s));
    EXPECT_FALSE(differential.explain(QString()));

    // A context search (a shorter formula tried while removing) explains nothing.
    session.runSearch(SearchMode::Context);
    EXPECT_TRUE(session.result().nearMisses.empty());
    // The same name was explained while the list search was current, so an explanation depends on
    // the last search and does not outlive it.
    EXPECT_FALSE(differential.explain(u"Both"_s));
}

TEST_F(CaseDifferentialTest, theExplanationReadsAsThePhysicianSeesIt) {
    search(kFeverCough, kImage);
    const std::optional<DiagnosisExplanation> why = differential.explain(u"No cough"_s);
    ASSERT_TRUE(why);
    using Kind = ExplanationLine::Kind;
    // The lines come in reading order: the heading first, the score last. The checks in between
    // look for a text anywhere, so other lines may be added without breaking them.
    const std::vector<ExplanationLine> lines = explanationLines(*why);
    QStringList texts;
    for (const ExplanationLine& line : lines) {
        texts.append(line.text);
    }
    EXPECT_EQ(texts.first(), u"No cough — diagnostic proche, sans « Toux »"_s);
    EXPECT_TRUE(texts.contains(u"Prévalence (F) : 40"_s)) << texts.join(u'\n').toStdString();
    EXPECT_TRUE(texts.contains(u"Fièvre, poids 3"_s));
    // Toux is the entry this near miss lacks, so its line says that it ruled the diagnosis out and
    // gives no weight.
    EXPECT_TRUE(texts.contains(u"Toux (l'a écarté)"_s));
    EXPECT_TRUE(texts.contains(u"Dyspnée"_s)); // starred: "not Dyspnée" removes it
    // 43 is the prevalence 40 plus the weight 3 of Fièvre. The 6 of Dyspnée is not added, because
    // the formula does not contain it. The percentage is read from the explanation itself, so this
    // line checks its place in the sentence and not its value.
    EXPECT_EQ(texts.last(), u"Score : 43, soit " + why->percentage + u" %"_s);
    // Searched by kind because Dyspnée has two lines, the plain one checked above and the one that
    // proposes to look for it.
    const auto lookFor = std::find_if(lines.begin(), lines.end(), [](const ExplanationLine& l) {
        return l.kind == Kind::LookFor;
    });
    ASSERT_NE(lookFor, lines.end());
    // The sign is the bare name, without star or weight, in the form enterSignToLookFor() takes.
    // The weight belongs to the text alone.
    EXPECT_EQ(lookFor->sign, u"Dyspnée"_s);
    EXPECT_EQ(lookFor->text, u"Dyspnée (poids 6)"_s);

    const std::optional<DiagnosisExplanation> urgent = differential.explain(u"Urgent"_s);
    ASSERT_TRUE(urgent);
    // The urgency comes directly under the heading, before the prevalence and the signs.
    EXPECT_EQ(explanationLines(*urgent).at(1).text, u"Urgence à ne pas manquer"_s);
}

// The element is a position in the whole formula, connectives and parentheses included. In "A and
// B and C", position 2 is B: it leaves with the "and" before it, which gives "A and C", and
// "ignore B" is then added at the end. In the fourth case B opens the parentheses and takes the
// "or" after it, while the parentheses stay around C. In the last one A takes its "and" along, but
// the "not" before C has to stay or the meaning of C would be reversed.
TEST(CaseDifferentialFormula, theMissingEntryLeavesWithItsConnectiveAndIsIgnoredAtTheEnd) {
    struct Case {
        QStringList formula;
        int element;
        QStringList expected;
    } cases[] = {
        {{u"A"_s, u"and"_s, u"B"_s, u"and"_s, u"C"_s},
         2,
         {u"A"_s, u"and"_s, u"C"_s, u"ignore"_s, u"B"_s}},
        // The first entry takes the connective after it.
        {{u"A"_s, u"and"_s, u"B"_s}, 0, {u"B"_s, u"ignore"_s, u"A"_s}},
        // Alone in its parentheses, it takes them along.
        {{u"("_s, u"A"_s, u")"_s, u"and"_s, u"B"_s}, 1, {u"B"_s, u"ignore"_s, u"A"_s}},
        {{u"A"_s, u"and"_s, u"("_s, u"B"_s, u"or"_s, u"C"_s, u")"_s},
         3,
         {u"A"_s, u"and"_s, u"("_s, u"C"_s, u")"_s, u"ignore"_s, u"B"_s}},
        {{u"A"_s, u"and"_s, u"B"_s, u"not"_s, u"C"_s},
         0,
         {u"B"_s, u"not"_s, u"C"_s, u"ignore"_s, u"A"_s}},
    };
    for (const Case& c : cases) {
        // The formula is printed on failure because the rows of the table have no names.
        EXPECT_EQ(signFormulaIgnoring(c.formula, c.element), c.expected)
            << c.formula.join(u' ').toStdString();
    }
    // In an exam formula every entry has its operator before it, so an exam leaves with the
    // operator on its left wherever it stands. Position 1 is X, which takes the first "and" and
    // leaves "not Y and Z".
    const QStringList exams = {u"and"_s, u"X : a"_s, u"not"_s, u"Y : b"_s, u"and"_s, u"Z : c"_s};
    EXPECT_EQ(examFormulaWithout(exams, 1),
              (QStringList{u"not"_s, u"Y : b"_s, u"and"_s, u"Z : c"_s}));
    EXPECT_EQ(examFormulaWithout(exams, 5),
              (QStringList{u"and"_s, u"X : a"_s, u"not"_s, u"Y : b"_s}));
    // The only exam leaves an empty list, with no operator left behind.
    EXPECT_TRUE(examFormulaWithout({u"and"_s, u"X : a"_s}, 1).isEmpty());
}

TEST_F(CaseDifferentialTest, ignoringTheMissingEntryBringsTheNearMissIntoTheList) {
    search(kFeverCough, kImage);
    // The result names the entry that was set aside and says whether it was an exam, because the
    // two kinds are handled differently: a sign is kept behind "ignore", an exam is removed.
    const auto sign = differential.ignoreMissingEntry(u"No cough"_s);
    ASSERT_TRUE(sign);
    EXPECT_EQ(sign->entry, u"Toux"_s);
    EXPECT_FALSE(sign->exam);
    // The "and" has gone with Toux. Left in place, it would join Fièvre to nothing.
    EXPECT_EQ(session.SCList(), (QStringList{u"Fièvre"_s, u"ignore"_s, u"Toux"_s}));
    // A row number of 0 or more means that the diagnosis is in the list, so the call has also run
    // the search again with the new formula.
    EXPECT_GE(rowOfDiagnosis(session.result(), u"No cough"_s), 0);

    // An exam has no "ignore": it leaves the formula with its operator.
    search(kFeverCough, kImage);
    const auto exam = differential.ignoreMissingEntry(u"No image"_s);
    ASSERT_TRUE(exam);
    EXPECT_TRUE(exam->exam);
    EXPECT_TRUE(session.EC_List().isEmpty());
    // Removing the exam leaves the sign formula as it was.
    EXPECT_EQ(session.SCList(), kFeverCough);
    EXPECT_GE(rowOfDiagnosis(session.result(), u"No image"_s), 0);

    // A row of the main list, or nothing selected: a word, and the case stays.
    dialogs.shown.clear();
    EXPECT_FALSE(differential.ignoreMissingEntry(u"Both"_s));
    EXPECT_FALSE(differential.ignoreMissingEntry(QString()));
    // Two copies of the sentence: one for the row of the main list, one for the empty name.
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList(2, u"Veuillez sélectionner d'abord un diagnostic proche"_s));
    EXPECT_EQ(session.SCList(), kFeverCough);
}

TEST_F(CaseDifferentialTest, aSignToLookForEntersWithAndAsATypedSignWould) {
    // Fièvre alone evokes Both, No cough and No image. Of these only Both lists Frissons, which is
    // why one diagnosis remains after it is entered.
    search({u"Fièvre"_s});
    // Offered by the evoked diagnoses: entered at once.
    differential.enterSignToLookFor(u"Frissons"_s);
    EXPECT_EQ(session.SCList(), (QStringList{u"Fièvre"_s, u"and"_s, u"Frissons"_s}));
    EXPECT_EQ(diagnosisNamesOf(session.result()), QStringList{u"Both"_s});

    // Already there: said so, nothing added.
    dialogs.shown.clear();
    // Typed without its capital, the sign is still recognised as the one already in the formula.
    differential.enterSignToLookFor(u"fièvre"_s);
    EXPECT_EQ(dialogs.messageTexts(),
              QStringList{Messages_Symptora().Msg_Entree_Deja_Selectionnee});
    EXPECT_EQ(session.SCList(), (QStringList{u"Fièvre"_s, u"and"_s, u"Frissons"_s}));

    // A sign none of the evoked diagnoses lists asks, as a typed one does, for a parallel
    // analysis; declined, the case stays.
    dialogs.shown.clear();
    // The answer has to be ready before the call, because the question is asked during it.
    dialogs.answers = {MessageButton::No};
    // At this point Both is the only evoked diagnosis, and Grossesse is listed by Urgent alone.
    differential.enterSignToLookFor(u"Grossesse"_s);
    EXPECT_EQ(dialogs.messageTexts(), QStringList{Messages_Symptora().Msg_Analyse_Parallele});
    EXPECT_EQ(session.SCList(), (QStringList{u"Fièvre"_s, u"and"_s, u"Frissons"_s}));
}

TEST_F(CaseDifferentialTest, contextEntriesAndUrgentRowsAreKnownForThePanesAndTheReport) {
    search({u"Grossesse"_s, u"and"_s, u"Toux"_s});
    // The entries come from the formula passed in, connectives left out. Toux is dropped because
    // the vocabulary does not mark it as context.
    EXPECT_EQ(differential.contextEntries(session.SCList()), QStringList{u"Grossesse"_s});
    // The answer follows the urgent flag set in the table of pathologies.
    EXPECT_TRUE(differential.isUrgent(u"Urgent"_s));
    EXPECT_FALSE(differential.isUrgent(u"Both"_s));
}

// Does not use the fixture, whose session would already have searched the complete base. Here the
// columns have to be gone before the session exists.
TEST(CaseDifferentialOlderBase, anOlderBaseIsReadWithoutTheNewColumnsAndSaidSoOnce) {
    SearchKb kb(kPathologies, kVocabulary);
    for (const char* statement : {"ALTER TABLE SC DROP COLUMN G", "ALTER TABLE SC DROP COLUMN C",
                                  "ALTER TABLE Data DROP COLUMN U"}) {
        execStatement(kb.connection(), QString::fromLatin1(statement));
    }
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScriptedView view;
    FixedClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 4, 7))};
    CaseSession session{{kb.connection(), dialogs, view, clock, folder.path(), folder.path()}};
    session.createSearchLists();
    session.enableSearch();
    session.runSearch(SearchMode::Context);
    session.setFormula(kFeverCough, {});
    session.runSearch(SearchMode::List);
    // The second search is what proves "once": a message sent by each search would appear twice in
    // the list compared next.
    session.runSearch(SearchMode::List);

    EXPECT_EQ(dialogs.messageTexts(), QStringList{QString::fromUtf16(kOlderBaseSentence)});
    // Both and No image have Fièvre and Toux, so the search itself still works without the three
    // columns.
    EXPECT_THAT(diagnosisNamesOf(session.result()), ElementsAre(u"Both"_s, u"No image"_s));
    // The row was filled as urgent, but the flag went with its column and now reads as not urgent.
    EXPECT_FALSE(session.differential().isUrgent(u"Urgent"_s));
}

TEST_F(CaseDifferentialTest, theReportListsTheNearMissesMarksUrgenciesAndExplainsTheRetained) {
    // Fièvre is there to make Urgent a near miss: it has Grossesse and Toux but not Fièvre.
    search({u"Grossesse"_s, u"and"_s, u"Toux"_s, u"and"_s, u"Fièvre"_s});
    // Has to come before the report is built, because the report explains the retained diagnosis.
    session.retainDiagnosis(u"Both"_s);
    // The caller supplies what the screen shows, rows included. The near misses and the
    // explanation are not passed in: the session adds them.
    ReportScreen screen{
        u"3.5"_s, u"Tri par Prévalence"_s, u"%"_s, session.result().diagnosisTitle, {}};
    for (const DiagnosisRow& row : session.result().rows) {
        screen.rows.push_back({row.percentage, row.name});
    }
    const ReportSheet sheet = session.Report_Fiche(screen);
    // front() is read next, so an empty list has to stop the test here.
    ASSERT_FALSE(sheet.nearMisses.empty());
    EXPECT_EQ(sheet.nearMisses.front().F, session.result().nearMisses.front().name);
    const auto urgent = std::find_if(sheet.nearMisses.begin(), sheet.nearMisses.end(),
                                     [](const ReportNearMiss& m) { return m.F == u"Urgent"_s; });
    ASSERT_NE(urgent, sheet.nearMisses.end());
    EXPECT_TRUE(urgent->urgent);
    EXPECT_EQ(urgent->missing, u"Fièvre"_s);
    ASSERT_FALSE(sheet.explanation.empty());
    EXPECT_EQ(sheet.explanation.front().text, u"Both"_s);
    EXPECT_TRUE(sheet.explanation.front().heading);

    // The skip ends the test, so the checks on the sheet come first and still count on a machine
    // without the PDF tools.
    if (!pdfToolsPresent()) {
        GTEST_SKIP() << kNoPdfTools;
    }
    const QString path = QDir(folder.path()).filePath(u"report.pdf"_s);
    ASSERT_TRUE(session.writeReportFile(path, screen));
    const QString text = pdfText(path);
    // The texts are looked up in the written file, so they also show that the layout printed each
    // part. "Prévalence (F) : 20" is the figure of Both, the retained diagnosis.
    for (const QString& expected :
         {u"Diagnostics proches"_s, u"Sans"_s, u"Urgent"_s, u"Pourquoi ?"_s,
          u"Signes de contexte : Grossesse"_s, u"Prévalence (F) : 20"_s, u"À rechercher"_s}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << '\n'
                                             << text.toStdString();
    }
    // The near misses follow the list, and the explanation follows them.
    EXPECT_LT(text.indexOf(u"Diagnostics proches"_s), text.indexOf(u"Pourquoi ?"_s));
    // The urgent row carries its red mark: the "!" drawn before its name.
    EXPECT_TRUE(text.contains(QRegularExpression(u"!\\s*Urgent"_s))) << text.toStdString();
}

} // namespace
