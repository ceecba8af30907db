/*
 * Builds the context menu of a notes editor and carries out its entries on that editor. The
 * constructor lays the entries out in an order that depends on the kind, then routes the editor's
 * context menu request to the menu. Clearing and the clipboard call the editor's own slots, while
 * the marks go through insertMark and the attributes through chooseAttributes.
 */
#include "ui/notes_editor_menu.h"

#include <QAction>
#include <QMenu>
#include <QTextCharFormat>
#include <QTextEdit>

using namespace Qt::StringLiterals;

namespace symptora {

// The editor is the parent of both this object and the menu, so Qt deletes them with it and they
// need no delete here.
NotesEditorMenu::NotesEditorMenu(QTextEdit& editor, Kind kind, FontChooser& fonts,
                                 std::function<void()> save)
    : QObject(&editor), editor_(editor), fonts_(&fonts), menu_(new QMenu(&editor)) {
    // The first font dialog starts from the editor's own look, later ones from the last accepted
    // choice.
    lastChoice_.font = editor.font();
    lastChoice_.colour = editor.palette().color(QPalette::Text);

    auto addAttributes = [this] {
        Attribues = menu_->addAction(u"Attribues"_s, this, &NotesEditorMenu::chooseAttributes);
    };
    if (kind == Kind::PathologyNotes) {
        Enregistrer = menu_->addAction(u"Enregistrer"_s);
        // Calling an empty std::function throws, so without save the entry is shown but connected
        // to nothing.
        if (save) {
            connect(Enregistrer, &QAction::triggered, this, std::move(save));
        }
        EffacerTout = menu_->addAction(u"Effacer tout"_s, &editor, &QTextEdit::clear);
        menu_->addSeparator();
        addClipboard();
        menu_->addSeparator();
        addAttributes();
    } else {
        EffacerTout = menu_->addAction(u"Effacer tout"_s, &editor, &QTextEdit::clear);
        menu_->addSeparator();
        addAttributes();
        menu_->addSeparator();
        addClipboard();
    }
    menu_->addSeparator();
    addMarks();

    // With this policy the editor emits customContextMenuRequested instead of opening its standard
    // menu.
    editor.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&editor, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A scroll area reports the position in its viewport.
        menu_->popup(editor_.viewport()->mapToGlobal(at));
    });
}

void NotesEditorMenu::addClipboard() {
    Couper = menu_->addAction(u"Couper"_s, &editor_, &QTextEdit::cut);
    Couper->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_X)));
    Copier = menu_->addAction(u"Copier"_s, &editor_, &QTextEdit::copy);
    Copier->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_C)));
    Coller = menu_->addAction(u"Coller"_s, &editor_, &QTextEdit::paste);
    Coller->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_V)));
    // The editor handles these keys itself; the menu only shows them.
    for (QAction* action : {Couper, Copier, Coller}) {
        action->setShortcutContext(Qt::WidgetShortcut);
    }
}

void NotesEditorMenu::addMarks() {
    auto addMark = [this](QMenu* into, const QString& text) {
        QAction* action = into->addAction(text);
        // text is captured by value: the lambda runs long after the string passed in is gone.
        connect(action, &QAction::triggered, this, [this, text] { insertMark(text); });
        return action;
    };
    Puce = addMark(menu_, u"• "_s);
    Tiret = addMark(menu_, u"- "_s);
    QMenu* numbering = menu_->addMenu(u"Numérotation"_s);
    for (int n = 1; n <= 10; ++n) {
        // "1) - " is stored at index 0 and "10) - " at index 9.
        Numerotation[static_cast<size_t>(n - 1)] = addMark(numbering, u"%1) - "_s.arg(n));
    }
}

void NotesEditorMenu::insertMark(const QString& text) {
    editor_.setFocus();
    // The editor's own cursor carries the attributes chosen for what is typed next.
    editor_.insertPlainText(text);
}

void NotesEditorMenu::chooseAttributes() {
    const std::optional<FontChoice> choice = fonts_->chooseFont(&editor_, lastChoice_);
    // A cancelled dialog leaves both the text and lastChoice_ as they were.
    if (!choice) {
        return;
    }
    lastChoice_ = *choice;
    const QFont& font = choice->font;
    QTextCharFormat format;
    format.setFontFamilies(QStringList{font.family()});
    format.setFontWeight(font.bold() ? QFont::Bold : QFont::Normal);
    format.setFontItalic(font.italic());
    format.setFontUnderline(font.underline());
    format.setFontStrikeOut(font.strikeOut());
    // A font sized in pixels reports a point size of -1; the size is then left out, and the text
    // keeps the one it has.
    if (font.pointSizeF() > 0) {
        format.setFontPointSize(font.pointSizeF());
    }
    format.setForeground(choice->colour);
    format.setFontFixedPitch(font.fixedPitch());
    // Merging changes just the properties set above, so other formatting of the selection
    // survives.
    editor_.mergeCurrentCharFormat(format);
}

} // namespace symptora
