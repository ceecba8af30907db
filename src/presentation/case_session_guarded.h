// The session's database-error helper, shared by the files that implement its commands.
#pragma once

#include "core/db_error.h"
#include "presentation/case_session.h"
#include "presentation/message_boxes.h"

namespace symptora {

// Runs action; a database error is shown in an error box and gives false.
template <typename Action> bool CaseSession::guarded(Action&& action) {
    try {
        action();
        return true;
    } catch (const DbError& error) {
        services_.messages.ask(errorBox(error.message()));
        return false;
    }
}

} // namespace symptora
