/*
 * Teaches the program that a retained diagnosis was right or wrong and checks how this shifts
 * later searches. A judgement needs a formula with signs, a search and a retained diagnosis, in
 * that order. Apprendre then appends records of three lines, namely diagnosis, sign and signed
 * level, to the session's learning list. Searches of the same run add those levels to the scores,
 * and Close_Terminate writes them to Apprentissage.syx, where the next session finds them.
 */
#include "core/messages.h"
#include "core/windows1252.h"
#include "session_fixture.h"
#include "testlib/entry_kb.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <gtest/gtest.h>
#include <memory>

using namespace symptora;
using namespace symptora::test;
using namespace Qt::StringLiterals;

namespace {

using Scores = QHash<QString, qint64>;

// Compared with the message shown letter for letter, so its spelling has to stay the same as the
// program's.
const QString kNeedsSigns = u"L'apprentissage est porté uniquement dans le context clinique"_s;

// Case sessions on the entry knowledge base sharing one program folder, as two runs of the
// program share it.
class LearningTest : public ::testing::Test, protected SessionServices {
protected:
    LearningTest() {
        fillEntryKb(kb.connection());
        session = start();
    }

    // Builds another session on the same services, and so on the same knowledge base and folder.
    // The constructor uses it for the first run, the restart test for the second.
    std::unique_ptr<CaseSession> start() {
        auto run = std::make_unique<CaseSession>(services());
        startAsTheProgramDoes(*run);
        return run;
    }

    // The judgement on diagnosis for formula; the lines it appended.
    QStringList teach(const QStringList& formula, const QString& diagnosis, bool right, int level) {
        session->setFormula(formula, {});
        session->runSearch(SearchMode::List);
        session->retainDiagnosis(diagnosis);
        // The list grows over the whole test. Noting its length first lets mid() return just the
        // lines this judgement added, or none if it was refused.
        const qsizetype before = session->learningList().lines().size();
        session->Apprendre(right, level);
        return session->learningList().lines().mid(before);
    }

    // Keyed by name, so that comparing two results ignores rank but catches a change in any
    // diagnosis, not just the one taught.
    Scores scores(const QStringList& formula) {
        session->setFormula(formula, {});
        session->runSearch(SearchMode::List);
        Scores byName;
        for (const DiagnosisRow& row : session->result().rows) {
            byName.insert(row.name, row.score);
        }
        return byName;
    }

    // Takes the session as a parameter because a restarted one must be ranked in the same way as
    // the fixture's own.
    QStringList ranking(CaseSession& run, const QStringList& formula) {
        run.setFormula(formula, {});
        run.runSearch(SearchMode::List);
        return diagnosisNames(run);
    }

    std::unique_ptr<CaseSession> session;
};

const QString kFever = u"Fièvre"_s;
const QString kCough = u"Toux sèche"_s;

// Signs after "not" or "ignore" leave no record. The sign of the level carries the judgement:
// right at level 3 gives "+3", wrong at level 5 gives "-5".
TEST_F(LearningTest, aJudgementIsRecordedForEachSignThatTheFormulaAsserts) {
    struct Case {
        QStringList formula;
        bool right;
        int level;
        QStringList appended;
    };
    const Case cases[] = {
        {{kFever, u"and"_s, kCough},
         true,
         3,
         {u"Grippe"_s, kFever, u"+3"_s, u"Grippe"_s, kCough, u"+3"_s}},
        {{kFever, u"not"_s, kCough}, true, 3, {u"Grippe"_s, kFever, u"+3"_s}},
        {{kFever, u"ignore"_s, kCough}, false, 5, {u"Grippe"_s, kFever, u"-5"_s}},
        // One sign is a case too.
        {{kCough}, false, 2, {u"Grippe"_s, kCough, u"-2"_s}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(teach(c.formula, u"Grippe"_s, c.right, c.level), c.appended)
            << c.formula.join(u' ').toStdString();
    }
    EXPECT_TRUE(dialogs.shown.empty());
}

// The first judgement lacks a retained diagnosis and the second lacks signs, hence two different
// messages in this order. Learning may open as soon as a diagnosis is retained, even with an empty
// formula; the signs are checked by Apprendre.
TEST_F(LearningTest, nothingIsLearnedWithoutARetainedDiagnosisOrWithoutSigns) {
    session->setFormula({kFever}, {});
    EXPECT_FALSE(session->learningMayOpen());
    session->Apprendre(true, 3);

    EXPECT_TRUE(teach({}, u"Grippe"_s, true, 3).isEmpty());
    session->retainDiagnosis(u"Grippe"_s);
    EXPECT_TRUE(session->learningMayOpen());

    EXPECT_EQ(dialogs.messageTexts(),
              (QStringList{Messages_Symptora().Msg_Selection_Diagnostic, kNeedsSigns}));
    EXPECT_TRUE(session->learningList().isEmpty());
}

TEST_F(LearningTest, aRecordMovesItsDiagnosisOnlyInSearchesWhereItsSignIsPresent) {
    const QStringList feverOnly = {kFever};
    const QStringList feverAndCough = {kFever, u"and"_s, kCough};
    const QStringList coughDenied = {kFever, u"not"_s, kCough};
    // The three scores are taken before teaching, as the record affects searches from then on.
    const Scores before = scores(feverAndCough);
    const Scores feverBefore = scores(feverOnly);
    const Scores deniedBefore = scores(coughDenied);

    teach({kCough}, u"Grippe"_s, true, 4);

    Scores expected = before;
    // Raises one entry and keeps the others, so the comparison also fails if another diagnosis
    // moved.
    expected[u"Grippe"_s] += 4;
    EXPECT_EQ(scores(feverAndCough), expected);
    EXPECT_EQ(scores(feverOnly), feverBefore);
    EXPECT_EQ(scores(coughDenied), deniedBefore);
}

// The levels add up: +2 then -2 brings the score back to where it was.
TEST_F(LearningTest, aRightAndAWrongJudgementAtOneLevelCancelOut) {
    const Scores before = scores({kFever});

    teach({kFever}, u"Grippe"_s, true, 2);
    EXPECT_EQ(scores({kFever}).value(u"Grippe"_s), before.value(u"Grippe"_s) + 2);

    teach({kFever}, u"Grippe"_s, false, 2);
    EXPECT_EQ(scores({kFever}), before);
}

TEST_F(LearningTest, theLessonsReachTheFileAtShutdownAndChangeTheRankingAfterARestart) {
    const QString file = QDir(folder.path()).filePath(u"Apprentissage.syx"_s);
    // value(0) gives an empty name if nothing was found, where an index would go out of range.
    // "Grippe" must not lead yet, or the lessons would prove nothing.
    ASSERT_EQ(ranking(*session, {kFever}).value(0), u"Angine streptococcique"_s);
    teach({kFever}, u"Grippe"_s, true, 5);
    teach({kFever}, u"Grippe"_s, true, 5);
    // Taught during the run: the searches of the run see it at once, the file not yet.
    EXPECT_EQ(ranking(*session, {kFever}).value(0), u"Grippe"_s);
    EXPECT_FALSE(QFile::exists(file));

    session->Close_Terminate();
    // The first session is gone before the second starts, so what the second knows can only come
    // from the file.
    session.reset();

    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // Both lessons are kept as separate records and not merged into one of +10. The last line ends
    // with CR LF too, and the accents are single bytes of Windows-1252.
    EXPECT_EQ(saved.readAll(),
              toWindows1252(u"Grippe\r\nFièvre\r\n+5\r\nGrippe\r\nFièvre\r\n+5\r\n"_s));
    std::unique_ptr<CaseSession> restarted = start();
    EXPECT_EQ(ranking(*restarted, {kFever}).value(0), u"Grippe"_s);
}

} // namespace
