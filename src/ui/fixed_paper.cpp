/*
 * Keeps fixed colours on chosen widgets through palette changes. paintPaper stores the paper and
 * ink on the widget itself as dynamic properties, so the repaint functions need no register: they
 * walk the widget tree and reapply whatever they find. followLook removes the properties, which
 * takes the widget out of later repaints. The contrast functions are independent of this and work
 * on colours alone.
 */
#include "ui/fixed_paper.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPalette>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace symptora {

namespace {

constexpr char kPaperProperty[] = "symptoraPaper";
constexpr char kInkProperty[] = "symptoraInk";

void applyPalette(QWidget* widget, const QColor& paper, const QColor& ink) {
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, paper);
        // Ink is set for the active and inactive groups only; disabled text keeps the colour it
        // had, on the same paper.
        palette.setColor(group, QPalette::Text, ink);
    }
    palette.setColor(QPalette::Disabled, QPalette::Base, paper);
    widget->setPalette(palette);
    // A viewport already polished under a style sheet keeps a palette of its own.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->setPalette(palette);
    }
}

double luminance(const QColor& colour) {
    auto channel = [](double value) {
        // Undoes the sRGB gamma, so the weights below apply to linear light; black gives 0 and
        // white 1.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

} // namespace

void paintPaper(QWidget* widget, const QColor& paper, const QColor& ink) {
    widget->setProperty(kPaperProperty, paper);
    widget->setProperty(kInkProperty, ink);
    applyPalette(widget, paper, ink);
}

void followLook(QWidget* widget) {
    // Setting an invalid QVariant removes a dynamic property, so repaintPapers skips this widget
    // from now on.
    widget->setProperty(kPaperProperty, QVariant());
    widget->setProperty(kInkProperty, QVariant());
    // A default palette sets no colour of its own, so the widget inherits again.
    widget->setPalette(QPalette());
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->setPalette(QPalette());
    }
}

void repaintPapers(QWidget& root) {
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    // findChildren returns descendants only, so root is added by hand.
    widgets.prepend(&root);
    for (QWidget* widget : std::as_const(widgets)) {
        const QVariant paper = widget->property(kPaperProperty);
        if (paper.isValid()) {
            applyPalette(widget, paper.value<QColor>(),
                         widget->property(kInkProperty).value<QColor>());
        }
    }
}

void repaintAllPapers() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // A dialog with a parent can be reached twice, as a window and as a descendant; painting
        // it again changes nothing.
        repaintPapers(*window);
    }
}

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // Lighter over darker makes the argument order irrelevant. Black and white give 1.05 / 0.05 =
    // 21; equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableInk(const QColor& paper) {
    const QColor black(Qt::black);
    const QColor white(Qt::white);
    // Pure blue has luminance 0.0722: black scores about 2.4 and white about 8.6, so white wins. A
    // tie goes to black.
    return contrastRatio(black, paper) >= contrastRatio(white, paper) ? black : white;
}

} // namespace symptora
