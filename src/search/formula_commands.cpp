/*
 * Edits the sign and exam formulas in place and reports what the window has to do next. Additions
 * leave the search to the caller. Removals shorten the list first, then refresh the suggestions
 * through the search callback, which returns true on failure, and finally report whether anything
 * is left in either formula.
 */
#include "search/formula_commands.h"

#include "search/formula.h"
#include "search/formula_rules.h"

namespace symptora {

SignValidation Valider_S(QStringList& scList, const QString& text, const QStringList& items) {
    if (text.isEmpty()) {
        return SignValidation::Nothing;
    }
    // Tested before the items, so a sign already in the formula is reported as such even when it
    // is no longer offered.
    if (containsIgnoringCase(scList, text)) {
        return SignValidation::AlreadySelected;
    }
    if (!containsIgnoringCase(items, text)) {
        return SignValidation::Recognise;
    }
    AddSC(scList, text, items);
    return SignValidation::Added;
}

bool AddSC(QStringList& scList, const QString& text, const QStringList& items) {
    if (text == op::Open || text == op::Close) {
        scList.append(text);
        return true;
    }
    if (text.isEmpty()) {
        return false;
    }
    const qsizetype item = indexOfIgnoringCase(items, text);
    if (item < 0) {
        return false;
    }
    // After "a", adding "b" gives "a", "and", "b"; after "a", "or" it gives "a", "or", "b". A
    // closing parenthesis is not among the exceptions, so it also gets the "and".
    if (!scList.isEmpty()) {
        const QString& last = scList.last();
        if (last != op::And && last != op::Not && last != op::Or && last != op::Ignore &&
            last != op::Open) {
            scList.append(op::And);
        }
    }
    scList.append(items.at(item));
    return true;
}

OperatorOutcome OperatorSC(QStringList& scList, const QString& op, const QString& boxText,
                           bool itemSelected) {
    OperatorOutcome outcome;
    if (!boxText.isEmpty()) {
        if (itemSelected && !scList.isEmpty()) {
            scList.append(op);
            outcome.appended = true;
        }
        return outcome;
    }
    scList.append(op);
    outcome.appended = true;
    outcome.redraw = true;
    outcome.contextSearch = op == op::Ignore;
    return outcome;
}

void OperatorEC(QStringList& ecList, const QString& op) {
    ecList.append(op);
    NormalizeEC(ecList);
}

void Valider_EC(QStringList& ecList, const QString& examEntry) {
    // An empty formula gets a leading "and" too, so a first exam x is stored as "and", "x".
    // RemoveLastExam relies on this pairing of operator and exam.
    if (ecList.isEmpty() || !isExamOperator(ecList.last())) {
        ecList.append(op::And);
    }
    ecList.append(examEntry);
}

void DeleteSC(const QStringList& scList, const QStringList& ecList, const ContextSearch& search) {
    // A formula of three elements is tried with 3, 2, then 1, stopping at the first success. An
    // empty one goes straight to the search below.
    for (qsizetype n = scList.size(); n >= 1; --n) {
        if (!search(scList.mid(0, n), ecList)) {
            return;
        }
    }
    // One empty entry: "S LIKE '%%'", which every pathology with sign lines satisfies.
    search(QStringList{QString()}, ecList);
}

bool DeleteEC(QStringList& ecList, const QStringList& scList, const ContextSearch& search) {
    if (ecList.size() == 1 && isExamOperator(ecList.first())) {
        ecList.clear();
        search(scList, ecList);
        return true;
    }
    // Unlike DeleteSC, this has no last resort when every beginning fails.
    for (qsizetype n = ecList.size(); n >= 1; --n) {
        if (!search(scList, ecList.mid(0, n))) {
            break;
        }
    }
    return false;
}

namespace {

Removal afterRemoval(const QStringList& scList, const QStringList& ecList) {
    Removal removal;
    removal.formulaChanged = true;
    removal.formulaEmpty = scList.isEmpty() && ecList.isEmpty();
    removal.search = removal.formulaEmpty ? SearchMode::Context : SearchMode::List;
    return removal;
}

} // namespace

Removal RemoveLastSign(QStringList& scList, const QStringList& ecList, const QString& boxText,
                       const ContextSearch& search) {
    if (!boxText.isEmpty()) {
        return Removal{.typingCleared = true};
    }
    if (scList.isEmpty()) {
        return {};
    }
    bool ignored = false;
    // The "ignore" goes with its sign, otherwise it would apply to the next sign added: "a",
    // "and", "ignore", "b" becomes "a", "and". Without it, a single element is removed.
    if (scList.size() >= 2 && scList.at(scList.size() - 2) == op::Ignore) {
        scList.removeLast();
        ignored = true;
    }
    scList.removeLast();
    DeleteSC(scList, ecList, search);
    Removal removal = afterRemoval(scList, ecList);
    removal.ignoredSignRemoved = ignored;
    return removal;
}

Removal RemoveLastExam(QStringList& ecList, const QStringList& scList, const QString& examText,
                       const ContextSearch& search) {
    if (!examText.isEmpty()) {
        return Removal{.typingCleared = true};
    }
    if (ecList.isEmpty()) {
        return {};
    }
    // The exam, then its operator. A lone operator left by the first removal has already
    // gone with DeleteEC; there is nothing more to remove then.
    for (int pass = 0; pass < 2 && !ecList.isEmpty(); ++pass) {
        ecList.removeLast();
        DeleteEC(ecList, scList, search);
    }
    return afterRemoval(scList, ecList);
}

} // namespace symptora
