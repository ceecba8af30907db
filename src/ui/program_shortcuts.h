// The program's own keys act wherever the focus is in its window. An editor may claim a key
// for itself before the shortcuts see it (under X11 a line edit takes Ctrl+E as "end of line"
// and Ctrl+D as "delete"); for the program's keys it is told it may not.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>

class QAction;
class QWidget;

namespace symptora {

class ProgramShortcuts final : public QObject {
public:
    // Watches every widget of window for the shortcuts of actions.
    ProgramShortcuts(QWidget& window, const QList<QAction*>& actions);
    ~ProgramShortcuts() override;

    ProgramShortcuts(const ProgramShortcuts&) = delete;
    ProgramShortcuts& operator=(const ProgramShortcuts&) = delete;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool isProgramKey(const QKeySequence& pressed) const;

    QWidget& window_;
    QList<QPointer<QAction>> actions_;
};

} // namespace symptora
