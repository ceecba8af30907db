/*
 * Tests a list of learned records kept as flat text, three lines a record: diagnosis, sign, signed
 * weight. The first tests compare the adjustment of a diagnosis and sign pair with a plain scan or
 * with sums worked out by hand. The next checks which records a judged formula appends. The file
 * tests go through load and save and compare raw bytes, so that encoding, byte order mark and line
 * ends are held fixed.
 */
#include "search/learning_list.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace symptora;
using namespace Qt::StringLiterals;

namespace {

// The adjustment as the scan reads it: every line equal to the sign, directly after a line
// equal to the diagnosis, from the second line to the last but one.
std::optional<qint64> scan(const QStringList& lines, const QString& diagnosis,
                           const QString& sign) {
    qint64 sum = 0;
    // Both neighbours of u must exist, so a list of fewer than three lines never enters the loop
    // and gives 0.
    for (qsizetype u = 1; u + 1 < lines.size(); ++u) {
        if (lines[u] == sign && lines[u - 1] == diagnosis) {
            bool ok = false;
            const int weight = lines[u + 1].toInt(&ok);
            // One unreadable weight voids the whole sum for the pair, including the weights
            // already added.
            if (!ok) {
                return std::nullopt;
            }
            sum += weight;
        }
    }
    return sum;
}

TEST(LearningList, theIndexGivesTheSumsOfAPlainScan) {
    // Lists drawn from a few words so that pairs repeat, records lose their alignment and
    // words stand where weights are expected.
    const QStringList words{u"Grippe"_s, u"Angine"_s, u"Fièvre"_s, u"Toux"_s,
                            u"+3"_s,     u"-5"_s,     u"+1"_s,     u"toux"_s};
    // The fixed seed draws the same lists on every run, so a failure can be repeated.
    QRandomGenerator random(20240611);
    for (int round = 0; round < 200; ++round) {
        QStringList lines;
        // From 0 to 11 lines, which covers the empty list and lengths that are no multiple of
        // three.
        const int count = random.bounded(12);
        for (int i = 0; i < count; ++i) {
            lines.append(words[random.bounded(words.size())]);
        }
        LearningList built(lines);
        // Even rounds start from all the whole records, odd rounds leave the last one to
        // appendRecord. With 11 lines that is 9 or 6 lines at the start, and 9 after the loop
        // either way; qMax covers lists too short to give up a record.
        LearningList grown(
            lines.mid(0, qMax<qsizetype>(0, lines.size() - lines.size() % 3 - 3 * (round % 2))));
        for (qsizetype i = grown.lines().size(); i + 2 < lines.size(); i += 3) {
            grown.appendRecord(lines[i], lines[i + 1], lines[i + 2]);
        }
        for (const QString& diagnosis : words) {
            for (const QString& sign : words) {
                const auto expected = scan(lines, diagnosis, sign);
                EXPECT_EQ(built.adjustment(diagnosis, sign), expected)
                    << lines.join(u'|').toStdString();
                // grown may lack one or two lines past the last whole record, so its expected
                // value comes from its own lines.
                EXPECT_EQ(grown.adjustment(diagnosis, sign), scan(grown.lines(), diagnosis, sign))
                    << grown.lines().join(u'|').toStdString();
            }
        }
    }
}

TEST(LearningList, adjustmentsAddUpPerPairOnly) {
    LearningList list;
    list.appendRecord(u"Grippe"_s, u"Fièvre"_s, u"+2"_s);
    list.appendRecord(u"Grippe"_s, u"Fièvre"_s, u"+2"_s);
    list.appendRecord(u"Grippe"_s, u"Toux"_s, u"+2"_s);
    // Opposite weights cancel to 0, the same answer as for a pair with no record.
    list.appendRecord(u"Grippe"_s, u"Toux"_s, u"-2"_s);
    EXPECT_EQ(list.adjustment(u"Grippe"_s, u"Fièvre"_s), 4);
    EXPECT_EQ(list.adjustment(u"Grippe"_s, u"Toux"_s), 0);
    EXPECT_EQ(list.adjustment(u"Angine"_s, u"Fièvre"_s), 0);
    EXPECT_EQ(list.adjustment(u"grippe"_s, u"Fièvre"_s), 0) << "exact comparison";

    list.appendRecord(u"Angine"_s, u"Fièvre"_s, u"beaucoup"_s);
    EXPECT_EQ(list.adjustment(u"Angine"_s, u"Fièvre"_s), std::nullopt);
    EXPECT_EQ(list.adjustment(u"Grippe"_s, u"Fièvre"_s), 4);
}

TEST(RecordJudgement, recordsTheSignsThatTheFormulaAsserts) {
    struct Case {
        QStringList formula;
        QStringList signs;
    };
    // A word after "not" or "ignore" is left out, one after "and" or "or" is recorded. An opening
    // parenthesis at the head counts as a sign when more follows, and gives no record when it
    // stands alone.
    const Case cases[] = {
        {{u"Fièvre"_s, u"and"_s, u"Toux"_s}, {u"Fièvre"_s, u"Toux"_s}},
        {{u"Fièvre"_s, u"not"_s, u"Toux"_s}, {u"Fièvre"_s}},
        {{u"Fièvre"_s, u"ignore"_s, u"Toux"_s, u"or"_s, u"Otalgie"_s}, {u"Fièvre"_s, u"Otalgie"_s}},
        {{u"("_s, u"Fièvre"_s, u"and"_s, u"Toux"_s}, {u"("_s, u"Fièvre"_s, u"Toux"_s}},
        {{u"Fièvre"_s}, {u"Fièvre"_s}},
        {{u"("_s}, {}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        LearningList list;
        recordJudgement(list, u"Grippe"_s, c.formula, true, 3);
        QStringList expected;
        for (const QString& sign : c.signs) {
            expected << u"Grippe"_s << sign << u"+3"_s;
        }
        EXPECT_EQ(list.lines(), expected) << c.formula.join(u' ').toStdString();
    }
    LearningList wrong;
    recordJudgement(wrong, u"Grippe"_s, {u"A"_s, u"and"_s, u"B"_s}, false, 5);
    EXPECT_EQ(wrong.lines().at(2), u"-5"_s);
}

TEST(LearningListFile, savesCrLfLinesInTheEightBitCodePageAndReadsThemBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Apprentissage.syx"_s);
    LearningList list;
    list.appendRecord(u"Méningite"_s, u"Fièvre"_s, u"+3"_s);
    ASSERT_TRUE(list.save(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("M\xE9ningite\r\nFi\xE8vre\r\n+3\r\n"));
    file.close();

    LearningList loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.lines(), list.lines());
    EXPECT_EQ(loaded.adjustment(u"Méningite"_s, u"Fièvre"_s), 3);
}

TEST(LearningListFile, keepsAByteOrderMarkAndLeavesTheFileAloneWhenEmpty) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Apprentissage.syx"_s);
    LearningList missing;
    EXPECT_TRUE(missing.load(path));
    EXPECT_TRUE(missing.isEmpty());
    EXPECT_TRUE(missing.save(path));
    EXPECT_FALSE(QFile::exists(path)) << "nothing is written for an empty list";

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // LF, CR LF and no line end at all are mixed here; the save below writes CR LF after every
    // line.
    file.write("\xEF\xBB\xBFGrippe\nToux\r\n-2");
    file.close();
    LearningList list;
    ASSERT_TRUE(list.load(path));
    EXPECT_EQ(list.lines(), (QStringList{u"Grippe"_s, u"Toux"_s, u"-2"_s}));
    EXPECT_EQ(list.encoding(), LearningList::Encoding::Utf8);
    list.appendRecord(u"Grippe"_s, u"Œdème"_s, u"+1"_s);
    ASSERT_TRUE(list.save(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The literal is split after \x92 because the d that follows is a hex digit and would be taken
    // into the escape.
    EXPECT_EQ(file.readAll(), QByteArray("\xEF\xBB\xBFGrippe\r\nToux\r\n-2\r\nGrippe\r\n\xC5\x92"
                                         "d\xC3\xA8me\r\n+1\r\n"));
}

TEST(LearningListFile, aUtf16FileKeepsEveryCharacterAfterItsMarkThroughASave) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Apprentissage.syx"_s);
    // The mark, then a line that itself begins with the mark's character.
    const QByteArray bytes("\xFE\xFF\xFE\xFF\x00G\x00\r\x00\n", 10);
    // The length 10 is spelled out above because the text holds zero bytes, at which a plain C
    // string would end.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    LearningList list;
    ASSERT_TRUE(list.load(path));
    // Only the first FE FF is dropped as the mark; the second stays as a character of the line.
    EXPECT_EQ(list.lines(), QStringList{QString(QChar(0xFEFF)) + u"G"_s});
    ASSERT_TRUE(list.save(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), bytes);
}

} // namespace

TEST(LearningListFile, aFolderInTheFilesPlaceIsToldInFrenchWithItsName) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Apprentissage.syx"_s);
    ASSERT_TRUE(QDir().mkdir(path));
    LearningList list;
    QString error;

    // Unlike a missing file, which loads as an empty list, a folder at the path makes load fail.
    EXPECT_FALSE(list.load(path, &error));

    EXPECT_EQ(error, u"Impossible de lire le fichier \"%1\" : c'est un dossier."_s.arg(path));
    EXPECT_TRUE(list.isEmpty());
}
