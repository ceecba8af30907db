// Speed of one search as the main window runs it: FormuleReq then Requette in list mode.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/kb_schema.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "search/kb_lines.h"
#include "search/learning_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace symptora;

namespace {

const QStringList kWords{
    QStringLiteral("douleur"),   QStringLiteral("thoracique"), QStringLiteral("abdominale"),
    QStringLiteral("fièvre"),    QStringLiteral("toux"),       QStringLiteral("sèche"),
    QStringLiteral("éruption"),  QStringLiteral("cutanée"),    QStringLiteral("vomissements"),
    QStringLiteral("céphalées"), QStringLiteral("intenses"),   QStringLiteral("brutale"),
    QStringLiteral("chronique"), QStringLiteral("nocturne"),   QStringLiteral("œdème"),
    QStringLiteral("membres"),   QStringLiteral("inférieurs"), QStringLiteral("dyspnée"),
};

QString phrase(std::mt19937& random, int index) {
    std::uniform_int_distribution<qsizetype> word(0, kWords.size() - 1);
    QString text = kWords.at(word(random));
    text[0] = text[0].toUpper();
    text += u' ' + kWords.at(word(random)) + u' ' + QString::number(index);
    return text;
}

// A knowledge base of the given size with the shape of the shipped one: 8 to 20 sign lines
// per pathology drawn from a shared vocabulary, some characteristic, most weighted, a few
// exam lines, eligibility for one or both sexes and some bands.
struct GeneratedKb {
    QStringList signs;
    QStringList exams;
    QTemporaryDir dir;
    QString path;

    explicit GeneratedKb(int pathologies) : path(dir.filePath(QStringLiteral("Data.kbx"))) {
        std::mt19937 random(1234);
        for (int i = 0; i < pathologies / 5 + 50; ++i) {
            signs.append(phrase(random, i));
        }
        for (int i = 0; i < pathologies / 15 + 20; ++i) {
            exams.append(QStringLiteral("Examen ") + QString::number(i / 3) +
                         QStringLiteral(" : ") + phrase(random, i));
        }
        KbConnection::createFile(path);
        KbConnection connection(path);
        createKbSchema(connection);
        KbTransaction transaction(connection);
        KbQuery insert(connection);
        std::uniform_int_distribution<int> lineCount(8, 20);
        std::uniform_int_distribution<int> examCount(0, 5);
        std::uniform_int_distribution<qsizetype> sign(0, signs.size() - 1);
        std::uniform_int_distribution<qsizetype> exam(0, exams.size() - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        const QStringList eligibility{QStringLiteral("hf123"), QStringLiteral("hf23"),
                                      QStringLiteral("f23"), QStringLiteral("h3"),
                                      QStringLiteral("hf1")};
        for (int p = 0; p < pathologies; ++p) {
            QStringList lines;
            for (int n = lineCount(random); n > 0; --n) {
                QString line = (percent(random) < 20 ? QStringLiteral("*") : QString()) +
                               signs.at(sign(random));
                if (percent(random) < 70) {
                    line += QStringLiteral(" | ") + QString::number(1 + percent(random) % 5);
                }
                lines.append(line);
            }
            QStringList examLines;
            for (int n = examCount(random); n > 0; --n) {
                examLines.append(exams.at(exam(random)));
            }
            insert.setSql(
                QStringLiteral("INSERT INTO Data (P, F, S, E, I) VALUES (:p, :f, :s, :e, :i)"));
            insert.bindValue(QStringLiteral(":p"),
                             QString(QStringLiteral("Pathologie ") + QString::number(p)));
            insert.bindValue(QStringLiteral(":f"), 1 + percent(random));
            insert.bindValue(QStringLiteral(":s"), lines.join(QStringLiteral("\r\n")));
            insert.bindValue(QStringLiteral(":e"), examLines.isEmpty()
                                                       ? QStringLiteral("0")
                                                       : examLines.join(QStringLiteral("\r\n")));
            insert.bindValue(QStringLiteral(":i"), eligibility.at(p % eligibility.size()));
            insert.execSql();
        }
        transaction.commit();
    }
};

// A copy of the shipped knowledge base when the build produced one.
struct ShippedKb {
    QTemporaryDir dir;
    QString path;
    QStringList signs; // the first signs of the most prevalent pathology
    QString exam;

    ShippedKb() {
        const QString shipped = QStringLiteral(SYMPTORA_KB_FILE);
        if (!QFile::exists(shipped)) {
            return;
        }
        path = dir.filePath(QStringLiteral("Data.kbx"));
        QFile::copy(shipped, path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        KbConnection connection(path);
        KbQuery query(connection);
        query.setSql(QStringLiteral("select S, E from Data ORDER BY F DESC"));
        query.open();
        if (query.eof()) {
            path.clear();
            return;
        }
        for (const QString& line : query.fieldText(QStringLiteral("S")).split(u'\n')) {
            if (signs.size() < 2) {
                signs.append(GetSC(line.trimmed()));
            }
        }
        exam = GetSC(query.fieldText(QStringLiteral("E")).split(u'\n').first().trimmed());
    }
};

struct Formula {
    QStringList signs;
    QStringList exams;
};

void runSearch(benchmark::State& state, const QString& path, const Formula& formula,
               SortCriterion sort, const LearningList* learning) {
    KbConnection connection(path);
    KbQuery query(connection);
    const PatientContext patient{QStringLiteral("f"), QString()};
    qint64 rows = 0;
    for (auto _ : state) {
        QStringList signs = formula.signs;
        const Condition condition = FormuleReq(signs, formula.exams, patient);
        const SearchResult result = Requette(
            query, condition, {SearchMode::List, sort, signs, formula.exams, patient, learning});
        if (result.failed) {
            state.SkipWithError(result.error.toStdString().c_str());
            return;
        }
        rows = static_cast<qint64>(result.rows.size());
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.counters["diagnoses"] = static_cast<double>(rows);
}

GeneratedKb& generated10k() {
    static GeneratedKb kb(10000);
    return kb;
}

// The shipped file, or a generated base of its size when the build has none.
const QString& shippedOrSmall(Formula& one, Formula& two) {
    static ShippedKb shipped;
    static std::unique_ptr<GeneratedKb> small;
    static QString path;
    if (path.isEmpty()) {
        if (!shipped.path.isEmpty()) {
            path = shipped.path;
        } else {
            small = std::make_unique<GeneratedKb>(300);
            path = small->path;
        }
    }
    if (!shipped.path.isEmpty()) {
        one = {{shipped.signs.value(0)}, {}};
        two = {{shipped.signs.value(0), QStringLiteral("and"), shipped.signs.value(1)},
               {QStringLiteral("and"), shipped.exam}};
    } else {
        one = {{small->signs.at(0)}, {}};
        two = {{small->signs.at(0), QStringLiteral("or"), small->signs.at(1)},
               {QStringLiteral("and"), small->exams.at(0)}};
    }
    return path;
}

void BM_ShippedKb(benchmark::State& state) {
    Formula one;
    Formula two;
    const QString& path = shippedOrSmall(one, two);
    const Formula formulas[] = {{}, one, two};
    state.SetLabel(QFile::exists(QStringLiteral(SYMPTORA_KB_FILE)) ? "shipped" : "generated 300");
    runSearch(state, path, formulas[state.range(0)], SortCriterion::Prevalence, nullptr);
}

void BM_Generated10k(benchmark::State& state) {
    GeneratedKb& kb = generated10k();
    const Formula formulas[] = {
        {},
        {{kb.signs.at(0)}, {}},
        {{kb.signs.at(0), QStringLiteral("or"), kb.signs.at(1), QStringLiteral("not"),
          kb.signs.at(2)},
         {QStringLiteral("and"), kb.exams.at(0)}},
    };
    runSearch(state, kb.path, formulas[state.range(0)],
              state.range(1) == 0 ? SortCriterion::Prevalence : SortCriterion::Probability,
              nullptr);
}

void BM_Generated10kWithLearning(benchmark::State& state) {
    GeneratedKb& kb = generated10k();
    LearningList learning;
    std::mt19937 random(99);
    std::uniform_int_distribution<int> pathology(0, 9999);
    std::uniform_int_distribution<qsizetype> sign(0, 9);
    for (int i = 0; i < state.range(0); ++i) {
        learning.appendRecord(QStringLiteral("Pathologie ") + QString::number(pathology(random)),
                              kb.signs.at(sign(random)), QStringLiteral("+2"));
    }
    runSearch(state, kb.path, {{kb.signs.at(0), QStringLiteral("or"), kb.signs.at(1)}, {}},
              SortCriterion::Prevalence, &learning);
}

// Arguments: the formula (0 empty, 1 one sign, 2 signs and an exam).
BENCHMARK(BM_ShippedKb)
    ->ArgName("formula")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Arguments: the formula as above, then the sort (0 prevalence, 1 probability).
BENCHMARK(BM_Generated10k)
    ->ArgNames({"formula", "probability"})
    ->ArgsProduct({{0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// Argument: the number of learned records.
BENCHMARK(BM_Generated10kWithLearning)
    ->ArgName("records")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
