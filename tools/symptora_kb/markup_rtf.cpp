/*
 * Builds a text document from markup lines through one cursor and hands it to Save_RichEdit for
 * the RTF. Plain lines gather in a pending paragraph, which is written out by flush when a blank
 * line, a bullet or the end of the input closes it. Consecutive bullets share one list, which a
 * blank line or a paragraph ends.
 */
#include "markup_rtf.h"

#include "records/rich_text_codec.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

namespace symptora::kbtool {

namespace {

// The face of the program's notes editors, so that a definition reads like a note.
QTextCharFormat textFormat(bool bold) {
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Tahoma")});
    format.setFontPointSize(10);
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    return format;
}

void insertInline(QTextCursor& cursor, const QString& text) {
    // Splitting on the marks puts plain text at even indexes and bold text at odd ones: "a **b**
    // c" gives "a ", "b", " c". Text that opens with a mark yields an empty part 0, so the parity
    // still holds.
    const QStringList parts = text.split(QStringLiteral("**"));
    for (int i = 0; i < parts.size(); ++i) {
        cursor.insertText(parts.at(i), textFormat(i % 2 == 1));
    }
}

} // namespace

QByteArray markupToRtf(const QStringList& lines) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.setCharFormat(textFormat(false));
    bool firstBlock = true;
    QTextList* bullets = nullptr;
    QString paragraph;

    auto startBlock = [&] {
        if (!firstBlock) {
            // A new document already holds one empty block, which the first paragraph or bullet
            // uses; inserting there would leave a blank line on top. The default block format also
            // takes the new block out of the preceding bullet's list.
            cursor.insertBlock(QTextBlockFormat(), textFormat(false));
        }
        firstBlock = false;
    };
    auto flush = [&] {
        if (!paragraph.isEmpty()) {
            startBlock();
            bullets = nullptr;
            insertInline(cursor, paragraph);
            paragraph.clear();
        }
    };
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty()) {
            flush();
            bullets = nullptr;
        } else if (line.startsWith(QStringLiteral("- "))) {
            // With no paragraph pending this does nothing and leaves bullets set, so the next
            // bullet joins the current list.
            flush();
            startBlock();
            if (bullets == nullptr) {
                QTextListFormat list;
                list.setStyle(QTextListFormat::ListDisc);
                bullets = cursor.createList(list);
            } else {
                bullets->add(cursor.block());
            }
            insertInline(cursor, line.mid(2));
        } else {
            if (!paragraph.isEmpty()) {
                paragraph.append(u' ');
            }
            // Wrapped source lines become one paragraph, joined by a blank. A plain line right
            // after a bullet starts a new paragraph and does not continue the bullet.
            paragraph.append(line);
        }
    }
    // The last paragraph may have no blank line after it to close it.
    flush();
    return Save_RichEdit(document);
}

} // namespace symptora::kbtool
