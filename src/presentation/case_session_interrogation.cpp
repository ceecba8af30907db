// The interrogation mode: the questions on the signs of the leading hypotheses and what each
// answer does to the formula. The steps run in a loop, so a long questioning never deepens
// the stack.
#include "core/kb_query.h"
#include "core/messages.h"
#include "presentation/case_session.h"
#include "presentation/case_session_guarded.h"
#include "presentation/case_view.h"
#include "presentation/interrogation_view.h"
#include "presentation/message_boxes.h"
#include "search/formula.h"
#include "search/hypothesis_signs.h"
#include "search/patient_filter.h"

#include <algorithm>

namespace symptora {

namespace {

// Questions the physician about the signs of one hypothesis after another, until a step returns
// false. Each step takes the row of result_ at interrogationPosition_ and asks about its first
// sign that SCList_ does not hold. Yes, No and Ignore go into the formula through enterKnownSign,
// while a rejection only extends RejectedHypotheses_; both then choose the current row again. The
// steps need a successful search first, which SB_Interrogatoire runs.
bool everyRowRejected(const std::vector<DiagnosisRow>& rows, const QStringList& rejected) {
    return std::all_of(rows.begin(), rows.end(), [&](const DiagnosisRow& row) {
        return containsIgnoringCase(rejected, row.name);
    });
}

} // namespace

void CaseSession::SB_Interrogatoire(InterrogationView& view) {
    view.closeSignList();
    const MessageTable& messages = Messages_Symptora();
    if (SCList_.isEmpty() && EC_List_.isEmpty()) {
        inform(messages.Msg_Aucune_Entree);
        return;
    }
    services_.view.showSignsTab();
    if (runSearch(SearchMode::List)) {
        services_.messages.ask(errorBox(messages.Msg_Erreur_Syntaxe));
        return;
    }
    // Reached only once the search succeeded, so a formula that fails does not reset the
    // rejections or the position here.
    RejectedHypotheses_.clear();
    interrogationPosition_ = 0;
    while (InterrogationStep(view)) {
    }
}

void CaseSession::ChooseCurrentHypothesis() {
    const std::vector<DiagnosisRow>& rows = result_.rows;
    const auto free = std::find_if(rows.begin(), rows.end(), [&](const DiagnosisRow& row) {
        return !containsIgnoringCase(RejectedHypotheses_, row.name);
    });
    // With rows A, B, C and A rejected the position is 1; with all three rejected it is 2. The
    // size is cast before 1 is subtracted, so an empty list gives -1, raised to 0, and not a huge
    // unsigned value.
    interrogationPosition_ = free != rows.end() ? static_cast<int>(free - rows.begin())
                                                : std::max(0, static_cast<int>(rows.size()) - 1);
}

bool CaseSession::InterrogationStep(InterrogationView& view) {
    const MessageTable& messages = Messages_Symptora();
    // A copy: the answer's search replaces the rows.
    const std::vector<DiagnosisRow> rows = result_.rows;
    if (rows.empty()) {
        services_.messages.ask(informationBox(messages.Msg_Aucun_Diagnostic));
        return false;
    }
    const auto count = static_cast<int>(rows.size());
    if (count == 1 && view.askSingleDiagnosis(rows.front().name) == SingleDiagnosisAnswer::Finish) {
        if (!ContextExams_.isEmpty() && confirm(messages.Msg_Voir_Examens)) {
            view.showExams(ExamDropDown::ExamList);
            interrogationPosition_ = 0;
        }
        return false;
    }
    // The rows are not empty here, so the choice gives an index from 0 to count - 1 and at() below
    // cannot throw.
    if (interrogationPosition_ < 0 || interrogationPosition_ >= count) {
        ChooseCurrentHypothesis();
    }
    const QString hypothesis = rows.at(interrogationPosition_).name;

    QStringList signs;
    if (!guarded([&] {
            KbQuery query(services_.connection);
            signs = hypothesisSigns(query, hypothesis);
            FilterSignsForPatient(query, signs, patient_);
        })) {
        return false;
    }
    // The loop advances because an answered sign is then found in SCList_; an answer that left it
    // out would bring the same question back.
    const auto asked = std::find_if(signs.begin(), signs.end(), [&](const QString& sign) {
        return !containsIgnoringCase(SCList_, sign);
    });

    if (asked != signs.end()) {
        const QString sign = *asked;
        switch (view.askSign(hypothesis, sign)) {
        case SignAnswer::Yes:
            answerSign(op::And, sign);
            return true;
        case SignAnswer::No:
            answerSign(op::Not, sign);
            return true;
        case SignAnswer::Ignore:
            answerSign(op::Ignore, sign);
            return true;
        case SignAnswer::Reject:
            rejectHypothesis(hypothesis);
            return true;
        case SignAnswer::Stop:
            break;
        }
        return false;
    }

    // Every sign of the hypothesis is in the formula: on to the next row, rejected or not.
    if (interrogationPosition_ < count - 1) {
        // This advance lasts until the next answer or rejection, which returns to the first row
        // not rejected; if that row has no sign left to ask, the steps walk forward again.
        ++interrogationPosition_;
        return true;
    }
    if (count == 1) {
        inform(messages.Msg_Interrogatoire_Termine);
    } else if (!ContextExams_.isEmpty() && confirm(messages.Msg_Interrogatoire_Clinique_Termine)) {
        view.showExams(ExamDropDown::ExamNames);
    }
    interrogationPosition_ = 0;
    return false;
}

void CaseSession::answerSign(const QString& op, const QString& sign) {
    // Must come before the choice, which reads the rows that the answer's search leaves in
    // result_.
    enterKnownSign(op, sign);
    ChooseCurrentHypothesis();
}

void CaseSession::rejectHypothesis(const QString& hypothesis) {
    RejectedHypotheses_.append(hypothesis);
    ChooseCurrentHypothesis();
    // Every diagnosis on the list rejected: the last rejection is undone.
    if (everyRowRejected(result_.rows, RejectedHypotheses_)) {
        inform(Messages_Symptora().Msg_Hypotheses_Retirees);
        // With rows A and B and A already rejected, rejecting B removes B again and the position
        // returns to 1. A single row can therefore never stay rejected.
        RejectedHypotheses_.removeLast();
        ChooseCurrentHypothesis();
    }
}

} // namespace symptora
