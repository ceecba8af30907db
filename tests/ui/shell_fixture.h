// A whole program environment for GUI tests: a knowledge base with its label in a program
// folder of its own, a documents folder, scripted dialogs and canned web contents.
#pragma once

#include "presentation/case_session.h"
#include "testlib/scripted_services.h"
#include "testlib/temp_kb.h"
#include "ui/shell_services.h"
#include "ui/startup.h"

#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace symptora {
class TForm1;
}

namespace symptora::test {

class ShellFixture {
public:
    // A knowledge base labelled versionText ("3.5" carries the compatible marker).
    explicit ShellFixture(const QString& versionText = QStringLiteral("3.5"));
    ~ShellFixture();

    QString programFolder() const { return kb.dir().path(); }
    QString appearancePath() const;
    void writeAppearance(const QByteArray& bytes) const;
    QByteArray appearanceBytes() const;

    // Runs the start-up with fetcher (the canned contents when null).
    bool start(ContentFetcher* fetcher = nullptr);
    TForm1& window() const;
    SymptoraStartup& startup() const { return *startup_; }

    // Shows the main window and waits for its first activation to open the sheet dialog.
    bool showAndActivate();

    TempKb kb;
    QTemporaryDir documents;
    ScriptedDialogs dialogs;
    FixedClock clock{QDateTime(QDate(2025, 3, 5), QTime(9, 4, 7))};
    RecordingOpener opener;
    CannedContent content;
    PublisherSettings publisher{QStringLiteral("http://publisher.test"),
                                QStringLiteral("https://site.test"),
                                QStringLiteral("a@site.test"),
                                QStringLiteral("Dr Auteur"),
                                QStringLiteral("https://social.test/symptora"),
                                QStringLiteral("https://video.test/symptora")};
    RecordingStarter starter;

private:
    std::unique_ptr<ShellServices> services_;
    std::unique_ptr<SymptoraStartup> startup_;
};

// Processes events until done() holds or timeoutMs passes; returns done().
bool waitUntil(const std::function<bool()>& done, int timeoutMs = 3000);

// The visible or hidden top-level widget with that object name, or null.
QWidget* topLevel(const QString& objectName);

} // namespace symptora::test
