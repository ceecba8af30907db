// Free-text recognition speed: it runs at every keystroke of the exam search.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/recognition_vocabulary.h"
#include "reasoning/sign_recognition.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace symptora;

namespace {

const QString kPhrase = QStringLiteral("douleur thoracique brutale essouflement");

// Argument 0: the vocabulary read at every call; 1: kept from call to call, as the program
// keeps it (its first reading done before the timing).
void recognise(benchmark::State& state, const QString& path) {
    KbConnection connection(path);
    KbQuery query(connection);
    const PatientContext patient{QStringLiteral("h"), QStringLiteral("3")};
    RecognitionVocabulary vocabulary;
    const bool kept = state.range(0) == 1;
    if (kept) {
        RechercheSC(query, QStringLiteral("SC"), kPhrase, patient, vocabulary);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            kept ? RechercheSC(query, QStringLiteral("SC"), kPhrase, patient, vocabulary)
                 : RechercheSC(query, QStringLiteral("SC"), kPhrase, patient));
    }
}

void BM_RechercheSC_Shipped(benchmark::State& state) {
    recognise(state, QStringLiteral(SYMPTORA_KB_FILE));
}

// The shipped vocabulary repeated ten times with every word varied, so that spelling
// correction and the "contains" tests face ten times as many rows and distinct words.
void BM_RechercheSC_TenTimes(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Data.kbx"));
    QFile::copy(QStringLiteral(SYMPTORA_KB_FILE), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    {
        KbConnection connection(path);
        KbQuery query(connection);
        query.setSql(QStringLiteral("select * from SC"));
        query.open();
        QList<QStringList> rows;
        for (query.first(); !query.eof(); query.next()) {
            rows.append(
                {query.fieldText(QStringLiteral("S")), query.fieldText(QStringLiteral("Exp"))});
        }
        KbTransaction transaction(connection);
        for (int copy = 1; copy < 10; ++copy) {
            const QString suffix = QString(QChar(u'a' + copy));
            for (const QStringList& row : rows) {
                QStringList words = row.at(1).split(u' ', Qt::SkipEmptyParts);
                for (QString& word : words) {
                    word += suffix;
                }
                query.setSql(QStringLiteral("INSERT INTO SC (S, X, A, Exp, Sup) "
                                            "VALUES (:s, '', '', :exp, '')"));
                query.bindValue(QStringLiteral(":s"), QString(row.at(0) + u' ' + suffix));
                query.bindValue(QStringLiteral(":exp"), words.join(u' '));
                query.execSql();
            }
        }
        transaction.commit();
    }
    recognise(state, path);
}

BENCHMARK(BM_RechercheSC_Shipped)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheSC_TenTimes)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
