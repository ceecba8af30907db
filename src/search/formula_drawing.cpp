/*
 * Redraws a whole document from a formula list: DrawSC and DrawEC each clear it first, then walk
 * the list once with a cursor that stays at the end of the text. Each piece is inserted with an
 * explicit format, so colour and weight never depend on what the cursor stood in. DrawSC keeps a
 * blank after each entry, and its handling of ")" relies on that blank.
 */
#include "search/formula_drawing.h"

#include "search/formula.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace symptora {

namespace {

QTextCharFormat charFormat(const QColor& colour, bool bold) {
    QTextCharFormat format;
    format.setForeground(colour);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

// For "abc" the count is 4 and index 2 gives "c"; an empty document counts 1 and gives a null
// character, which equals no parenthesis.
QChar lastCharacter(const QTextDocument& document) {
    // characterCount() counts the closing paragraph separator too.
    const int count = document.characterCount();
    return count >= 2 ? document.characterAt(count - 2) : QChar();
}

// A block inserted after a bulleted one inherits its list, hence the early return. The caller's
// list pointer is filled on first use so that later blocks join the same list.
void bullet(QTextCursor& cursor, QTextList*& list) {
    if (cursor.currentList() != nullptr) {
        return;
    }
    if (list == nullptr) {
        list = cursor.createList(QTextListFormat::ListDisc);
    } else {
        list->add(cursor.block());
    }
}

} // namespace

QString CleanEntry(const QString& entry) {
    QString text = entry;
    if (text.startsWith(u' ')) {
        text.remove(0, 1);
    }
    if (text.endsWith(QStringLiteral("  "))) {
        text.chop(2);
    }
    return text;
}

void DrawSC(QTextDocument& document, const QStringList& scList, const QColor& textColour,
            const QStringList& contextEntries) {
    document.clear();
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    const QTextCharFormat plain = charFormat(textColour, false);
    const QTextCharFormat strong = charFormat(kOperatorColour, true);
    QTextCharFormat current = plain;
    for (const QString& element : scList) {
        if (isConnective(element) || element == op::Ignore) {
            cursor.insertText(element + u' ', strong);
            // Bold stops here; the blue stays until the next element sets its colour.
            current = charFormat(kOperatorColour, false);
        } else if (element == op::Open) {
            cursor.insertText(element, strong);
            current = plain;
        } else if (element == op::Close) {
            // Right after "(" there is no blank to step back over, and ")" would land before the
            // "(". The added blank turns "(" into "( ", then "() ".
            if (lastCharacter(document) == u'(') {
                cursor.insertText(QStringLiteral(" "), current);
            }
            // Against the entry before it, ahead of that entry's trailing blank.
            cursor.movePosition(QTextCursor::PreviousCharacter);
            cursor.insertText(element, strong);
            // Back past the blank, so the next element follows it: "(a " has become "(a) ", and a
            // further ")" gives "(a)) ".
            cursor.movePosition(QTextCursor::NextCharacter);
            current = plain;
        } else {
            current = plain;
            if (containsIgnoringCase(contextEntries, element)) {
                QTextCharFormat context = charFormat(kContextColour, false);
                context.setFontItalic(true);
                cursor.insertText(CleanEntry(element), context);
                // Inserted apart from the entry so that the italics end with its last letter.
                cursor.insertText(QStringLiteral(" "), current);
            } else {
                cursor.insertText(CleanEntry(element) + u' ', current);
            }
        }
    }
}

void DrawEC(QTextDocument& document, const QStringList& ecList, const QColor& textColour) {
    document.clear();
    QTextCursor cursor(&document);
    QTextList* list = nullptr;
    QTextCharFormat current = charFormat(textColour, false);
    for (qsizetype i = 0; i < ecList.size(); ++i) {
        const QString& element = ecList.at(i);
        if (element == op::And || element == op::Not) {
            // A cleared document already has one empty block, which the first operator uses; a new
            // block there would leave a blank line on top.
            if (i > 0) {
                cursor.insertBlock();
            }
            if (element == op::Not) {
                cursor.insertText(QStringLiteral("not "), charFormat(kOperatorColour, true));
                current = charFormat(kOperatorColour, false);
            } else {
                current.setFontWeight(QFont::Normal);
            }
            bullet(cursor, list);
        } else {
            current = charFormat(textColour, false);
            cursor.insertText(element, current);
        }
    }
}

} // namespace symptora
