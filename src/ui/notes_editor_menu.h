// The context menu shared by the two notes editors: clearing, clipboard, character
// attributes, bullet, dash and a fixed numbering; the pathology notes add "Enregistrer".
#pragma once

#include "ui/font_chooser.h"

#include <QObject>
#include <array>
#include <functional>

class QAction;
class QMenu;
class QTextEdit;

namespace symptora {

class NotesEditorMenu final : public QObject {
    Q_OBJECT
public:
    enum class Kind {
        CaseNotes,      // RichEdit_N: saved with the sheet or the analysis
        PathologyNotes, // RichEdit_N_P: saved to its file by "Enregistrer"
    };

    // save runs "Enregistrer" (pathology notes only). The menu belongs to the editor.
    NotesEditorMenu(QTextEdit& editor, Kind kind, FontChooser& fonts,
                    std::function<void()> save = {});

    void setFontChooser(FontChooser& fonts) { fonts_ = &fonts; }

    QMenu* menu() const { return menu_; }

    // Replaces the editor's selection (or inserts at the caret) with text, in the current
    // character attributes.
    void insertMark(const QString& text);
    // "Attribues": the font dialog, then its font and colour applied to the selection.
    void chooseAttributes();

    QAction* Enregistrer = nullptr; // null for the case notes
    QAction* EffacerTout = nullptr;
    QAction* Couper = nullptr;
    QAction* Copier = nullptr;
    QAction* Coller = nullptr;
    QAction* Attribues = nullptr;
    QAction* Puce = nullptr;                 // "• "
    QAction* Tiret = nullptr;                // "- "
    std::array<QAction*, 10> Numerotation{}; // "1) - " to "10) - "

private:
    void addClipboard();
    void addMarks();

    QTextEdit& editor_;
    FontChooser* fonts_;
    QMenu* menu_;
    FontChoice lastChoice_; // each editor's dialog keeps the font last chosen in it
};

} // namespace symptora
