// What the updater's window needs from the desktop: a message box and starting the main
// program. Tests record both.
#pragma once

#include <QString>

class QWidget;

namespace symptora::updater {

class UpdaterShell {
public:
    virtual ~UpdaterShell() = default;
    // A plain box with an OK button, modal over parent.
    virtual void showMessage(QWidget* parent, const QString& text) = 0;
    // Starts program without arguments in workingFolder, without waiting for it.
    virtual bool startDetached(const QString& program, const QString& workingFolder) = 0;
};

class DesktopUpdaterShell final : public UpdaterShell {
public:
    void showMessage(QWidget* parent, const QString& text) override;
    bool startDetached(const QString& program, const QString& workingFolder) override;
};

} // namespace symptora::updater
