// Free-text recognition and pathology name search speed: they run at every keystroke of the
// exam search and of the clinical case quiz's answer.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "reasoning/pathology_name_search.h"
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

// A three-word answer, one word misspelt, one a stop word.
const QString kAnswer = QStringLiteral("infarctus du myocarde");

// kept: the vocabulary kept from keystroke to keystroke, as the quiz keeps it; otherwise read
// at each call.
void searchNames(benchmark::State& state, const QString& path, bool kept) {
    KbConnection connection(path);
    KbQuery query(connection);
    NameSearchVocabulary vocabulary;
    for (auto _ : state) {
        if (kept) {
            benchmark::DoNotOptimize(RechercheP(query, kAnswer, vocabulary));
        } else {
            benchmark::DoNotOptimize(RechercheP(query, kAnswer));
        }
    }
}

// The shipped pathologies repeated ten times with every search word varied.
QString tenTimesPathologies(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("Data.kbx"));
    QFile::copy(QStringLiteral(SYMPTORA_KB_FILE), path);
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    KbConnection connection(path);
    KbQuery query(connection);
    query.setSql(QStringLiteral("select P, RP, I from Data"));
    query.open();
    QList<QStringList> rows;
    for (query.first(); !query.eof(); query.next()) {
        rows.append({query.fieldText(QStringLiteral("P")), query.fieldText(QStringLiteral("RP")),
                     query.fieldText(QStringLiteral("I"))});
    }
    KbTransaction transaction(connection);
    for (int copy = 1; copy < 10; ++copy) {
        const QString suffix = QString(QChar(u'a' + copy));
        for (const QStringList& row : rows) {
            QStringList words = row.at(1).split(u' ', Qt::SkipEmptyParts);
            for (QString& word : words) {
                word += suffix;
            }
            query.setSql(QStringLiteral("INSERT INTO Data (P, RP, I) VALUES (:p, :rp, :i)"));
            query.bindValue(QStringLiteral(":p"), QString(row.at(0) + u' ' + suffix));
            query.bindValue(QStringLiteral(":rp"), words.join(u' '));
            query.bindValue(QStringLiteral(":i"), row.at(2));
            query.execSql();
        }
    }
    transaction.commit();
    return path;
}

void BM_RechercheP_Shipped(benchmark::State& state) {
    searchNames(state, QStringLiteral(SYMPTORA_KB_FILE), state.range(0) != 0);
}

void BM_RechercheP_TenTimes(benchmark::State& state) {
    QTemporaryDir dir;
    searchNames(state, tenTimesPathologies(dir), state.range(0) != 0);
}

// A phrase of N words, as a physician might paste a whole letter into the free-text entry:
// the words past the bound are never read, so the cost stops growing with them. Both forms:
// the statements (symptora-kb recognize) and the kept vocabulary (the program).
void BM_RechercheSC_LongPhrase(benchmark::State& state) {
    const QStringList words = kPhrase.split(u' ');
    QStringList phrase;
    for (qsizetype i = 0; i < state.range(0); ++i) {
        phrase << words.at(i % words.size());
    }
    const QString text = phrase.join(u' ');
    KbConnection connection(QStringLiteral(SYMPTORA_KB_FILE));
    KbQuery query(connection);
    const PatientContext patient{QStringLiteral("h"), QStringLiteral("3")};
    RecognitionVocabulary vocabulary;
    const bool kept = state.range(1) == 1;
    if (kept) {
        RechercheSC(query, QStringLiteral("SC"), kPhrase, patient, vocabulary);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            kept ? RechercheSC(query, QStringLiteral("SC"), text, patient, vocabulary)
                 : RechercheSC(query, QStringLiteral("SC"), text, patient));
    }
}

BENCHMARK(BM_RechercheSC_LongPhrase)
    ->ArgNames({"words", "kept"})
    ->ArgsProduct({{4, 30, 300, 3000, 100000}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheSC_Shipped)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheSC_TenTimes)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheP_Shipped)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RechercheP_TenTimes)->ArgName("kept")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
