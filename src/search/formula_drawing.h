// Drawing of the sign and exam formulas in the read-only rich-text areas of the entry tabs.
#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

class QTextDocument;

namespace symptora {

// The blue of operators and parentheses.
inline const QColor kOperatorColour{0x00, 0x00, 0xFF};

// The dark teal of context entries (pregnancy, infant, known cancer...): they weigh without
// excluding, and read on the panes' fixed light paper under every look.
inline const QColor kContextColour{0x00, 0x66, 0x6B};

// An entry as drawn: without a first blank and without two trailing blanks.
QString CleanEntry(const QString& entry);

// DrawSC: the sign formula on one line, operators and parentheses in bold blue, entries in
// textColour each followed by a blank, every ")" against the entry before it; the entries of
// contextEntries (compared ignoring case) in italics of the context colour.
void DrawSC(QTextDocument& document, const QStringList& scList, const QColor& textColour,
            const QStringList& contextEntries = {});

// DrawEC: one bulleted line per exam, a negated one beginning with a bold blue "not".
void DrawEC(QTextDocument& document, const QStringList& ecList, const QColor& textColour);

} // namespace symptora
