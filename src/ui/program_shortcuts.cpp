#include "ui/program_shortcuts.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace symptora {

ProgramShortcuts::ProgramShortcuts(QWidget& window, const QList<QAction*>& actions)
    : window_(window) {
    for (QAction* action : actions) {
        actions_.append(action);
    }
    // The editors are many and some are created later (the entry boxes' line edits): one
    // filter on the application sees them all.
    qApp->installEventFilter(this);
}

ProgramShortcuts::~ProgramShortcuts() {
    qApp->removeEventFilter(this);
}

bool ProgramShortcuts::isProgramKey(const QKeySequence& pressed) const {
    for (const QPointer<QAction>& action : actions_) {
        if (action && action->isEnabled() && action->shortcut() == pressed) {
            return true;
        }
    }
    return false;
}

bool ProgramShortcuts::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::ShortcutOverride) {
        return false;
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_) {
        return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!isProgramKey(QKeySequence(key->keyCombination()))) {
        return false;
    }
    // Not accepted: the shortcut map goes on and triggers the program's action.
    event->ignore();
    return true;
}

} // namespace symptora
