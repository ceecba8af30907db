// Kills a program in the middle of its saves, again and again, and checks after every kill
// that what a returned save wrote is all there and nothing is half-written.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/whole_file.h"
#include "records/analysis_store.h"
#include "records/sheet_store.h"
#include "save_loop_content.h"
#include "search/learning_list.h"
#include "testlib/temp_kb.h"
#include "ui/appearance_file.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <cstdio>
#include <gtest/gtest.h>
#include <random>

using namespace symptora;
using namespace symptora::test;

namespace {

// SYMPTORA_KILL_CYCLES raises the number of kills for a longer run.
int killCycles() {
    bool ok = false;
    const int asked = qEnvironmentVariableIntValue("SYMPTORA_KILL_CYCLES", &ok);
    return ok && asked > 0 ? asked : 300;
}

// The saves that returned before the kill, as the helper printed them.
struct Cycle {
    QList<qint64> reported;
    bool diedOnItsOwn = false;
    QString errors;
};

Cycle runAndKill(const QString& kb, const QString& folder, qint64 firstId, int delayMs) {
    QProcess helper;
    helper.start(QStringLiteral(SYMPTORA_SAVE_LOOP), {kb, folder, QString::number(firstId)});
    Cycle cycle;
    if (!helper.waitForStarted()) {
        cycle.diedOnItsOwn = true;
        return cycle;
    }
    // A negative delay kills the helper while it is still starting and opening the file;
    // otherwise the kill comes delayMs after the file is open, somewhere in the first saves.
    if (delayMs >= 0) {
        QElapsedTimer waited;
        waited.start();
        while (!helper.canReadLine() && helper.state() == QProcess::Running &&
               waited.elapsed() < 10000) {
            helper.waitForReadyRead(20);
        }
        QThread::msleep(static_cast<unsigned long>(delayMs));
    }
    helper.kill(); // SIGKILL: nothing of the helper runs after it
    helper.waitForFinished();
    cycle.diedOnItsOwn = helper.exitStatus() == QProcess::NormalExit;
    cycle.errors = QString::fromLocal8Bit(helper.readAllStandardError());
    for (const QByteArray& line : helper.readAllStandardOutput().split('\n')) {
        bool ok = false;
        const qint64 id = line.toLongLong(&ok);
        if (ok) {
            cycle.reported.append(id);
        }
    }
    return cycle;
}

QString integrity(KbConnection& connection) {
    KbQuery query(connection);
    query.setSql(QStringLiteral("PRAGMA integrity_check"));
    query.open();
    QStringList problems;
    for (query.first(); !query.eof(); query.next()) {
        problems << query.fieldText(QStringLiteral("integrity_check"));
    }
    return problems.join(u'\n');
}

// Every sheet and analysis in the file must be whole, and every reported save present.
// Returns the problems found.
QStringList checkRecords(KbConnection& connection, const QList<qint64>& reported,
                         qint64 lastReported) {
    QStringList problems;
    SheetStore sheets(connection);
    AnalysisStore analyses(connection);
    QSet<qint64> present;
    for (const QString& label : sheets.labels()) {
        const std::optional<StoredSheet> sheet = sheets.read(label);
        if (label == rewrittenSheetLabel()) {
            // Rewritten in place by every save: the content of one of them, whole, and not
            // older than the last save that returned.
            const qint64 id = sheet->state.diagnosis.section(u' ', 1).toLongLong();
            if (!sameState(sheet->state, savedState(id, 0)) || id < lastReported) {
                problems << QStringLiteral("rewritten sheet not whole or too old (%1)").arg(id);
            }
            continue;
        }
        const std::optional<qint64> id = idOfSheetLabel(label);
        if (!id) {
            problems << QStringLiteral("unknown sheet ") + label;
            continue;
        }
        present.insert(*id);
        if (savedInAnalyses(*id)) {
            const QStringList names = analyses.savedNames(label);
            if (!sheet->inAnalyses || names != QStringList{analysisOfSave(1), analysisOfSave(2)}) {
                problems << QStringLiteral("analyses of %1 not all saved").arg(*id);
            }
            for (int part : {1, 2}) {
                const auto state = analyses.read(label, analysisOfSave(part));
                if (!state || !sameState(*state, savedState(*id, part))) {
                    problems << QStringLiteral("analysis %1 of %2 not whole").arg(part).arg(*id);
                }
            }
        } else if (sheet->inAnalyses || !sameState(sheet->state, savedState(*id, 0))) {
            problems << QStringLiteral("sheet %1 not whole").arg(*id);
        }
    }
    // A saved analysis never outlives, nor precedes, the row of its sheet.
    KbQuery saved(connection);
    saved.setSql(QStringLiteral("select ID from diagnostics_parallele where Save <> 0"));
    saved.open();
    for (saved.first(); !saved.eof(); saved.next()) {
        const std::optional<qint64> id = idOfSheetLabel(saved.fieldText(QStringLiteral("ID")));
        if (!id || !present.contains(*id)) {
            problems << QStringLiteral("saved analysis without its sheet: ") +
                            saved.fieldText(QStringLiteral("ID"));
        }
    }
    for (qint64 id : reported) {
        if (!present.contains(id)) {
            problems << QStringLiteral("sheet %1 lost").arg(id);
        }
    }
    return problems;
}

// What a kill between a save's write and its rename leaves is recognised as such and removed;
// nothing else is left beside the files. Returns the problems found and counts the removals.
QStringList clearInterruptedSaves(const QDir& folder, const QString& kbName, int* removed) {
    const QStringList saved{QStringLiteral("Apprentissage.syx"), QStringLiteral("Apparence.app")};
    *removed += static_cast<int>(removeInterruptedSaves(folder.path(), [&](const QString& name) {
                                     return saved.contains(name);
                                 }).size());
    const QStringList expected = saved + QStringList{kbName, kbName + QStringLiteral("-journal")};
    QStringList problems;
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden)) {
        if (!expected.contains(name)) {
            problems << QStringLiteral("file left behind: ") + name;
        }
    }
    return problems;
}

// A file holds the content of one save, whole, and not older than the last reported save.
QStringList checkFiles(const QDir& folder, qint64 lastReported) {
    QStringList problems;
    LearningList learning;
    if (learning.load(folder.filePath(QStringLiteral("Apprentissage.syx"))) &&
        !learning.isEmpty()) {
        const qint64 id = learning.lines().first().section(u' ', 1).toLongLong();
        if (learning.lines() != savedLearningLines(id) || id < lastReported) {
            problems << QStringLiteral("learning file not whole or too old (%1)").arg(id);
        }
    } else if (lastReported >= 0) {
        problems << QStringLiteral("learning file lost");
    }
    const QString appearancePath = folder.filePath(QStringLiteral("Apparence.app"));
    if (QFile::exists(appearancePath)) {
        AppearanceFile appearance(appearancePath);
        appearance.loadOrCreate();
        const qint64 id = appearance.lookName().section(u' ', 1, 1).toLongLong();
        if (appearance.lines() != QStringList{savedLook(id)} || id < lastReported) {
            problems << QStringLiteral("appearance file not whole or too old (%1)").arg(id);
        }
    } else if (lastReported >= 0) {
        problems << QStringLiteral("appearance file lost");
    }
    return problems;
}

TEST(SavesUnderKill, everyReturnedSaveSurvivesAKillAndNothingIsEverHalfWritten) {
    TempKb kb;
    kb.connection().close();
    const QDir folder = QDir(kb.dir().path());
    const int cycles = killCycles();
    const auto seed = std::random_device{}();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    // Mostly while saving; one kill in ten while the helper starts and opens the file.
    std::uniform_int_distribution<int> delay(-15, 150);

    QList<qint64> reported;
    qint64 lastReported = -1;
    qint64 nextId = 1;
    int killedWhileSaving = 0;
    int leftoversRemoved = 0;
    QElapsedTimer clock;
    clock.start();
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const Cycle run = runAndKill(kb.path(), folder.path(), nextId, delay(random));
        ASSERT_FALSE(run.diedOnItsOwn) << run.errors.toStdString();
        reported += run.reported;
        if (!run.reported.isEmpty()) {
            lastReported = run.reported.last();
            ++killedWhileSaving;
        }
        // The save in progress at the kill may have gone through: its number is not reused.
        nextId = (run.reported.isEmpty() ? nextId : run.reported.last()) + 2;

        KbConnection check(kb.path());
        ASSERT_EQ(integrity(check), QStringLiteral("ok")) << "after kill " << cycle;
        const QStringList problems =
            checkRecords(check, reported, lastReported) + checkFiles(folder, lastReported) +
            clearInterruptedSaves(folder, QFileInfo(kb.path()).fileName(), &leftoversRemoved);
        ASSERT_TRUE(problems.isEmpty())
            << "after kill " << cycle << ": " << problems.join(u'\n').toStdString();
    }
    EXPECT_GT(killedWhileSaving, cycles / 4) << "too few kills came after a save";
    std::printf("%d kills, %lld saves returned, %d kills after a save, %d temporary files "
                "removed, %.1f s\n",
                cycles, static_cast<long long>(reported.size()), killedWhileSaving,
                leftoversRemoved, static_cast<double>(clock.elapsed()) / 1000.0);
}

} // namespace
