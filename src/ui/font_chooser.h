// The font dialog of the notes editors, behind an interface so that tests answer it.
#pragma once

#include <QColor>
#include <QFont>
#include <optional>

class QWidget;

namespace symptora {

// A font with its colour, as the notes editors apply it.
struct FontChoice {
    QFont font;
    QColor colour = Qt::black;
};

class FontChooser {
public:
    virtual ~FontChooser() = default;
    // Runs the dialog from initial; nothing when the physician cancels it.
    virtual std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) = 0;
};

// The toolkit's font dialog with a colour button.
class QtFontChooser final : public FontChooser {
public:
    std::optional<FontChoice> chooseFont(QWidget* parent, const FontChoice& initial) override;
};

} // namespace symptora
