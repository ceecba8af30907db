#include "records/rtf_document_builder.h"

#include "records/rich_text_codec.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <algorithm>
#include <cmath>

namespace symptora::rtf {

namespace {

qreal pixels(int twips) {
    return twips / kTwipsPerPixel;
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument& document)
    : document_(document), cursor_(&document) {
    cursor_.beginEditBlock();
}

DocumentBuilder::~DocumentBuilder() {
    cursor_.endEditBlock();
}

void DocumentBuilder::appendText(const QString& text, const QTextCharFormat& format) {
    if (text.isEmpty()) {
        return;
    }
    if (!runs_.empty() && runs_.back().format == format) {
        runs_.back().text.append(text);
    } else {
        runs_.push_back({text, format});
    }
}

void DocumentBuilder::appendMarker(const QString& text) {
    marker_.append(text);
}

void DocumentBuilder::endParagraph(const ParagraphProperties& properties,
                                   const QTextCharFormat& markFormat) {
    const qreal indentWidth = document_.indentWidth() > 0 ? document_.indentWidth() : 40;
    const qreal left = pixels(std::clamp(properties.leftIndent, 0, kMaxTwips));

    QTextBlockFormat block;
    block.setAlignment(properties.alignment);
    block.setRightMargin(pixels(std::clamp(properties.rightIndent, 0, kMaxTwips)));
    block.setTopMargin(pixels(std::clamp(properties.spaceBefore, 0, kMaxTwips)));
    block.setBottomMargin(pixels(std::clamp(properties.spaceAfter, 0, kMaxTwips)));
    int listIndent = 0;
    if (properties.list) {
        // The list's indent levels hold the text's left edge (or the stated nesting level),
        // the margin the rest of it; the hanging first line of the RTF is where the marker goes.
        listIndent =
            std::clamp(properties.listLevel >= 0 ? properties.listLevel + 1
                                                 : static_cast<int>(std::floor(left / indentWidth)),
                       1, kMaxListIndent);
        block.setLeftMargin(std::max<qreal>(0, left - listIndent * indentWidth));
    } else {
        block.setLeftMargin(left);
        const int first = std::clamp(properties.firstLineIndent, -kMaxTwips, kMaxTwips);
        block.setTextIndent(std::max(pixels(first), -left));
    }

    if (firstBlock_) {
        cursor_.setBlockFormat(block);
        cursor_.setBlockCharFormat(markFormat);
        firstBlock_ = false;
    } else {
        cursor_.insertBlock(block, markFormat);
    }
    // A paragraph longer than the bound goes on in another paragraph of the same format: the
    // editors lay out a paragraph as a whole, at a cost that grows faster than its length.
    qsizetype inBlock = 0;
    const auto insert = [&](const QString& text, const QTextCharFormat& format) {
        qsizetype from = 0;
        while (from < text.size()) {
            if (inBlock == kMostParagraphCharacters) {
                cursor_.insertBlock(block, markFormat);
                inBlock = 0;
            }
            qsizetype take = std::min(text.size() - from, kMostParagraphCharacters - inBlock);
            inBlock += take;
            // A surrogate pair stays whole, in the next paragraph.
            if (from + take < text.size() && text.at(from + take - 1).isHighSurrogate() &&
                take > 1) {
                --take;
            }
            cursor_.insertText(text.mid(from, take), format);
            from += take;
        }
    };
    // Surrogate halves arrive one \u escape at a time: the text is cleaned once it is whole.
    if (!properties.list && !marker_.isEmpty()) {
        const QTextCharFormat format = runs_.empty() ? markFormat : runs_.front().format;
        insert(cleanText(marker_), format);
    }
    for (const Run& run : runs_) {
        insert(cleanText(run.text), run.format);
    }
    if (properties.list) {
        attachToList(*properties.list, listIndent);
    } else {
        openLists_.clear();
    }
    runs_.clear();
    marker_.clear();
}

void DocumentBuilder::finish(const ParagraphProperties& properties,
                             const QTextCharFormat& markFormat) {
    const auto holdsText = [](const QString& text) { return !cleanText(text).isEmpty(); };
    if (std::any_of(runs_.begin(), runs_.end(),
                    [&](const Run& run) { return holdsText(run.text); }) ||
        holdsText(marker_)) {
        endParagraph(properties, markFormat);
    }
}

void DocumentBuilder::attachToList(const ListShape& shape, int indent) {
    // Deeper lists end where a shallower item comes; an item at the same depth continues its
    // list when the kind is the same, so numbering runs on across nested items.
    std::erase_if(openLists_, [indent](const OpenList& open) { return open.indent > indent; });
    const auto same =
        std::find_if(openLists_.begin(), openLists_.end(),
                     [indent](const OpenList& open) { return open.indent == indent; });
    if (same != openLists_.end() && same->shape == shape) {
        same->list->add(cursor_.block());
        return;
    }
    QTextListFormat format;
    format.setStyle(shape.style);
    format.setIndent(indent);
    format.setNumberPrefix(shape.prefix);
    format.setNumberSuffix(shape.suffix);
    QTextList* list = cursor_.createList(format);
    if (same != openLists_.end()) {
        *same = {shape, indent, list};
    } else {
        openLists_.push_back({shape, indent, list});
    }
}

} // namespace symptora::rtf
