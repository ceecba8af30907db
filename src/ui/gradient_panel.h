// A panel painted with a vertical gradient, behind the main window and the patient header.
#pragma once

#include <QColor>
#include <QPalette>
#include <QWidget>
#include <variant>

namespace symptora {

class GradientPanel : public QWidget {
    Q_OBJECT
public:
    // A colour end of the gradient, or a role of the current palette (followed when the look
    // changes).
    using End = std::variant<QColor, QPalette::ColorRole>;

    explicit GradientPanel(QWidget* parent = nullptr);

    void setGradient(End top, End bottom);
    QColor topColor() const;
    QColor bottomColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor resolve(const End& end) const;

    End top_ = QPalette::Window;
    End bottom_ = QPalette::Window;
};

} // namespace symptora
