#include "blind_harness.h"

#include "core/kb_query.h"
#include "reasoning/sign_recognition.h"
#include "reasoning/smart_compare.h"
#include "search/formula.h"
#include "search/formula_query.h"

#include <QSet>
#include <algorithm>

namespace symptora::kbtool {

namespace {

QString joinedWords(const QString& text) {
    return normalizePhrase(text).join(u' ');
}

QHash<QString, QString> vocabularyWords(KbQuery& query, const QString& table) {
    QHash<QString, QString> words;
    query.setSql(QStringLiteral("select S, Exp from %1").arg(table));
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        const QString s = query.fieldText(QStringLiteral("S"));
        words.insert(s, joinedWords(s + u' ' + query.fieldText(QStringLiteral("Exp"))));
    }
    return words;
}

// The finding's words that match a word of the text, as the recognition's spelling
// correction would match them.
int sharedWords(const QStringList& finding, const QString& text) {
    const QStringList words = distinctSortedWords(text);
    int shared = 0;
    for (const QString& word : finding) {
        shared += words.contains(BestWordMatch(words, word)) ? 1 : 0;
    }
    return shared;
}

} // namespace

QStringList signFormula(const QStringList& asserted, const QStringList& ignored) {
    QStringList formula = andFormula(asserted);
    for (const QString& sign : ignored) {
        formula.append(op::Ignore);
        formula.append(sign);
    }
    return formula;
}

QStringList examFormula(const QStringList& exams) {
    QStringList formula;
    for (const QString& exam : exams) {
        formula.append(op::And);
        formula.append(exam);
    }
    return formula;
}

BlindHarness::BlindHarness(KbQuery& query) : query_(query) {
    query_.setSql(QStringLiteral("select V from Prm where T = 'MS'"));
    query_.open();
    stopWords_ = query_.eof() ? QString() : query_.fieldText(QStringLiteral("V"));
    signWords_ = vocabularyWords(query_, QStringLiteral("SC"));
    examWords_ = vocabularyWords(query_, QStringLiteral("EC"));
    query_.setSql(QStringLiteral("select P, RP from Data"));
    query_.open();
    for (query_.first(); !query_.eof(); query_.next()) {
        searchWords_.insert(query_.fieldText(QStringLiteral("P")),
                            u' ' + joinedWords(query_.fieldText(QStringLiteral("RP"))) + u' ');
    }
}

BlindHarness::Choice BlindHarness::choose(const QString& table, const QString& finding,
                                          const PatientContext& patient) {
    QStringList words;
    for (const QString& word : normalizePhrase(finding)) {
        if (!stopWords_.contains(u' ' + word + u' ')) {
            words.append(word);
        }
    }
    const QHash<QString, QString>& vocabulary = table == u"EC" ? examWords_ : signWords_;
    Choice best;
    best.words = static_cast<int>(words.size());
    // Only full matches: the closest rows offered when nothing matches every word are for a
    // physician to confirm or decline in the Suggestion window; taken blindly they enter
    // findings the case does not have.
    QStringList candidates =
        RechercheSC(query_, table, finding, patient, vocabulary_, RecognitionReach::EveryWord);
    // Ties go to the first candidate: in code order, not the reader's, so that the figures
    // stay comparable from one edition of the base to the next.
    std::sort(candidates.begin(), candidates.end(), [](const QString& x, const QString& y) {
        return QString::compare(x, y, Qt::CaseInsensitive) < 0;
    });
    for (const QString& candidate : std::as_const(candidates)) {
        // The row's name and search words; a later row must share more to win a tie.
        const int shared = sharedWords(words, vocabulary.value(candidate));
        if (shared > best.shared) {
            best.entry = candidate;
            best.shared = shared;
        }
    }
    // The recognition drops the typed words that no row knows and offers what the rest
    // match: a row that holds only a small part of what was typed is not what the
    // physician meant. The exam list is turned to only for a finding that names an exam.
    const bool enough =
        table == u"EC" ? 2 * best.shared > words.size() : 2 * best.shared >= words.size();
    return best.shared > 0 && enough ? best : Choice{};
}

TypedFinding BlindHarness::recognise(const QString& finding, const PatientContext& patient) {
    const Choice sign = choose(QStringLiteral("SC"), finding, patient);
    // A sign holding every word leaves no exam anything more to share.
    const Choice exam = !sign.entry.isEmpty() && sign.shared >= sign.words
                            ? Choice{}
                            : choose(QStringLiteral("EC"), finding, patient);
    if (!exam.entry.isEmpty() && exam.shared > sign.shared) {
        return {finding, exam.entry, TypedFinding::Kind::Exam};
    }
    if (!sign.entry.isEmpty()) {
        return {finding, sign.entry, TypedFinding::Kind::Sign};
    }
    return {finding, {}, TypedFinding::Kind::Unrecognised};
}

bool BlindHarness::evokesSomething(const QStringList& signs, const QStringList& exams,
                                   const PatientContext& patient) {
    QStringList formula = signs;
    const Condition condition = FormuleReq(formula, exams, patient);
    // Existence only: the first row answers, without the texts the ranking reads.
    query_.setSql(QStringLiteral("select P from Data where ") + condition.sql +
                  QStringLiteral(" limit 1"));
    for (const auto& [name, value] : condition.values) {
        query_.bindValue(name, value);
    }
    query_.open();
    return query_.recordCount() > 0;
}

bool BlindHarness::holds(const QString& pathology, const QString& column, const QString& text) {
    // The same "contains" test as the formula's, on one pathology.
    query_.setSql(QStringLiteral("select P from Data where P = :p and %1 LIKE :c").arg(column));
    query_.bindValue(QStringLiteral(":p"), pathology);
    query_.bindValue(QStringLiteral(":c"), QString(u'%' + text + u'%'));
    query_.open();
    return query_.recordCount() > 0;
}

QString BlindHarness::resolve(const QString& expected) const {
    if (searchWords_.contains(expected)) {
        return expected;
    }
    const QString name = u' ' + joinedWords(expected) + u' ';
    for (auto it = searchWords_.cbegin(); it != searchWords_.cend(); ++it) {
        if (it.value().contains(name)) {
            return it.key();
        }
    }
    return {};
}

BlindResult BlindHarness::run(const BlindCase& blind) {
    const PatientContext patient{blind.sex, blind.band};
    BlindResult result;
    QStringList asserted;
    QStringList ignored;
    QStringList exams;
    QSet<QString> entered;
    for (const QString& text : blind.findings) {
        TypedFinding finding = recognise(text, patient);
        if (finding.kind != TypedFinding::Kind::Unrecognised && entered.contains(finding.entry)) {
            finding.kind = TypedFinding::Kind::Repeated;
        } else if (finding.kind == TypedFinding::Kind::Sign) {
            entered.insert(finding.entry);
            if (evokesSomething(signFormula(asserted + QStringList{finding.entry}, ignored),
                                examFormula(exams), patient)) {
                asserted.append(finding.entry);
            } else {
                ignored.append(finding.entry);
                finding.kind = TypedFinding::Kind::IgnoredSign;
            }
        } else if (finding.kind == TypedFinding::Kind::Exam) {
            entered.insert(finding.entry);
            if (evokesSomething(signFormula(asserted, ignored),
                                examFormula(exams + QStringList{finding.entry}), patient)) {
                exams.append(finding.entry);
            } else {
                finding.kind = TypedFinding::Kind::DroppedExam;
            }
        }
        result.findings.append(finding);
    }
    result.signs = signFormula(asserted, ignored);
    result.exams = examFormula(exams);
    result.target = resolve(blind.expected);
    result.ranking = rankFormula(query_, result.signs, result.exams, patient,
                                 result.target.isEmpty() ? blind.expected : result.target, &rows_);
    if (result.ranking.failed) {
        result.outcome = BlindOutcome::Failed;
    } else if (result.ranking.rank >= 0 && result.ranking.rank < 3) {
        result.outcome = BlindOutcome::TopThree;
    } else if (result.ranking.rank >= 3) {
        result.outcome = BlindOutcome::BelowThree;
    } else if (result.target.isEmpty()) {
        result.outcome = BlindOutcome::NotInBase;
    } else if (!holds(result.target, QStringLiteral("I"), patient.sex) ||
               !holds(result.target, QStringLiteral("I"), patient.band)) {
        result.outcome = BlindOutcome::ExcludedByPatient;
    } else {
        result.outcome = BlindOutcome::ExcludedByFormula;
        for (const QString& sign : asserted) {
            if (!holds(result.target, QStringLiteral("S"), sign)) {
                result.excludingEntries.append(sign);
            }
        }
        for (const QString& exam : exams) {
            if (!holds(result.target, QStringLiteral("E"), exam)) {
                result.excludingEntries.append(exam);
            }
        }
    }
    return result;
}

} // namespace symptora::kbtool
