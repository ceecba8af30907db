// What the interrogation asks of the windows: the question window, the single-diagnosis
// window and the exam lists it may open at its end. Tests and the tool answer from a script.
#pragma once

#include <QString>

namespace symptora {

// The answers of the question window, by the codes its buttons record.
enum class SignAnswer { Stop = 0, Yes = 1, No = 2, Ignore = 3, Reject = 4 };

// The answers of the single-diagnosis window, by the codes its buttons record.
enum class SingleDiagnosisAnswer { Finish = 0, Continue = 1 };

// Which exam list the exam tab drops down when the questioning hands over to the exams.
enum class ExamDropDown {
    ExamNames, // the exam entry box (after the last of several hypotheses)
    ExamList,  // the list of exams of the tab (after the single diagnosis was accepted)
};

class InterrogationView {
public:
    virtual ~InterrogationView() = default;

    // The drop-down of the sign list closed before the questioning starts.
    virtual void closeSignList() = 0;
    // The question window on hypothesis and sign, modal; the button used.
    virtual SignAnswer askSign(const QString& hypothesis, const QString& sign) = 0;
    // The single-diagnosis window on diagnosis, modal; the button used.
    virtual SingleDiagnosisAnswer askSingleDiagnosis(const QString& diagnosis) = 0;
    // The exam tab shown with list dropped down.
    virtual void showExams(ExamDropDown list) = 0;
};

} // namespace symptora
