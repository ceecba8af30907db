// The case session's windows as the tool has them: none, so every call does nothing.
#pragma once

#include "presentation/case_view.h"

namespace symptora::kbtool {

class WindowlessCaseView : public CaseView {
public:
    void showCandidates(const QStringList&, bool) override {}
    void runSuggestion() override {}
    bool suggestionShowing() const override { return false; }
    void closeSuggestion() override {}
    void openPatientSheet(const PatientChoice&, bool) override {}
    void showSignsTab() override {}
    void focusSignEntry() override {}
    void focusExamEntry() override {}
};

} // namespace symptora::kbtool
