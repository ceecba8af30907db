/*
 * Asks the test's server for the current version text through the program's HTTP fetcher, then
 * gives it, with 3.5 as the installed version, to the hand-over decision and returns that
 * decision's answer.
 */
#include "start_up_fixture.h"

#include "presentation/update_handoff.h"
#include "ui/http_content_fetcher.h"

namespace symptora::test {

bool startUpHandsOver(const InstalledProgram& program, const PublishedRelease& release,
                      RecordingStarter& starter, ScriptedDialogs& dialogs, const QDate& today) {
    HttpContentFetcher fetcher;
    const QString serverText =
        fetcher.GetContent(release.server.url(QStringLiteral("/Files/Other/Symptora.syx")));
    return handOverToUpdater(serverText, QStringLiteral("3.5"), {program.path(), program.path()},
                             today, starter, dialogs);
}

} // namespace symptora::test
