/*
 * Builds a frameless splash window whose picture is drawn in code, with no image file. The
 * constructor fixes the size, places two labels and centres the window; paintEvent draws the
 * gradient, the emblem and the border beneath the labels. The emblem and label positions are fixed
 * pixels that depend on the 654 by 437 size.
 */
#include "ui/splash_window.h"

#include "core/product_info.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace symptora {

TForm6::TForm6(const QString& versionText, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(u"TForm6"_s);
    setFixedSize(654, 437);

    Label1 = new QLabel(QString::fromUtf16(kProductName) + u" "_s + versionText, this);
    Label1->setObjectName(u"Label1"_s);
    QFont titleFont = font();
    titleFont.setPixelSize(44);
    titleFont.setBold(true);
    Label1->setFont(titleFont);
    // A transparent background lets the gradient show behind the text.
    Label1->setStyleSheet(u"color: #FFFFFF; background: transparent;"_s);
    Label1->setGeometry(40, 250, 574, 60);

    Label2 = new QLabel(QString::fromUtf16(kProductTagline), this);
    Label2->setObjectName(u"Label2"_s);
    QFont taglineFont = font();
    taglineFont.setPixelSize(18);
    Label2->setFont(taglineFont);
    Label2->setStyleSheet(u"color: #E8E4FF; background: transparent;"_s);
    Label2->setGeometry(42, 315, 574, 30);

    if (const QScreen* screen = this->screen()) {
        // Uses the area left free by taskbars. With 1920 by 1040 free from the origin, the centres
        // (959, 519) and (326, 218) put the window at (633, 301).
        move(screen->availableGeometry().center() - rect().center());
    }
}

void TForm6::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient background(0, 0, width(), height());
    background.setColorAt(0, QColor(0x3A1C71));
    background.setColorAt(1, QColor(0x1C6E8C));
    painter.fillRect(rect(), background);

    // A medical cross in a ring, the program's emblem.
    const QPointF centre(width() / 2.0, 130);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, 80, 80);
    // Without a pen, no outline crosses the middle where the two bars overlap.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD70000));
    painter.drawRect(QRectF(centre.x() - 18, centre.y() - 55, 36, 110));
    painter.drawRect(QRectF(centre.x() - 55, centre.y() - 18, 110, 36));

    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    painter.setBrush(Qt::NoBrush);
    // An outline reaches one pixel past its rectangle's width and height; shrunk by one, its right
    // side falls at x = 653, the window's last column.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

} // namespace symptora
