/*
 * Puts a font picker and a colour button into one modal dialog and returns both choices together.
 * The work is done on a copy of the initial choice: a colour picked is stored there at once, the
 * font only after OK. Cancelling drops the copy and returns an empty optional, so the caller's own
 * value stays as it was.
 */
#include "ui/font_chooser.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

void showColour(QPushButton* button, const QColor& colour) {
    button->setStyleSheet(u"background-color: %1;"_s.arg(colour.name()));
}

} // namespace

std::optional<FontChoice> QtFontChooser::chooseFont(QWidget* parent, const FontChoice& initial) {
    QDialog dialog(parent);
    dialog.setWindowTitle(u"Police"_s);

    // The toolkit's font dialog has no colour: it is embedded beside a colour button.
    auto* fonts = new QFontDialog(initial.font, &dialog);
    // The outer dialog has its own OK and Cancel, and a native font dialog could not be laid out
    // inside it.
    fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    // A QFontDialog is a window by default; Qt::Widget makes it an ordinary child that the layout
    // can place.
    fonts->setWindowFlags(Qt::Widget);

    FontChoice choice = initial;
    auto* colourButton = new QPushButton(&dialog);
    colourButton->setFixedWidth(60);
    showColour(colourButton, choice.colour);
    QObject::connect(colourButton, &QPushButton::clicked, &dialog, [&] {
        const QColor picked = QColorDialog::getColor(choice.colour, &dialog, u"Couleur"_s);
        // Cancelling the colour dialog gives an invalid colour, and the earlier one is then kept.
        if (picked.isValid()) {
            choice.colour = picked;
            showColour(colourButton, picked);
        }
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(u"OK"_s);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Annuler"_s);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);

    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(u"Couleur :"_s, &dialog));
    colourRow->addWidget(colourButton);
    colourRow->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(fonts);
    layout->addLayout(colourRow);
    layout->addWidget(buttons);

    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    choice.font = fonts->currentFont();
    return choice;
}

} // namespace symptora
