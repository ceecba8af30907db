// Learning: the physician's judgement on the retained diagnosis, kept for later searches.
#include "core/messages.h"
#include "presentation/case_session.h"
#include "presentation/message_boxes.h"
#include "search/learning_list.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace symptora {

// Refuses learning until a diagnosis is retained, records the judgement on it in learning_ for the
// signs of SCList_, and lets a caller replace both formula lists at once.
bool CaseSession::learningMayOpen() {
    if (!retainedDiagnosis_.isEmpty()) {
        return true;
    }
    inform(Messages_Symptora().Msg_Selection_Diagnostic);
    return false;
}

void CaseSession::Apprendre(bool right, int level) {
    if (retainedDiagnosis_.isEmpty()) {
        return;
    }
    if (SCList_.isEmpty()) {
        inform(u"L'apprentissage est porté uniquement dans le context clinique"_s);
        return;
    }
    // A level out of range is moved to the nearest bound: 0 is recorded as 1, 9 as 5.
    recordJudgement(learning_, retainedDiagnosis_, SCList_, right, std::clamp(level, 1, 5));
}

void CaseSession::setFormula(const QStringList& signs, const QStringList& exams) {
    SCList_ = signs;
    EC_List_ = exams;
    emit formulaChanged();
}

} // namespace symptora
