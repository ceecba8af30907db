/*
 * Exercises the build, lint, label, recognize, query and show commands and the star rule. Most
 * tests build a base from the small source tree, or copy that tree, damage the copy and compare
 * the messages with exact file and line positions. Commands usually run inside the test process
 * through run(); the damaged base is given to the real executable instead. Line numbers in the
 * expected messages follow from the texts written here, so adding a line to a fixture shifts them.
 */
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/version_label.h"
#include "kb_commands.h"
#include "star_rule.h"
#include "tool_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gmock/gmock.h>

using namespace symptora;
using namespace symptora::kbtool;
using namespace symptora::kbtool::test;
using testing::HasSubstr;

namespace {

// Copies the small source tree so that a test may break it.
QString copyTree(const QString& from, const QString& to) {
    // QFile::copy does not create directories, so the target must exist before its entries are
    // copied; the recursive call does the same for each subfolder.
    QDir().mkpath(to);
    for (const QFileInfo& entry :
         QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + entry.fileName();
        if (entry.isDir()) {
            copyTree(entry.filePath(), target);
        } else {
            QFile::copy(entry.filePath(), target);
            // QFile::copy carries the permissions over, so a read-only source tree would give
            // copies that appendLine could not open.
            QFile(target).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    return to;
}

// The file must already end with a line break, or the new text would join its last line.
void appendLine(const QString& path, const QByteArray& line) {
    QFile file(path);
    file.open(QIODevice::Append);
    file.write(line + '\n');
}

const QString kMiniKb = QStringLiteral(SYMPTORA_MINI_KB);

TEST(KbTool, buildWritesEveryTableAndTheLabel) {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("Data.kbx"));
    const ToolRun build = run(runBuild, {kMiniKb, output});
    ASSERT_EQ(build.exitCode, 0) << build.err.toStdString();

    // The label is read through the command and the tables through SQL, so both parts of the built
    // file are checked.
    const ToolRun label = run(runLabel, {output});
    EXPECT_EQ(label.exitCode, 0);
    EXPECT_EQ(label.out, QStringLiteral("3.5\nGBI\n"));

    KbConnection connection(output);
    KbQuery query(connection);
    query.setSql(QStringLiteral("select * from Data where P = :p"));
    query.bindValue(QStringLiteral(":p"), QStringLiteral("Angine streptococcique"));
    query.open();
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldText(QStringLiteral("F")), QStringLiteral("40"));
    // Sexes and age bands share one field: "h f" and "1 2" are stored as "hf12".
    EXPECT_EQ(query.fieldText(QStringLiteral("I")), QStringLiteral("hf12"));
    // Signs keep their source order, separated by CR LF. The star stays in front of the name, and
    // a sign without a weight gets no "|" part.
    EXPECT_EQ(
        query.fieldText(QStringLiteral("S")),
        QStringLiteral("*Odynophagie | 3\r\nFièvre | 2\r\nToux sèche\r\nPathologie : Scarlatine"));
    EXPECT_TRUE(query.fieldText(QStringLiteral("D")).startsWith(QStringLiteral("{\\rtf1")));

    query.setSql(QStringLiteral("select * from Prm where T = 'MS'"));
    query.open();
    EXPECT_EQ(query.fieldText(QStringLiteral("V")), QStringLiteral(" le la les de "));
    query.setSql(QStringLiteral("select * from Prm"));
    query.open();
    EXPECT_EQ(query.recordCount(), 5);
    query.setSql(QStringLiteral("select * from SC where S = 'Langue framboisée'"));
    query.open();
    EXPECT_EQ(query.fieldText(QStringLiteral("A")), QStringLiteral("1"));
    // A column with nothing to hold reads back as an empty text.
    EXPECT_EQ(query.fieldText(QStringLiteral("X")), QString());
}

TEST(KbTool, aBrokenSourceGivesFileAndLineAndWritesNothing) {
    QTemporaryDir dir;
    const QString sources = copyTree(kMiniKb, dir.filePath(QStringLiteral("kb")));
    const QString pathology = sources + QStringLiteral("/pathologies/orl/scarlatine.txt");
    QFile::remove(pathology);
    QFile file(pathology);
    file.open(QIODevice::WriteOnly);
    file.write(
        "P: Scarlatine\nF: souvent\nI: hfx\nS:\nÉruption | 2\nFièvre | fort\nE:\nNFS : Normale\n");
    file.close();
    // "FIEVRE" differs from the listed "Fièvre" only by case and accents, and the search word
    // "Toux" on the next line has a capital.
    appendLine(sources + QStringLiteral("/signs/general.txt"), "FIEVRE | fievre");
    appendLine(sources + QStringLiteral("/signs/general.txt"), "Toux | Toux");

    const QString output = dir.filePath(QStringLiteral("Data.kbx"));
    const ToolRun build = run(runBuild, {sources, output});
    EXPECT_EQ(build.exitCode, 1);
    EXPECT_FALSE(QFile::exists(output));
    // The partial file is checked as well, so a failed build leaves neither the result nor an
    // unfinished one.
    EXPECT_FALSE(QFile::exists(output + QStringLiteral(".part")));
    const QString at = pathology + u':';
    // All the errors are looked for in the output of one run: the build must go on after the first
    // fault and collect the rest.
    EXPECT_THAT(
        build.err.toStdString(),
        HasSubstr(QString(at + QStringLiteral("2: F must be a whole number")).toStdString()));
    EXPECT_THAT(build.err.toStdString(),
                HasSubstr(QString(at + QStringLiteral("3: I must hold only")).toStdString()));
    EXPECT_THAT(
        build.err.toStdString(),
        HasSubstr(QString(at + QStringLiteral("5: sign \"Éruption\" is not")).toStdString()));
    EXPECT_THAT(build.err.toStdString(),
                HasSubstr(QString(at + QStringLiteral("6: weight must be")).toStdString()));
    EXPECT_THAT(build.err.toStdString(),
                HasSubstr(QString(at + QStringLiteral("8: exam \"NFS : Normale\"")).toStdString()));
    EXPECT_THAT(build.err.toStdString(), HasSubstr("missing definition"));
    EXPECT_THAT(build.err.toStdString(), HasSubstr("only by case or accents"));
    EXPECT_THAT(build.err.toStdString(), HasSubstr("must be lower-case and unaccented"));

    const ToolRun lint = run(runLint, {sources});
    EXPECT_EQ(lint.exitCode, 1);
    // Lint and build must report the same text, so an author can rely on lint without building.
    EXPECT_EQ(lint.err, build.err);
}

TEST(KbTool, aFileThatIsNoKnowledgeBaseGivesASentenceAndAFailingExit) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Data.kbx"));
    QFile damaged(file);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // Long enough to be read as a file with content, but no byte of it belongs to a database
    // header.
    damaged.write(QByteArray(8192, 'x'));
    damaged.close();
    for (const char* command : {"query", "show"}) {
        // A separate process shows what the whole program does: NormalExit rules out a crash,
        // which a call inside the test could not tell apart from its own end.
        QProcess tool;
        tool.start(QStringLiteral(SYMPTORA_KB_TOOL),
                   {QString::fromLatin1(command), file, QStringLiteral("Grippe")});
        ASSERT_TRUE(tool.waitForFinished());
        EXPECT_EQ(tool.exitStatus(), QProcess::NormalExit) << command;
        EXPECT_NE(tool.exitCode(), 0) << command;
        EXPECT_THAT(QString::fromUtf8(tool.readAllStandardError()).toStdString(),
                    HasSubstr("est endommagé"))
            << command;
    }
}

TEST(KbTool, labelRefusesAnIncompatibleMarker) {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("Data.kbx"));
    ASSERT_EQ(run(runBuild, {kMiniKb, output}).exitCode, 0);
    // Overwrites the label of a valid base, so the version is the only reason for the refusal.
    ASSERT_TRUE(writeVersionLabel(output, QStringLiteral("2.0")));
    const ToolRun label = run(runLabel, {output});
    EXPECT_EQ(label.exitCode, 2);
    // The label is printed even when it is refused; only exit code 2 tells the caller that it is
    // incompatible.
    EXPECT_EQ(label.out, QStringLiteral("2.0\nFBD\n"));
    EXPECT_EQ(run(runLabel, {dir.filePath(QStringLiteral("absent.kbx"))}).exitCode, 1);
}

} // namespace

namespace {

TEST(KbTool, recognizePrintsTheCandidatesOfAPhrase) {
    QTemporaryDir dir;
    const QString output = dir.filePath(QStringLiteral("Data.kbx"));
    ASSERT_EQ(run(runBuild, {kMiniKb, output}).exitCode, 0);
    // The words after the file form one phrase. "de" and "la" are in the base's MS list, and
    // "FIEVRE" finds "Fièvre" despite its case and missing accent.
    const ToolRun signs =
        run(runRecognize, {output, QStringLiteral("de la"), QStringLiteral("FIEVRE")});
    EXPECT_EQ(signs.exitCode, 0);
    EXPECT_EQ(signs.out, QStringLiteral("Fièvre\n"));
    // A misspelt child's sign, corrected from the vocabulary of the child's band.
    EXPECT_EQ(run(runRecognize, {output, QStringLiteral("--age"), QStringLiteral("1"),
                                 QStringLiteral("framboisse")})
                  .out,
              QStringLiteral("Langue framboisée\n"));
    const ToolRun exams = run(runRecognize, {output, QStringLiteral("--table"),
                                             QStringLiteral("EC"), QStringLiteral("tdr")});
    EXPECT_EQ(exams.out, QStringLiteral("TDR : Positif\n"));
    const ToolRun nothing = run(runRecognize, {output, QStringLiteral("xyz")});
    // Finding no candidate is a valid answer, so it exits with 0; only a wrong option gives 64.
    EXPECT_EQ(nothing.exitCode, 0);
    EXPECT_TRUE(nothing.out.isEmpty());
    EXPECT_EQ(run(runRecognize, {output, QStringLiteral("--sex"), QStringLiteral("x")}).exitCode,
              64);
}

} // namespace

namespace {

TEST(KbTool, starRuleBansSignsWhoseAbsenceRulesNothingOut) {
    struct Case {
        const char16_t* sign;
        const char16_t* ban;
    };
    // An empty ban means the sign may carry a star. The pairs mark the borders of the rule:
    // "Douleur thoracique" is allowed but "Douleur thoracique constrictive" is not, "Prise d'AINS"
    // is a risk factor but "Prise de poids" is not, and "Fièvres" does not match the word
    // "Fièvre".
    const Case cases[] = {
        {u"Fièvre", u"a fever sign"},
        {u"Fièvre élevée", u"a fever sign"},
        {u"Sueurs nocturnes", u"a fever sign"},
        {u"Tachycardie régulière rapide", u"a heart or breathing rate"},
        {u"Douleur thoracique constrictive", u"a pain qualifier"},
        {u"Céphalées brutales", u"a pain qualifier"},
        {u"Douleur abdominale de la fosse iliaque droite", u"a pain qualifier"},
        {u"Douleur thoracique soulagée par l'antéflexion", u"a pain qualifier"},
        {u"Tabagisme", u"a risk factor"},
        {u"Antécédents familiaux de migraine", u"a risk factor"},
        {u"Prise d'AINS", u"a risk factor"},
        {u"Piqûre de tique", u"an exposure or a contact"},
        {u"Plusieurs personnes atteintes dans le même lieu", u"an exposure or a contact"},
        {u"Raideur de nuque", u"a sign often absent in this disease"},
        {u"Splénomégalie", u"a sign that does not discriminate"},
        // Whole leading words only, and a pain named without a qualifier keeps its star.
        {u"Douleur thoracique", u""},
        {u"Odynophagie", u""},
        {u"Langue framboisée", u""},
        {u"Morsure latérale de langue", u""},
        {u"Contracture musculaire paravertébrale", u""},
        {u"Prise de poids", u""},
        {u"Fièvres", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(starBan(QString::fromUtf16(c.sign)), QString::fromUtf16(c.ban))
            << QString::fromUtf16(c.sign).toStdString();
    }
}

TEST(KbTool, lintNamesTheLineOfABannedStar) {
    QTemporaryDir dir;
    const QString sources = copyTree(kMiniKb, dir.filePath(QStringLiteral("kb")));
    const QString pathology = sources + QStringLiteral("/pathologies/orl/scarlatine.txt");
    QFile::remove(pathology);
    QFile file(pathology);
    file.open(QIODevice::WriteOnly);
    file.write(
        "P: Scarlatine\nF: 5\nI: hf1\nurgence: non\nRP: scarlatine\nS:\nLangue framboisée | 4\n"
        "+*Fièvre | 2\nE:\n0\nD:\nÉruption.\nT:\nAmoxicilline.\n");
    file.close();
    const ToolRun lint = run(runLint, {sources});
    EXPECT_EQ(lint.exitCode, 1);
    // Comparing the whole error text also proves that the rest of the fixture is valid, and that
    // the message names the sign without its "+" and "*" marks.
    EXPECT_EQ(lint.err, pathology + QStringLiteral(":8: \"Fièvre\" may not carry \"*\" (a fever "
                                                   "sign): its absence does not rule the "
                                                   "disease out\n"));
}

TEST(KbTool, reportListsGenericSignsWithoutTheFormsTheirFolderUses) {
    QTemporaryDir dir;
    const QString sources = copyTree(kMiniKb, dir.filePath(QStringLiteral("kb")));
    // "Toux" must be in the vocabulary first, or the pathologies written below would fail as using
    // an unknown sign.
    appendLine(sources + QStringLiteral("/signs/general.txt"), "Toux | toux tousse");
    // Same folder as the angina that lists "Toux sèche": reported. Another folder where no
    // pathology uses a specific form, or a pathology holding one itself: not reported.
    const auto write = [&](const QString& path, const QByteArray& signs) {
        // The pneumo folder may not exist in the copied tree, and opening a file does not create
        // its folder.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("P: " + QFileInfo(path).baseName().toUtf8() +
                   "\nF: 5\nI: hf1\nurgence: non\nRP: x\nS:\n" + signs + "E:\n0\nD:\nD.\nT:\nT.\n");
    };
    const QString reported = sources + QStringLiteral("/pathologies/orl/rhino.txt");
    write(reported, "Fièvre\nToux | 2\n");
    write(sources + QStringLiteral("/pathologies/orl/laryngite.txt"), "Toux\nToux sèche\n");
    write(sources + QStringLiteral("/pathologies/pneumo/bronchite.txt"), "Toux\n");

    const ToolRun lint = run(runLint, {QStringLiteral("--report"), sources});
    // A generic sign is a remark, not an error, so the exit code stays 0. The "(2)" counts the
    // pathologies of the folder that use "Toux sèche": the angina and laryngite.
    EXPECT_EQ(lint.exitCode, 0) << lint.err.toStdString();
    EXPECT_TRUE(lint.out.startsWith(reported +
                                    QStringLiteral(":8: \"Toux\" without any specific form; this "
                                                   "folder uses Toux sèche (2)\n1 generic signs")))
        << lint.out.toStdString();
    // The remarks appear only on request; a plain lint of the same tree does not mention them.
    EXPECT_FALSE(run(runLint, {sources}).out.contains(QStringLiteral("generic")));
}

} // namespace
