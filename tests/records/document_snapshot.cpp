/*
 * Flattens a QTextDocument into plain values that can be compared with == and printed by
 * GoogleTest. snapshot walks the blocks, takes the paragraph geometry from the block and list
 * formats, and passes each fragment to runOf, which fills unset attributes from the document's
 * default font. Neighbouring runs that differ only in their text are joined, so the way Qt splits
 * fragments does not affect a comparison. runHolding searches that same result, and the PrintTo
 * overloads describe it when an assertion fails.
 */
#include "document_snapshot.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

namespace symptora::test {

namespace {

RunSnapshot runOf(const QString& text, const QTextCharFormat& format, const QFont& base) {
    // format.font() marks only the properties that were set; resolve takes the others from base. A
    // run that inherits Tahoma thus equals one that names it.
    const QFont font = format.font().resolve(base);
    RunSnapshot run;
    run.text = text;
    run.family = font.family();
    run.pointSize = font.pointSizeF();
    run.bold = font.weight() >= QFont::DemiBold;
    run.italic = font.italic();
    // The format's own style comes first, because a font knows only underlined or not and would
    // lose a dotted or wavy line.
    run.underline =
        format.hasProperty(QTextFormat::TextUnderlineStyle)
            ? format.underlineStyle()
            : (font.underline() ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    run.strikeOut = font.strikeOut();
    run.fixedPitch = font.fixedPitch();
    // An unset brush still reports black as its colour. Testing the style keeps the automatic
    // colour (invalid) apart from an explicit black.
    if (format.foreground().style() != Qt::NoBrush) {
        run.foreground = format.foreground().color();
    }
    if (format.background().style() != Qt::NoBrush) {
        run.background = format.background().color();
    }
    run.vertical = format.verticalAlignment();
    return run;
}

} // namespace

std::vector<BlockSnapshot> snapshot(const QTextDocument& document) {
    std::vector<BlockSnapshot> blocks;
    const QFont base = document.defaultFont();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        BlockSnapshot snap;
        snap.text = block.text();
        // Qt reports AlignLeft when no alignment was set, so an unset and an explicit left
        // alignment compare equal.
        snap.alignment = format.alignment() & Qt::AlignHorizontal_Mask;
        int levels = format.indent();
        if (const QTextList* list = block.textList()) {
            snap.listed = true;
            snap.listStyle = list->format().style();
            // Bullets draw their glyph; only numbers show the item's text.
            if (snap.listStyle != QTextListFormat::ListDisc &&
                snap.listStyle != QTextListFormat::ListCircle &&
                snap.listStyle != QTextListFormat::ListSquare) {
                snap.itemText = list->itemText(block);
            }
            levels += list->format().indent();
        } else {
            // Read only outside lists; for a list item the field keeps 0 and a first-line indent
            // goes uncompared.
            snap.textIndent = format.textIndent();
        }
        // Margin and levels are added up, so different routes to one position are equal: with Qt's
        // default indent width of 40, two levels and a left margin of 80 both give 80.
        snap.leftEdge = format.leftMargin() + levels * document.indentWidth();
        snap.rightMargin = format.rightMargin();
        snap.topMargin = format.topMargin();
        snap.bottomMargin = format.bottomMargin();
        // An empty block has no fragments and so no runs; the size that sets its height is held by
        // the block's own character format.
        if (block.text().isEmpty()) {
            snap.emptyLinePointSize = block.charFormat().font().resolve(base).pointSizeF();
        }
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            RunSnapshot run = runOf(it.fragment().text(), it.fragment().charFormat(), base);
            if (!snap.runs.empty()) {
                // The copy takes the attributes of the previous run and the text of the new one,
                // so == can fail on attributes only. Two bold fragments "fi" and "èvre" become one
                // run "fièvre".
                RunSnapshot merged = snap.runs.back();
                merged.text = run.text;
                if (merged == run) {
                    snap.runs.back().text.append(run.text);
                    continue;
                }
            }
            snap.runs.push_back(std::move(run));
        }
        blocks.push_back(std::move(snap));
    }
    return blocks;
}

RunSnapshot runHolding(const QTextDocument& document, int block, const QString& text) {
    const std::vector<BlockSnapshot> blocks = snapshot(document);
    if (block < 0 || static_cast<size_t>(block) >= blocks.size()) {
        // A block number out of range gives a default run, the same answer as when no run holds
        // the text.
        return {};
    }
    for (const RunSnapshot& run : blocks[block].runs) {
        // The first match wins, and a text spread over two runs is not found, since each run is
        // searched alone.
        if (run.text.contains(text)) {
            return run;
        }
    }
    return {};
}

QStringList blockTexts(const QTextDocument& document) {
    QStringList texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts.append(block.text());
    }
    return texts;
}

// GoogleTest finds PrintTo by argument-dependent lookup, so it must stay in the namespace of the
// struct. Attributes at their default are left out to keep failure messages short.
void PrintTo(const RunSnapshot& run, std::ostream* os) {
    *os << "\n      \"" << run.text.toStdString() << "\" " << run.family.toStdString() << ' '
        << run.pointSize << "pt" << (run.bold ? " bold" : "") << (run.italic ? " italic" : "")
        << (run.underline != QTextCharFormat::NoUnderline ? " underline" : "")
        << (run.strikeOut ? " strike" : "") << (run.fixedPitch ? " fixed" : "")
        << (run.foreground.isValid() ? " fg=" + run.foreground.name().toStdString() : "")
        << (run.background.isValid() ? " bg=" + run.background.name().toStdString() : "")
        << (run.vertical != QTextCharFormat::AlignNormal ? " valign" : "");
}

void PrintTo(const BlockSnapshot& block, std::ostream* os) {
    *os << "\n  block \"" << block.text.toStdString() << "\" align=" << int(block.alignment)
        << " left=" << block.leftEdge << " right=" << block.rightMargin
        << " first=" << block.textIndent << " before=" << block.topMargin
        << " after=" << block.bottomMargin;
    if (block.listed) {
        *os << " list=" << int(block.listStyle) << " \"" << block.itemText.toStdString() << '"';
    }
    if (block.text.isEmpty()) {
        *os << " empty line " << block.emptyLinePointSize << "pt";
    }
    for (const RunSnapshot& run : block.runs) {
        PrintTo(run, os);
    }
}

} // namespace symptora::test
