#include "blind_harness.h"

#include "core/kb_query.h"
#include "reasoning/sign_recognition.h"
#include "reasoning/smart_compare.h"
#include "reasoning/typed_negation.h"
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

QStringList signFormula(const QStringList& asserted, const QStringList& ignored,
                        const QStringList& negated) {
    QStringList formula = andFormula(asserted);
    for (const QString& sign : negated) {
        if (!formula.isEmpty()) {
            formula.append(op::And);
        }
        formula.append(op::Not);
        formula.append(sign);
    }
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

BlindHarness::BlindHarness(KbQuery& query, NameTable names, Mode mode)
    : query_(query), names_(std::move(names)), mode_(mode) {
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
    const QStringList offered =
        RechercheSC(query_, table, finding, patient, vocabulary_, RecognitionReach::EveryWord);
    QStringList candidates = offered;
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
    if (best.shared == 0 || !enough) {
        return Choice{};
    }
    best.offered = static_cast<int>(offered.indexOf(best.entry));
    return best;
}

TypedFinding BlindHarness::recognise(const QString& finding, const PatientContext& patient) {
    const Choice sign = choose(QStringLiteral("SC"), finding, patient);
    // A sign holding every word leaves no exam anything more to share.
    const Choice exam = !sign.entry.isEmpty() && sign.shared >= sign.words
                            ? Choice{}
                            : choose(QStringLiteral("EC"), finding, patient);
    if (!exam.entry.isEmpty() && exam.shared > sign.shared) {
        return {finding, exam.entry, TypedFinding::Kind::Exam, exam.offered};
    }
    if (!sign.entry.isEmpty()) {
        return {finding, sign.entry, TypedFinding::Kind::Sign, sign.offered};
    }
    return {finding, {}, TypedFinding::Kind::Unrecognised};
}

bool BlindHarness::evokesSomething(const QStringList& signs, const QStringList& exams,
                                   const PatientContext& patient) {
    QStringList formula = signs;
    // As the search reads the formula: context signs that only weigh, generic forms.
    rows_.ensureLoaded(query_);
    const Condition condition =
        withSignHierarchy(FormuleReq(formula, exams, patient), rows_.hierarchy());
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

QStringList BlindHarness::resolve(const QStringList& accepted) const {
    QStringList targets;
    auto add = [&](const QString& name) {
        if (!targets.contains(name)) {
            targets.append(name);
        }
    };
    for (const QString& name : accepted) {
        if (searchWords_.contains(name)) {
            add(name);
        }
        for (const QString& base : names_.baseNames.value(name.toCaseFolded())) {
            if (searchWords_.contains(base)) {
                add(base);
            }
        }
    }
    // A reviewed table says which pathologies a name means; without one, the name search's
    // words stand in for it.
    if (!targets.isEmpty() || names_.present) {
        return targets;
    }
    for (const QString& name : accepted) {
        const QString words = u' ' + joinedWords(name) + u' ';
        for (auto it = searchWords_.cbegin(); it != searchWords_.cend(); ++it) {
            if (it.value().contains(words)) {
                add(it.key());
                break;
            }
        }
        if (!targets.isEmpty()) {
            break;
        }
    }
    return targets;
}

BlindResult BlindHarness::run(const BlindCase& blind) {
    const PatientContext patient{blind.sex, blind.band};
    BlindResult result;
    QStringList asserted;
    QStringList negated;
    QStringList ignored;
    QStringList exams;
    QSet<QString> entered;
    // Enters the finding in list (when it still evokes something, or always in strict mode)
    // and says whether it went in.
    auto enter = [&](TypedFinding& finding, QStringList& list) {
        list.append(finding.entry);
        const bool evokes =
            evokesSomething(signFormula(asserted, ignored, negated), examFormula(exams), patient);
        if (evokes || mode_ == Mode::Strict) {
            finding.emptied = !evokes;
            return true;
        }
        list.removeLast();
        return false;
    };
    for (const QString& text : blind.findings) {
        // As the sign entry reads it: "pas de fièvre" enters "Fièvre" with "not".
        const symptora::TypedFinding typed = readTypedNegation(text);
        TypedFinding finding = recognise(typed.absent ? typed.phrase : text, patient);
        finding.text = text;
        if (typed.absent && finding.kind == TypedFinding::Kind::Exam) {
            finding = TypedFinding{text, {}, TypedFinding::Kind::Unrecognised};
        }
        if (finding.kind != TypedFinding::Kind::Unrecognised && entered.contains(finding.entry)) {
            finding.kind = TypedFinding::Kind::Repeated;
        } else if (finding.kind == TypedFinding::Kind::Sign && typed.absent) {
            entered.insert(finding.entry);
            finding.kind = enter(finding, negated) ? TypedFinding::Kind::NegatedSign
                                                   : TypedFinding::Kind::IgnoredSign;
            if (finding.kind == TypedFinding::Kind::IgnoredSign) {
                ignored.append(finding.entry);
            }
        } else if (finding.kind == TypedFinding::Kind::Sign) {
            entered.insert(finding.entry);
            if (!enter(finding, asserted)) {
                ignored.append(finding.entry);
                finding.kind = TypedFinding::Kind::IgnoredSign;
            }
        } else if (finding.kind == TypedFinding::Kind::Exam) {
            entered.insert(finding.entry);
            if (!enter(finding, exams)) {
                finding.kind = TypedFinding::Kind::DroppedExam;
            }
        }
        result.findings.append(finding);
    }
    result.signs = signFormula(asserted, ignored, negated);
    result.exams = examFormula(exams);
    result.targets =
        resolve(blind.accepted.isEmpty() ? QStringList{blind.expected} : blind.accepted);
    result.ranking = rankFormula(
        query_, result.signs, result.exams, patient,
        result.targets.isEmpty() ? QStringList{blind.expected} : result.targets, &rows_);
    if (result.ranking.failed) {
        result.outcome = BlindOutcome::Failed;
    } else if (result.ranking.rank >= 0 && result.ranking.rank < 3) {
        result.outcome = BlindOutcome::TopThree;
    } else if (result.ranking.rank >= 3) {
        result.outcome = BlindOutcome::BelowThree;
    } else if (result.targets.isEmpty()) {
        result.outcome = BlindOutcome::NotInBase;
    } else {
        // The first pathology the patient allows tells what the formula lacks.
        const auto allowed =
            std::find_if(result.targets.cbegin(), result.targets.cend(), [&](const QString& p) {
                return holds(p, QStringLiteral("I"), patient.sex) &&
                       holds(p, QStringLiteral("I"), patient.band);
            });
        if (allowed == result.targets.cend()) {
            result.outcome = BlindOutcome::ExcludedByPatient;
        } else {
            result.outcome = BlindOutcome::ExcludedByFormula;
            for (const QString& sign : asserted) {
                if (!holds(*allowed, QStringLiteral("S"), sign)) {
                    result.excludingEntries.append(sign);
                }
            }
            for (const QString& sign : negated) {
                if (holds(*allowed, QStringLiteral("S"), u'*' + sign)) {
                    result.excludingEntries.append(QStringLiteral("not ") + sign);
                }
            }
            for (const QString& exam : exams) {
                if (!holds(*allowed, QStringLiteral("E"), exam)) {
                    result.excludingEntries.append(exam);
                }
            }
        }
    }
    return result;
}

} // namespace symptora::kbtool
