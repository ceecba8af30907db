/*
 * Prepares a small knowledge base, starts the program on substitute services and offers helpers
 * that wait for windows. The constructor fills the base, start() then builds the services and the
 * startup object from them, and only after that can window() or showAndActivate() be used.
 */
#include "shell_fixture.h"

#include "core/kb_query.h"
#include "core/version_label.h"
#include "ui/appearance_styles.h"
#include "ui/main_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTest>

namespace symptora::test {

ShellFixture::ShellFixture(const QString& versionText) {
    // The program ends at once when its first search offers no sign.
    execStatement(kb.connection(),
                  QStringLiteral("INSERT INTO Data (P, F, S, E, I) VALUES ('Grippe', 10, "
                                 "'Fièvre | 2', 'NFS : normale', 'hf123')"));
    // A connection caching page 1 would write it back without the label.
    kb.connection().close();
    writeVersionLabel(kb.path(), versionText);
}

ShellFixture::~ShellFixture() {
    // The next test starts from the look the test program started with.
    if (startup_) {
        startup_->styles().apply(QString::fromUtf16(kNativeLook));
    }
}

QString ShellFixture::appearancePath() const {
    return QDir(programFolder()).filePath(QStringLiteral("Apparence.app"));
}

void ShellFixture::writeAppearance(const QByteArray& bytes) const {
    // WriteOnly truncates, so the bytes replace any earlier content; the file is closed when the
    // object goes out of scope.
    QFile file(appearancePath());
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QByteArray ShellFixture::appearanceBytes() const {
    QFile file(appearancePath());
    // A missing file fails to open and yields an empty array, the same result as an empty file.
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

bool ShellFixture::start(ContentFetcher* fetcher) {
    // A null fetcher selects the fixture's own content.
    services_ = std::make_unique<ShellServices>(ShellServices{
        dialogs, clock, opener, fetcher != nullptr ? *fetcher : content, programFolder(),
        programFolder(), kb.path(), documents.path(), publisher, starter});
    startup_ = std::make_unique<SymptoraStartup>(*services_);
    return startup_->start();
}

TForm1& ShellFixture::window() const {
    return *startup_->mainWindow();
}

bool ShellFixture::showAndActivate() {
    TForm1& w = window();
    w.show();
    w.activateWindow();
    if (!QTest::qWaitForWindowActive(&w)) {
        return false;
    }
    // An active window is not enough: the wait ends once a recorded entry is marked as a dialog,
    // including one recorded before this call.
    return waitUntil([this] {
        for (const auto& shown : dialogs.shown) {
            if (shown.isDialog) {
                return true;
            }
        }
        return false;
    });
}

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        QTest::qWait(10);
    }
    // Asking once more accepts a condition met during the last 10 ms wait. The predicate therefore
    // runs again after it has succeeded and must give the same answer when repeated.
    return done();
}

QWidget* topLevel(const QString& objectName) {
    // Hidden windows are searched too, and the first match wins if names repeat.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == objectName) {
            return widget;
        }
    }
    return nullptr;
}

} // namespace symptora::test
