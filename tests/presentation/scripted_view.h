// The windows of a case session, scripted: records what the session asked of them.
#pragma once

#include "presentation/case_view.h"

#include <functional>
#include <vector>

namespace symptora::test {

class ScriptedView final : public CaseView {
public:
    struct SheetOpening {
        PatientChoice fields;
        bool modal = false;
    };

    QStringList candidates;
    bool candidatesTypedAsAbsent = false;
    int suggestionRuns = 0;
    bool suggestionClosed = false;
    // What the physician does while the Suggestion window is shown.
    std::function<void()> onSuggestion;
    std::vector<SheetOpening> sheetsOpened;
    int signFocus = 0;

    void showCandidates(const QStringList& shown, bool typedAsAbsent) override {
        candidates = shown;
        candidatesTypedAsAbsent = typedAsAbsent;
    }
    void runSuggestion() override {
        ++suggestionRuns;
        showing_ = true;
        if (onSuggestion) {
            onSuggestion();
        }
        showing_ = false;
    }
    bool suggestionShowing() const override { return showing_; }
    void closeSuggestion() override { suggestionClosed = true; }
    void openPatientSheet(const PatientChoice& fields, bool modal) override {
        sheetsOpened.push_back({fields, modal});
    }
    void showSignsTab() override {}
    void focusSignEntry() override { ++signFocus; }
    void focusExamEntry() override {}

private:
    bool showing_ = false;
};

} // namespace symptora::test
