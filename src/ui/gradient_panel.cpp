/*
 * Stores both ends as given and turns them into colours only when asked, so an end that is a
 * palette role follows palette changes without another setGradient.
 */
#include "ui/gradient_panel.h"

#include <QLinearGradient>
#include <QPainter>

namespace symptora {

GradientPanel::GradientPanel(QWidget* parent) : QWidget(parent) {}

void GradientPanel::setGradient(End top, End bottom) {
    top_ = std::move(top);
    bottom_ = std::move(bottom);
    update();
}

QColor GradientPanel::topColor() const {
    return resolve(top_);
}
QColor GradientPanel::bottomColor() const {
    return resolve(bottom_);
}

QColor GradientPanel::resolve(const End& end) const {
    if (const auto* role = std::get_if<QPalette::ColorRole>(&end)) {
        return palette().color(*role);
    }
    // End has just two alternatives, so what is not a role is a colour.
    return std::get<QColor>(end);
}

void GradientPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Spans the current height, so a resized panel still shows both end colours.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, topColor());
    gradient.setColorAt(1, bottomColor());
    painter.fillRect(rect(), gradient);
}

} // namespace symptora
