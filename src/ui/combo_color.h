// The painting rule of the owner-drawn lists of the main window, and each list's colours.
#pragma once

#include <QColor>

namespace symptora {

struct ComboColorScheme {
    QColor evenLines;
    QColor oddLines;
    QColor text;
    bool boldList = false;
    QColor selection;
    QColor selectionText;
};

// How one line ends up painted.
struct LinePaint {
    QColor background;
    QColor text;
    bool bold = false;

    friend bool operator==(const LinePaint&, const LinePaint&) = default;
};

// Index 0 is an even line. The selected line takes the selection colours and is always bold.
LinePaint ComboColor(int index, bool selected, const ComboColorScheme& scheme);

ComboColorScheme signSuggestionColors(); // CB_S_L
ComboColorScheme examListColors();       // CB_E_L
ComboColorScheme examResultColors();     // CB_ER
ComboColorScheme pathologyListColors();  // ComboBox7

} // namespace symptora
