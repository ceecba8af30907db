/*
 * Chooses a line's colours and weight from its index, its selection state and a scheme; the
 * schemes below differ in even-line colour, weight and selection colour.
 */
#include "ui/combo_color.h"

namespace symptora {

namespace {

ComboColorScheme scheme(QRgb even, bool bold, QRgb selection) {
    return {QColor(even), QColor(0xFFFFFF),  QColor(Qt::black),
            bold,         QColor(selection), QColor(0xFFFFFF)};
}

} // namespace

LinePaint ComboColor(int index, bool selected, const ComboColorScheme& scheme) {
    if (selected) {
        return {scheme.selection, scheme.selectionText, true};
    }
    return {index % 2 != 0 ? scheme.oddLines : scheme.evenLines, scheme.text, scheme.boldList};
}

ComboColorScheme signSuggestionColors() {
    return scheme(0xCAFFCA, false, 0xD70000);
}
ComboColorScheme examListColors() {
    return scheme(0xE2EBF5, false, 0xD70000);
}
ComboColorScheme examResultColors() {
    return scheme(0xA6CAF0, false, 0xD70000);
}
ComboColorScheme pathologyListColors() {
    return scheme(0xE8E8E8, true, 0x008000);
}

} // namespace symptora
