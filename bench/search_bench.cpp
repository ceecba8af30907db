// Speed of one search as the main window runs it (FormuleReq then Requette), beside the
// bare execution of its statement.
#include "core/kb_connection.h"
#include "core/kb_query.h"
#include "core/kb_schema.h"
#include "search/data_rows.h"
#include "search/diagnostic_search.h"
#include "search/formula_query.h"
#include "search/kb_lines.h"
#include "search/learning_list.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <vector>

using namespace symptora;

namespace {

// Times whole searches, condition building then query, on a generated knowledge base and on a copy
// of the shipped one. Each base is built on first use and then shared, so a benchmark that changed
// it would alter the input of those run after it. runSearch alternates a timed search with a bare
// run of the same statement and reports both medians and their ratio, while the first-search and
// near-miss cases call Requette directly and rely on the library's timing. The registrations at
// the end supply the numbers that select formula, mode, sort, learned records or near misses.
const QStringList kWords{
    QStringLiteral("douleur"),   QStringLiteral("thoracique"), QStringLiteral("abdominale"),
    QStringLiteral("fièvre"),    QStringLiteral("toux"),       QStringLiteral("sèche"),
    QStringLiteral("éruption"),  QStringLiteral("cutanée"),    QStringLiteral("vomissements"),
    QStringLiteral("céphalées"), QStringLiteral("intenses"),   QStringLiteral("brutale"),
    QStringLiteral("chronique"), QStringLiteral("nocturne"),   QStringLiteral("œdème"),
    QStringLiteral("membres"),   QStringLiteral("inférieurs"), QStringLiteral("dyspnée"),
};

// The two words are drawn independently and may be the same; the index at the end is what keeps
// the phrases of one list distinct, as in "Toux nocturne 12".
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
    // Must stay declared before path: members are initialised in declaration order and path is
    // derived from dir. Its destructor removes the folder and the base in it.
    QTemporaryDir dir;
    QString path;

    explicit GeneratedKb(int pathologies) : path(dir.filePath(QStringLiteral("Data.kbx"))) {
        // The fixed seed repeats the same draws at each run of a given build, so timings from
        // separate runs concern the same base.
        std::mt19937 random(1234);
        // For 10000 pathologies this gives 10000 / 5 + 50 = 2050 signs, and the next loop 10000 /
        // 15 + 20 = 686 exams. The added constants keep both lists filled for a small base, since
        // the index distributions below need a last index of at least 0.
        for (int i = 0; i < pathologies / 5 + 50; ++i) {
            signs.append(phrase(random, i));
        }
        for (int i = 0; i < pathologies / 15 + 20; ++i) {
            // Three successive exams share a number before the colon: i = 3, 4 and 5 all give
            // "Examen 1", followed by different phrases.
            exams.append(QStringLiteral("Examen ") + QString::number(i / 3) +
                         QStringLiteral(" : ") + phrase(random, i));
        }
        KbConnection::createFile(path);
        KbConnection connection(path);
        createKbSchema(connection);
        // One transaction spans the inserts; without it SQLite would commit each row on its own,
        // which makes filling a large base far slower.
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
            // The count is drawn once, when the loop starts. Signs are drawn with replacement, so
            // a pathology can carry the same sign twice.
            for (int n = lineCount(random); n > 0; --n) {
                QString line = (percent(random) < 20 ? QStringLiteral("*") : QString()) +
                               signs.at(sign(random));
                if (percent(random) < 70) {
                    // The remainder is 0 to 4, hence a weight of 1 to 5 with equal odds: a draw of
                    // 37 gives 37 % 5 = 2 and the line ends in " | 3".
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
            // A pathology that drew no exam stores "0" rather than an empty text.
            insert.bindValue(QStringLiteral(":e"), examLines.isEmpty()
                                                       ? QStringLiteral("0")
                                                       : examLines.join(QStringLiteral("\r\n")));
            // Cycles through the five values so that they are evenly spread: p = 7 takes index 2,
            // "f23". Four of the five contain "f", the sex the searches below ask for.
            insert.bindValue(QStringLiteral(":i"), eligibility.at(p % eligibility.size()));
            insert.execSql();
        }
        transaction.commit();
    }
};

// A copy of the shipped knowledge base when the build produced one.
struct ShippedKb {
    QTemporaryDir dir;
    // Left empty when there is no usable base; the benchmarks test it and skip themselves.
    QString path;
    QStringList signs; // the first five signs of the most prevalent pathology
    QString exam;

    ShippedKb() {
        const QString shipped = QStringLiteral(SYMPTORA_KB_FILE);
        if (!QFile::exists(shipped)) {
            return;
        }
        path = dir.filePath(QStringLiteral("Data.kbx"));
        QFile::copy(shipped, path);
        // The copy must be writable by its owner whatever the mode of the shipped file.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        KbConnection connection(path);
        KbQuery query(connection);
        query.setSql(QStringLiteral("select S, E from Data ORDER BY F DESC"));
        query.open();
        // A base without rows is treated like an absent one: clearing path makes the benchmarks
        // skip instead of searching with empty signs.
        if (query.eof()) {
            path.clear();
            return;
        }
        // Only the first row, the one with the highest F, is read. Splitting on the line feed
        // leaves the carriage return of a "\r\n" ending in place, and trimmed() removes it before
        // GetSC sees the line.
        for (const QString& line : query.fieldText(QStringLiteral("S")).split(u'\n')) {
            if (signs.size() < 5) {
                signs.append(GetSC(line.trimmed()));
            }
        }
        exam = GetSC(query.fieldText(QStringLiteral("E")).split(u'\n').first().trimmed());
    }
};

// Signs and operator words alternate in signs, as in {a, "or", b}. A filled exams list starts with
// the operator that joins it to the signs, as in {"and", exam}.
struct Formula {
    QStringList signs;
    QStringList exams;
};

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Takes its argument by value because it sorts it. With an even count it returns the upper of the
// two middle values, 3 for {1, 2, 3, 4}, and with no values 0.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// The limit: the very statement of the search run on the same connection with the same
// like function, its rows walked and P, F, S and E read as text, nothing else.
qint64 runBareStatement(KbConnection& connection, const Condition& condition) {
    const QByteArray sql = diagnosisStatement(condition).toUtf8();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(connection.handle(), sql.constData(), static_cast<int>(sql.size()),
                           &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return -1;
    }
    for (const auto& [name, value] : condition.values) {
        const QByteArray bound = value.toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, which is required here: bound is destroyed
        // at the end of each pass, before the statement is stepped.
        sqlite3_bind_text(statement,
                          sqlite3_bind_parameter_index(statement, name.toUtf8().constData()),
                          bound.constData(), static_cast<int>(bound.size()), SQLITE_TRANSIENT);
    }
    const int columns = sqlite3_column_count(statement);
    std::vector<int> read;
    for (int c = 0; c < columns; ++c) {
        // Names are compared in upper case so that the match does not depend on how the statement
        // spells them. Resolving them once keeps string comparisons out of the row loop.
        const QByteArray column = QByteArray(sqlite3_column_name(statement, c)).toUpper();
        if (column == "P" || column == "F" || column == "S" || column == "E") {
            read.push_back(c);
        }
    }
    qint64 bytes = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (const int c : read) {
            // The text is requested before its length: this call converts a number such as F to
            // text, and the length that follows is then that of the converted form.
            benchmark::DoNotOptimize(sqlite3_column_text(statement, c));
            bytes += sqlite3_column_bytes(statement, c);
        }
    }
    sqlite3_finalize(statement);
    return bytes;
}

// One search as the program runs it (the Data table read once beforehand, as at the first
// search), each iteration beside one run of the bare statement so both are timed under the
// same conditions; "ratio" is the search's CPU time over the bare statement's.
void runSearch(benchmark::State& state, const QString& path, const Formula& formula,
               SearchMode mode, SortCriterion sort, const LearningList* learning) {
    KbConnection connection(path);
    KbQuery query(connection);
    DataRows rows;
    const PatientContext patient{QStringLiteral("f"), QString()};
    const auto search = [&] {
        // Each search starts from its own copy, and the same copy goes on to Requette, so a change
        // made to it while the condition is built reaches the request but not the next iteration.
        QStringList signs = formula.signs;
        const Condition condition = FormuleReq(signs, formula.exams, patient);
        return std::pair{condition,
                         Requette(query, condition,
                                  {mode, sort, signs, formula.exams, patient, learning, &rows})};
    };
    // This untimed search fills rows before the measurements and reports a failing formula as an
    // error instead of timing it.
    if (const auto [condition, first] = search(); first.failed) {
        state.SkipWithError(first.error.toStdString().c_str());
        return;
    }
    std::vector<double> searchMs;
    std::vector<double> bareMs;
    qint64 diagnoses = 0;
    for (auto _ : state) {
        // The pause keeps the bare run out of the library's own time. The condition is built
        // before the clock is read, so bare_ms covers the statement alone while search_ms also
        // includes FormuleReq.
        state.PauseTiming();
        QStringList signs = formula.signs;
        const Condition condition = FormuleReq(signs, formula.exams, patient);
        double start = threadCpuMs();
        benchmark::DoNotOptimize(runBareStatement(connection, condition));
        bareMs.push_back(threadCpuMs() - start);
        state.ResumeTiming();

        start = threadCpuMs();
        const auto [searched, result] = search();
        searchMs.push_back(threadCpuMs() - start);
        diagnoses = static_cast<qint64>(result.rows.size());
        benchmark::DoNotOptimize(result.rows.data());
    }
    state.counters["diagnoses"] = static_cast<double>(diagnoses);
    state.counters["bare_ms"] = median(bareMs);
    state.counters["search_ms"] = median(searchMs);
    // A 6 ms search beside a 4 ms statement gives 1.5. The floor of 1e-6 ms prevents a division by
    // zero when the bare median is 0.
    state.counters["ratio"] = median(searchMs) / std::max(median(bareMs), 1e-6);
}

// Built at the first call, so a run filtered to other benchmarks does not pay for it, and kept
// until the program ends.
GeneratedKb& generated10k() {
    static GeneratedKb kb(10000);
    return kb;
}

ShippedKb& shipped() {
    static ShippedKb kb;
    return kb;
}

// The cases of every base: 0 empty formula, 1 one sign, 2 two signs with "or" and "not",
// 3 one sign and an exam.
Formula formulaCase(int index, const QStringList& signs, const QString& exam) {
    switch (index) {
    case 1:
        return {{signs.value(0)}, {}};
    case 2:
        return {{signs.value(0), QStringLiteral("or"), signs.value(1), QStringLiteral("not"),
                 signs.value(2)},
                {}};
    case 3:
        return {{signs.value(0)}, {QStringLiteral("and"), exam}};
    default:
        return {};
    }
}

// Arguments of every search case: the formula (above), the mode (0 list, 1 context), the
// sort (0 prevalence, 1 probability).
void searchCase(benchmark::State& state, const QString& path, const QStringList& signs,
                const QString& exam) {
    const Formula formula = formulaCase(static_cast<int>(state.range(0)), signs, exam);
    runSearch(state, path, formula, state.range(1) == 0 ? SearchMode::List : SearchMode::Context,
              state.range(2) == 0 ? SortCriterion::Prevalence : SortCriterion::Probability,
              nullptr);
}

void BM_ShippedKb(benchmark::State& state) {
    ShippedKb& kb = shipped();
    if (kb.path.isEmpty()) {
        state.SkipWithError("no shipped knowledge base in this build");
        return;
    }
    searchCase(state, kb.path, kb.signs, kb.exam);
}

void BM_Generated10k(benchmark::State& state) {
    GeneratedKb& kb = generated10k();
    searchCase(state, kb.path, kb.signs, kb.exams.at(0));
}

void BM_Generated10kWithLearning(benchmark::State& state) {
    GeneratedKb& kb = generated10k();
    LearningList learning;
    std::mt19937 random(99);
    // The bound must follow the size given in generated10k(), whose pathologies are numbered 0 to
    // 9999. Signs come from the first ten and the formula uses two of them, so about a fifth of
    // the records concern a searched sign.
    std::uniform_int_distribution<int> pathology(0, 9999);
    std::uniform_int_distribution<qsizetype> sign(0, 9);
    for (int i = 0; i < state.range(0); ++i) {
        learning.appendRecord(QStringLiteral("Pathologie ") + QString::number(pathology(random)),
                              kb.signs.at(sign(random)), QStringLiteral("+2"));
    }
    runSearch(state, kb.path, {{kb.signs.at(0), QStringLiteral("or"), kb.signs.at(1)}, {}},
              SearchMode::List, SortCriterion::Prevalence, &learning);
}

// The first search of a run, which reads the Data table once.
void BM_Generated10kFirstSearch(benchmark::State& state) {
    GeneratedKb& kb = generated10k();
    KbConnection connection(kb.path);
    KbQuery query(connection);
    for (auto _ : state) {
        // Declared inside the loop so that every iteration starts with an empty table; the
        // connection is opened outside and is not timed.
        DataRows rows;
        QStringList signs{kb.signs.at(0)};
        const Condition condition = FormuleReq(signs, {}, {});
        benchmark::DoNotOptimize(
            Requette(query, condition,
                     {SearchMode::List, SortCriterion::Prevalence, signs, {}, {}, nullptr, &rows}));
    }
}

// A five-entry "and" formula on the kept table, without and with the near misses (argument
// near): the pass that finds them must cost no more than the search itself.
void nearMissCase(benchmark::State& state, const QString& path, const QStringList& signs) {
    KbConnection connection(path);
    KbQuery query(connection);
    DataRows rows;
    QStringList formula;
    for (qsizetype i = 0; i < 5 && i < signs.size(); ++i) {
        // The operator goes in before each sign but the first, so five signs make nine entries and
        // the formula never ends on "and".
        if (!formula.isEmpty()) {
            formula.append(QStringLiteral("and"));
        }
        formula.append(signs.at(i));
    }
    const PatientContext patient{QStringLiteral("f"), QStringLiteral("2")};
    SearchRequest request{
        SearchMode::List, SortCriterion::Prevalence, formula, {}, patient, nullptr, &rows};
    request.nearMisses = state.range(0) != 0;
    size_t found = 0;
    for (auto _ : state) {
        QStringList signsCopy = formula;
        const SearchResult result = Requette(query, FormuleReq(signsCopy, {}, patient), request);
        // Adds both lists, so the counter shows how many near misses came on top of the ordinary
        // rows when near goes from 0 to 1.
        found = result.rows.size() + result.nearMisses.size();
        benchmark::DoNotOptimize(result);
    }
    state.counters["rows_and_near_misses"] = static_cast<double>(found);
}

void BM_ShippedNearMisses(benchmark::State& state) {
    ShippedKb& kb = shipped();
    if (kb.path.isEmpty()) {
        state.SkipWithError("no shipped knowledge base in this build");
        return;
    }
    nearMissCase(state, kb.path, kb.signs);
}

void BM_Generated10kNearMisses(benchmark::State& state) {
    GeneratedKb& kb = generated10k();
    nearMissCase(state, kb.path, kb.signs);
}

// Gives nine cases: four formulas under two sorts, plus the empty formula in context mode. Each is
// repeated five times and only the aggregates are printed.
void searchArguments(benchmark::internal::Benchmark* b) {
    b->ArgNames({"formula", "context", "probability"});
    for (int formula = 0; formula <= 3; ++formula) {
        b->Args({formula, 0, 0});
        b->Args({formula, 0, 1});
    }
    b->Args({0, 1, 0});
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

BENCHMARK(BM_ShippedKb)->Apply(searchArguments);
BENCHMARK(BM_Generated10k)->Apply(searchArguments);
// Argument: the number of learned records.
BENCHMARK(BM_Generated10kWithLearning)
    ->ArgName("records")
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
// The iteration count is fixed because each iteration reads the whole table again.
BENCHMARK(BM_Generated10kFirstSearch)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShippedNearMisses)->ArgName("near")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Generated10kNearMisses)
    ->ArgName("near")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

// Expands to main(), so it has to stand outside the unnamed namespace to be the program's entry
// point.
BENCHMARK_MAIN();
