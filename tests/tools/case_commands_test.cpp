// The commands that measure the knowledge base on cases: typical cases and blind cases.
#include "blind_cases.h"
#include "blind_harness.h"
#include "kb_commands.h"
#include "tool_run.h"

#include <QFile>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using namespace Qt::StringLiterals;
using testing::HasSubstr;

namespace {

// The small knowledge base: "Angine streptococcique" (prevalence 40, sexes h f, bands 1 2)
// and "Scarlatine" (prevalence 5, band 1, a starred "Langue framboisée").
class CaseCommands : public testing::Test {
protected:
    void SetUp() override {
        const ToolRun build = run(runBuild, {QStringLiteral(SYMPTORA_MINI_KB), kb_});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }

    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(text);
        return path;
    }

    QTemporaryDir dir_;
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
};

TEST_F(CaseCommands, casesPrintsEachRankAndFailsOnAMissOfTheFirstThree) {
    const QString hits =
        write(u"hits.txt"_s, "# comment\n"
                             "h | 2 | Odynophagie; Fièvre | Angine streptococcique\n"
                             "f | 1 | Fièvre | Scarlatine\n");
    const ToolRun good = run(runCases, {kb_, hits});
    EXPECT_EQ(good.exitCode, 0) << good.err.toStdString();
    EXPECT_EQ(good.out,
              QString(u"1\tAngine streptococcique\t"_s + hits + u":2\n"_s + u"2\tScarlatine\t"_s +
                      hits + u":3\n"_s + u"2 cases, top 1: 50.0 %, top 3: 100.0 %\n"_s));

    // Band 3 drops both pathologies; a pathology absent from the base is a miss too.
    const QString misses = write(u"misses.txt"_s, "f | 3 | Fièvre | Angine streptococcique\n"
                                                  "h | 1 | Fièvre | Absente\n");
    const ToolRun bad = run(runCases, {kb_, hits, misses});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_THAT(
        bad.out.toStdString(),
        HasSubstr(QString(u"-\tAngine streptococcique\t"_s + misses + u":1\n"_s).toStdString()));
    EXPECT_THAT(
        bad.out.toStdString(),
        HasSubstr(QString(misses + u":1: Angine streptococcique not evoked by the formula (0 "
                                   "evoked)\n"_s)
                      .toStdString()));
    EXPECT_THAT(bad.out.toStdString(), HasSubstr("4 cases, top 1: 25.0 %, top 3: 50.0 %"));
}

TEST_F(CaseCommands, casesRefusesABrokenCaseFileOrAMissingBase) {
    const QString broken = write(u"broken.txt"_s, "h | 2 | Fièvre\n");
    const ToolRun result = run(runCases, {kb_, broken});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_THAT(result.err.toStdString(),
                HasSubstr(QString(broken + u":1: a case needs four"_s).toStdString()));
    EXPECT_EQ(run(runCases, {kb_}).exitCode, 64);
    EXPECT_EQ(run(runCases, {dir_.filePath(u"absent.kbx"_s), broken}).exitCode, 1);
}

// A knowledge base of five pathologies and nine blind cases, one for each way a case can end.
class BlindCommand : public testing::Test {
protected:
    void SetUp() override {
        const ToolRun build = run(runBuild, {QStringLiteral(SYMPTORA_BLIND_KB), kb_});
        ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();
    }

    ToolRun blind(const QStringList& options = {}) {
        return run(runBlind, QStringList{kb_, kCases} + options);
    }

    const QString kCases = QStringLiteral(SYMPTORA_BLIND_CASES);
    QTemporaryDir dir_;
    QString kb_ = dir_.filePath(u"Data.kbx"_s);
};

TEST_F(BlindCommand, reportsTheTopSharesAndHowTheMissesSplit) {
    const ToolRun result = blind();
    EXPECT_EQ(result.exitCode, 0);
    // The malformed block is named and left out; the others are measured.
    EXPECT_EQ(result.err, kCases + u":60: unreadable patient \"x 20\"\n"_s);
    EXPECT_TRUE(result.out.endsWith(
        u"blind cases: 9\n"
        "top 1: 44.4 % (4), top 3: 55.6 % (5), top 10: 66.7 % (6)\n"
        // f-1, which lacks only Odynophagie, is the first near miss.
        "top 3 of the list then the near misses: 66.7 % (6)\n"
        "misses of the first three: 4\n"
        "  not in the base: 1\n"
        "  excluded by sex or age band: 1\n"
        "  excluded by the formula: 1\n"
        "  ranked below 3: 1\n"
        "findings: 21; signs 76.2 %, negated signs 0.0 %, ignored signs 9.5 %, exams 4.8 %, "
        "exams left out 0.0 %, repeated 4.8 %, not recognised 4.8 %\n"
        // "mal de gorge" takes the row sharing most words, first in the order of relevance.
        "findings placed first 95.2 %, offered lower 0.0 %, never 4.8 %\n"_s))
        << result.out.toStdString();
    const QStringList misses = {
        u"b-2\tScarlatine\texcluded by sex or age band (h 2)\t"_s,
        u"d-2\tBronchite aiguë\trank 4 of 4, after Rhinopharyngite aiguë\t"_s,
        u"e-1\tCoqueluche\tnot in the base\t"_s,
        u"f-1\tRhinopharyngite aiguë\texcluded by the formula, lacks: Odynophagie\t"_s,
    };
    for (const QString& miss : misses) {
        EXPECT_TRUE(result.out.contains(miss)) << miss.toStdString();
    }
    EXPECT_FALSE(result.out.contains(u"a-1\t"_s));
}

TEST_F(BlindCommand, verboseShowsEachRecognisedEntryAndTheFormula) {
    const ToolRun result = blind({u"--verbose"_s, u"--only"_s, u"-1"_s});
    EXPECT_EQ(result.exitCode, 0);
    const QStringList expected = {
        // An exam typed among the findings; a phrase nothing knows.
        u"  TDR strepto positif  ->  exam TDR : Positif\n"_s,
        u"  se sent fatigué  ->  (not recognised)\n"_s,
        u"  formula: Odynophagie and Fièvre  exams: and TDR : Positif\n"_s,
        // A finding that would empty the list goes in with "ignore", chief complaint or not.
        u"  toux  ->  Toux (ignore: it would empty the list)\n"_s,
        u"  formula: Fièvre and Langue framboisée and Odynophagie ignore Toux\n"_s,
        u"g-1\tAngine streptococcique\trank 3 of 4, after Rhinopharyngite aiguë\t"_s,
        u"  formula: Fièvre ignore Langue framboisée\n"_s,
        // The row sharing most words wins over the first listed ("Dysphonie").
        u"  mal de gorge  ->  Odynophagie\n"_s,
        u"  toux nocturne  ->  Toux nocturne\n"_s,
        // An expected name found among the search words of a pathology.
        u"d-1\tRhume (as Rhinopharyngite aiguë)\trank 1 of 4\t"_s,
        u"  fievre  ->  Fièvre (already entered)\n"_s,
    };
    for (const QString& line : expected) {
        EXPECT_TRUE(result.out.contains(line)) << line.toStdString() << result.out.toStdString();
    }
    EXPECT_FALSE(result.out.contains(u"d-2"_s));
    EXPECT_TRUE(result.out.contains(u"blind cases: 7\n"_s));
}

TEST_F(BlindCommand, refusesAMissingBaseOrBadArguments) {
    EXPECT_EQ(run(runBlind, {dir_.filePath(u"absent.kbx"_s), kCases}).exitCode, 1);
    EXPECT_EQ(run(runBlind, {kb_}).exitCode, 64);
    EXPECT_EQ(blind({u"--fast"_s}).exitCode, 64);
}

// The measuring sets' additions: accepted names through the reviewed table, typed negations,
// marks, and the strict mode that keeps what a finding excludes.
TEST_F(BlindCommand, acceptedNamesTheReviewedTableNegationsAndStrictMode) {
    const QString cases = QStringLiteral(SYMPTORA_BLIND2_CASES);
    const ToolRun lenient = run(runBlind, {kb_, cases, u"--verbose"_s});
    const ToolRun strict = run(runBlind, {kb_, cases, u"--verbose"_s, u"--strict"_s});
    for (const ToolRun* r : {&lenient, &strict}) {
        EXPECT_EQ(r->exitCode, 0);
        EXPECT_THAT(r->err.toStdString(), HasSubstr(":30: unknown mark \"grave\""));
        for (const QString& line : {
                 // The second accepted name, mapped by the table.
                 u"n-1\tPharyngite à streptocoque (as Angine streptococcique)\trank 1 of 1\t"_s,
                 u"  pas de toux  ->  not Toux\n"_s,
                 u"  formula: Odynophagie and Fièvre and not Toux\n"_s,
                 // With a table, a name held only in a pathology's search words is not taken;
                 // a name the table maps to nothing is not in the base.
                 u"n-3\tRhume\tnot in the base\t"_s,
                 u"n-4\tCoqueluche\tnot in the base\t"_s,
                 u"findings placed first 100.0 %, offered lower 0.0 %, never 0.0 %\n"_s,
             }) {
            EXPECT_TRUE(r->out.contains(line)) << line.toStdString() << r->out.toStdString();
        }
    }
    // A finding that would empty the list: ignored, or kept and counted as an exclusion.
    EXPECT_TRUE(lenient.out.contains(u"n-2\tScarlatine\trank 1 of 1\t"_s));
    EXPECT_TRUE(lenient.out.contains(u"urgence: 2 cases, top 3: 50.0 % (1)\n"_s));
    EXPECT_TRUE(strict.out.contains(u"  toux  ->  Toux (it emptied the list)\n"_s));
    EXPECT_TRUE(strict.out.contains(u"n-2\tScarlatine\texcluded by the formula, lacks: Toux\t"_s));
    EXPECT_TRUE(strict.out.contains(u"findings that emptied the list: 1\n"_s));
    EXPECT_TRUE(strict.out.contains(u"atypique: 1 cases, top 3: 0.0 % (0)\n"_s));
}

TEST_F(BlindCommand, phrasesReadAFolderAndReportEachKind) {
    const ToolRun result =
        run(runPhrases, {kb_, QStringLiteral(SYMPTORA_PHRASES2), u"--verbose"_s});
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    for (
        const QString& line : {
            u"general.tsv:6\tTDR +\tTDR : Positif\t-> (nothing)\n"_s,
            u"phrases: 7\n"_s,
            u"closest rows: in the list 6/7 (85.7 %), first 6/7 (85.7 %)\n"_s,
            u"negation: in the list 1/1 (100.0 %), first 1/1 (100.0 %), negation read 1/1 (100.0 %)\n"_s,
            u"abreviation: in the list 0/1 (0.0 %), first 0/1 (0.0 %)\n"_s,
            // An exam given as the expected sign can never be offered: said, not hidden.
            u"expected signs not in the vocabulary: 1\n"_s,
        }) {
        EXPECT_TRUE(result.out.contains(line)) << line.toStdString() << result.out.toStdString();
    }
    QTemporaryDir dir;
    QFile bad(dir.filePath(u"bad.tsv"_s));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("toux\tToux\th\tautre\n");
    bad.close();
    const ToolRun refused = run(runPhrases, {kb_, dir.path()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_THAT(refused.err.toStdString(), HasSubstr("bad.tsv:1: expected phrase<TAB>sign"));
}

TEST(BlindCases, aMalformedBlockIsNamedAndLeftOut) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"cases.txt"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("# header\n\n"
               "cas: ok\nATTENDU : Grippe\npatient: F 70 ans\n# a comment\nfièvre\ntoux\n\n"
               "attendu: Grippe\npatient: h 3 ans\ntoux\n\n"
               "cas: no-expected\npatient: h 3 ans\ntoux\n\n"
               "cas: no-patient\nattendu: Grippe\ntoux\n\n"
               "cas: no-findings\nattendu: Grippe\npatient: h 3 ans\n\n"
               "cas: bad-age\nattendu: Grippe\npatient: h trois ans\ntoux\n");
    file.close();
    QList<SourceError> errors;
    const QList<BlindCase> cases = readBlindCases(dir.path(), errors);
    ASSERT_EQ(cases.size(), 1);
    EXPECT_EQ(cases.first().id, u"ok"_s);
    EXPECT_EQ(cases.first().expected, u"Grippe"_s);
    EXPECT_EQ(cases.first().sex, u"f"_s);
    EXPECT_EQ(cases.first().band, u"3"_s);
    EXPECT_EQ(cases.first().findings, (QStringList{u"fièvre"_s, u"toux"_s}));
    EXPECT_EQ(cases.first().line, 3);
    QStringList messages;
    for (const SourceError& e : errors) {
        messages.append(e.toString().mid(path.size()));
    }
    EXPECT_EQ(messages, (QStringList{
                            u":10: a case needs \"cas:\""_s,
                            u":14: a case needs \"attendu:\""_s,
                            u":18: a case needs \"patient: h|f N ans|mois\""_s,
                            u":22: a case needs findings"_s,
                            u":26: unreadable age \"trois ans\""_s,
                        }));
}

TEST(BlindCases, ageBandsFollowTheSearchBands) {
    const std::pair<const char16_t*, const char16_t*> cases[] = {
        {u"3 mois", u"1"},   {u"10 jours", u"1"}, {u"2 semaines", u"1"},
        {u"14 ans", u"1"},   {u"15 ans", u"2"},   {u"45 ans", u"2"},
        {u"46 ans", u"3"},   {u"1 an", u"1"},     {u"88 ANS", u"3"},
        {u"vingt ans", u""}, {u"", u""},
    };
    for (const auto& [age, band] : cases) {
        EXPECT_EQ(ageBand(QString::fromUtf16(age)), QString::fromUtf16(band))
            << QString::fromUtf16(age).toStdString();
    }
}

TEST(BlindCases, formulasKeepIgnoredSignsOutOfTheAndChain) {
    EXPECT_EQ(signFormula({u"A"_s, u"B"_s}, {u"C"_s}),
              (QStringList{u"A"_s, u"and"_s, u"B"_s, u"ignore"_s, u"C"_s}));
    EXPECT_EQ(signFormula({}, {u"C"_s, u"D"_s}),
              (QStringList{u"ignore"_s, u"C"_s, u"ignore"_s, u"D"_s}));
    EXPECT_EQ(examFormula({u"E"_s, u"F"_s}), (QStringList{u"and"_s, u"E"_s, u"and"_s, u"F"_s}));
}

} // namespace
