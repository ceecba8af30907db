// Controls printed on a fixed colour whatever the look: the formula and documentation panes,
// the result rows, the entry boxes. A new look replaces the application's palette and the
// style repolishes every control, so the fixed colours are painted again after each change.
#pragma once

#include <QColor>

class QWidget;

namespace symptora {

// Paints widget (and its viewport) on paper with ink, and remembers both for repaintPapers.
void paintPaper(QWidget* widget, const QColor& paper, const QColor& ink = Qt::black);
// Gives widget the look's own colours again, and forgets any fixed paper.
void followLook(QWidget* widget);
// Paints again every control of root, root included, that was given a fixed paper.
void repaintPapers(QWidget& root);
// Paints again the fixed papers of every window of the application.
void repaintAllPapers();

// WCAG contrast ratio of two colours (1 to 21): text is readable from about 4.5.
double contrastRatio(const QColor& a, const QColor& b);
// Black or white, whichever reads better on paper.
QColor readableInk(const QColor& paper);

} // namespace symptora
