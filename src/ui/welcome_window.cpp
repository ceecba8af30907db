/*
 * Builds a fixed-size dialog of coloured labels, two pictures drawn in code and an OK button, over
 * an elliptical gradient. The constructor places everything and fills in the publisher's settings,
 * but leaves the name band and the status empty until showVersion is called. A left click on the
 * web label or on a picture goes through the tap set by openOnClick to publisherLinkUrl and on to
 * the UrlOpener, which the window holds by reference and which has to outlive it.
 */
#include "ui/welcome_window.h"

#include "ui/event_tap.h"
#include "ui/url_opener.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadialGradient>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

const QColor kCentre(0xC1C1FF);
const QColor kBlue(0x0000FF);
const QColor kGreen(0x008000);
const QColor kNavy(0x000080);

// The social-network picture: a speech bubble on a blue tile.
QPixmap socialPicture() {
    QPixmap pixmap(38, 34);
    // A new QPixmap holds undefined pixels, so the corners around the rounded tile have to be
    // cleared first.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x3B5FC0));
    painter.drawRoundedRect(QRectF(1, 1, 36, 32), 6, 6);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(8, 7, 22, 15));
    QPainterPath tail;
    tail.moveTo(13, 19);
    tail.lineTo(10, 28);
    tail.lineTo(19, 21);
    painter.drawPath(tail);
    return pixmap;
}

// The video-channel picture: a play mark on a red screen.
QPixmap videoPicture() {
    QPixmap pixmap(55, 42);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xD62828));
    painter.drawRoundedRect(QRectF(2, 5, 51, 32), 9, 9);
    painter.setBrush(Qt::white);
    QPainterPath play;
    play.moveTo(22, 13);
    play.lineTo(36, 21);
    play.lineTo(22, 29);
    play.closeSubpath();
    painter.drawPath(play);
    return pixmap;
}

void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

} // namespace

QUrl publisherLinkUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    // "www.example.org" would otherwise be read as a relative path and open nothing.
    if (!trimmed.isEmpty() && !trimmed.contains(u"://"_s) &&
        !trimmed.startsWith(u"mailto:"_s, Qt::CaseInsensitive)) {
        return QUrl(u"https://"_s + trimmed);
    }
    // Reached with an address that names its scheme, with a mailto: link in any letter case, or
    // with an empty setting, which gives an empty QUrl.
    return QUrl(trimmed);
}

// CustomizeWindowHint drops the default title bar buttons and no close button is asked for, so the
// window is left through OK or the Escape key.
TForm15::TForm15(const PublisherSettings& publisher, UrlOpener& opener, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      opener_(opener) {
    setObjectName(u"TForm15"_s);
    setWindowTitle(QString::fromUtf16(kProductName));
    setFixedSize(kClientWidth, kClientHeight);

    HeaderBand1 = addLabel(u"HeaderBand1"_s, {}, {61, 15}, kNavy);
    // addLabel sizes a label to its text, and this one is still empty, so a fixed band is set here
    // and the text centred in it.
    HeaderBand1->setGeometry(61, 15, 279, 41);
    HeaderBand1->setAlignment(Qt::AlignCenter);
    QFont header = HeaderBand1->font();
    header.setPixelSize(22);
    header.setBold(true);
    HeaderBand1->setFont(header);

    HeaderBand2 = addLabel(u"HeaderBand2"_s, QString::fromUtf16(kProductTagline), {19, 62}, kNavy);
    HeaderBand2->setGeometry(19, 62, 369, 24);
    HeaderBand2->setAlignment(Qt::AlignCenter);
    QFont tagline = HeaderBand2->font();
    tagline.setItalic(true);
    HeaderBand2->setFont(tagline);

    Label_Status = addLabel(u"Label_Status"_s, {}, {19, 104}, Qt::black);
    Label_Status->setGeometry(19, 104, 369, 16);
    Label_Status->setAlignment(Qt::AlignCenter);
    QFont bold = Label_Status->font();
    bold.setBold(true);
    Label_Status->setFont(bold);

    Label_Conception =
        addLabel(u"Label_Conception"_s, u"Conception du logiciel par :"_s, {112, 144}, kBlue);
    Label_Auteur = addLabel(u"Label_Auteur"_s, publisher.authorCredit, {78, 168}, kGreen);
    Label_Auteur->setFont(bold);
    // addLabel measured the text in the regular font; the bold one is usually wider and would be
    // cut off without a second measure.
    Label_Auteur->adjustSize();
    auto* shadow = new QGraphicsDropShadowEffect(Label_Auteur);
    shadow->setBlurRadius(2);
    shadow->setOffset(1, 1);
    shadow->setColor(QColor(0x808080));
    Label_Auteur->setGraphicsEffect(shadow);
    Label_Medecin = addLabel(u"Label_Medecin"_s, u"Médecin généraliste"_s, {138, 192}, kGreen);

    Label_SiteWeb = addLabel(u"Label_SiteWeb"_s, u"Site web :"_s, {61, 224}, kBlue);
    Label_Web = addLabel(u"Label_Web"_s, publisher.webSite, {126, 224}, kBlue);
    QFont underlined = Label_Web->font();
    underlined.setUnderline(true);
    Label_Web->setFont(underlined);
    openOnClick(Label_Web, publisher.webSite);

    Image_Social = new QLabel(this);
    Image_Social->setObjectName(u"Image_Social"_s);
    Image_Social->setGeometry(277, 224, 38, 34);
    Image_Social->setScaledContents(true);
    Image_Social->setPixmap(socialPicture());
    openOnClick(Image_Social, publisher.socialPage);
    Image_Video = new QLabel(this);
    Image_Video->setObjectName(u"Image_Video"_s);
    Image_Video->setGeometry(321, 216, 55, 42);
    Image_Video->setPixmap(videoPicture());
    openOnClick(Image_Video, publisher.videoChannel);

    Label_EMail = addLabel(u"Label_EMail"_s, u"E-Mail :"_s, {61, 248}, kBlue);
    Label_Adresse = addLabel(u"Label_Adresse"_s, publisher.email, {113, 248}, kNavy);
    Label_Publiee = addLabel(u"Label_Publiee"_s, u"Version publiée le : "_s, {98, 288}, kBlue);
    Label_Date = addLabel(u"Label_Date"_s, QString::fromUtf16(kPublicationDate), {221, 288}, kNavy);

    SB_OK = new QPushButton(u"OK"_s, this);
    SB_OK->setObjectName(u"SB_OK"_s);
    SB_OK->setGeometry(138, 329, 110, 25);
    SB_OK->setDefault(true);
    connect(SB_OK, &QPushButton::clicked, this, &QDialog::accept);
}

void TForm15::showVersion(const QString& localVersion, const QString& status) {
    setWindowTitle(QString::fromUtf16(kProductName));
    HeaderBand1->setText(QString::fromUtf16(kProductName) + u" Version "_s + localVersion);
    HeaderBand2->setText(QString::fromUtf16(kProductTagline));
    Label_Status->setText(status);
    // The band is fixed; a wide font (other platforms) steps down until the status fits.
    QFont font = this->font();
    font.setBold(true);
    // A font set in points reports a pixelSize() of -1, which would end the loop below at once;
    // QFontInfo gives the size really in use.
    font.setPixelSize(QFontInfo(font).pixelSize());
    // The label is 369 wide: a status that measures 400 at 13 px is tried at 12, 11 and so on
    // until it measures 369 or less. At 8 px the loop stops whatever the width.
    while (font.pixelSize() > 8 &&
           QFontMetrics(font).horizontalAdvance(status) > Label_Status->width()) {
        font.setPixelSize(font.pixelSize() - 1);
    }
    Label_Status->setFont(font);
}

QLabel* TForm15::addLabel(const QString& name, const QString& text, QPoint at,
                          const QColor& colour) {
    auto* label = new QLabel(text, this);
    label->setObjectName(name);
    setColour(label, colour);
    label->adjustSize();
    label->move(at);
    return label;
}

void TForm15::openOnClick(QLabel* label, const QString& address) {
    label->setCursor(Qt::PointingHandCursor);
    // address is captured by value because the tap runs long after the constructor's arguments may
    // be gone. Only a left release is handled and answered with true; other events return false.
    new EventTap(label, [this, address](QEvent* event) {
        if (event->type() != QEvent::MouseButtonRelease ||
            static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) {
            return false;
        }
        opener_.openUrl(publisherLinkUrl(address));
        return true;
    });
}

void TForm15::paintEvent(QPaintEvent*) {
    // An ellipse filling the window: a circle gradient stretched to the window's proportions.
    QPainter painter(this);
    const QRectF area = rect();
    painter.fillRect(area, Qt::white);
    // Moves the origin to the centre and makes one unit half the window: at 406 by 370 that is 203
    // across and 185 down, so the unit circle touches all four edges. The corners lie about 1.41
    // units out, past the last colour stop, and take its white.
    painter.translate(area.center());
    painter.scale(area.width() / 2.0, area.height() / 2.0);
    QRadialGradient gradient(QPointF(0, 0), 1.0);
    gradient.setColorAt(0, kCentre);
    gradient.setColorAt(1, Qt::white);
    painter.fillRect(QRectF(-1, -1, 2, 2), gradient);
}

} // namespace symptora
