/*
 * Builds a styled QLabel at a fixed place inside its parent.
 */
#include "ui/caption_band.h"

#include <QLabel>

using namespace Qt::StringLiterals;

namespace symptora {

// The parent owns and deletes the band; position and size are pixels in the parent's coordinates,
// and name becomes the object name.
QLabel* captionBand(QWidget* parent, const char16_t* name, const QString& caption, int left,
                    int top, int width, int height) {
    auto* band = new QLabel(caption, parent);
    band->setObjectName(QString::fromUtf16(name));
    band->setGeometry(left, top, width, height);
    band->setStyleSheet(u"QLabel { color: #FFFFFF; padding-left: 4px;"
                        u" border: 1px solid #404060;"
                        u" background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                        u" stop:0 #203070, stop:1 #6E7FB8); }"_s);
    return band;
}

} // namespace symptora
