// The interrogation's questions put through the main window's own windows: the question
// window, the single-diagnosis window and the exam tab.
#pragma once

#include "presentation/interrogation_view.h"

namespace symptora {

class DialogService;
class TForm1;
class TForm14;
class TForm9;

class InterrogationWindows final : public InterrogationView {
public:
    InterrogationWindows(TForm1& main, TForm9& question, TForm14& single, DialogService& dialogs)
        : main_(main), question_(question), single_(single), dialogs_(dialogs) {}

    void closeSignList() override;
    SignAnswer askSign(const QString& hypothesis, const QString& sign) override;
    SingleDiagnosisAnswer askSingleDiagnosis(const QString& diagnosis) override;
    void showExams(ExamDropDown list) override;

private:
    TForm1& main_;
    TForm9& question_;
    TForm14& single_;
    DialogService& dialogs_;
};

} // namespace symptora
