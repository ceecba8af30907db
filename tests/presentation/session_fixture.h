// What a case session needs around it in a test: a knowledge base, a program folder, scripted
// answers and windows, and a fixed time.
#pragma once

#include "presentation/case_session.h"
#include "scripted_view.h"
#include "testlib/scripted_services.h"
#include "testlib/temp_kb.h"

#include <QTemporaryDir>

namespace symptora::test {

struct SessionServices {
    TempKb kb;
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    ScriptedView view;
    FixedClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 4, 7))};

    CaseServices services() {
        return {kb.connection(), dialogs, view, clock, folder.path(), folder.path()};
    }
};

// Starts session as the program starts it: the lists created, the search switched on, the
// context search of the empty formula.
inline void startAsTheProgramDoes(CaseSession& session) {
    session.createSearchLists();
    session.enableSearch();
    session.runSearch(SearchMode::Context);
}

// The names of the diagnoses the last search ranked, best first.
inline QStringList diagnosisNames(const CaseSession& session) {
    QStringList names;
    for (const DiagnosisRow& row : session.result().rows) {
        names.append(row.name);
    }
    return names;
}

} // namespace symptora::test
