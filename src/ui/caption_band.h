// The caption bands over the groups of controls: white text on a blue gradient.
#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace symptora {

QLabel* captionBand(QWidget* parent, const char16_t* name, const QString& caption, int left,
                    int top, int width, int height);

} // namespace symptora
