// Fills a QTextDocument paragraph by paragraph with what the RTF reader found.
#pragma once

#include "records/rtf_format.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <optional>
#include <vector>

class QTextDocument;
class QTextList;

namespace symptora::rtf {

// Paragraph properties as RTF states them, lengths in twips.
struct ParagraphProperties {
    Qt::Alignment alignment = Qt::AlignLeft;
    int leftIndent = 0;
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    std::optional<ListShape> list;
    int listLevel = -1; // nesting level when the RTF states it (0 outermost)
};

// The caller clears the document first. Text is held until its paragraph ends, so that a
// trailing empty paragraph (the mark that ends every RTF file) adds no block.
class DocumentBuilder {
public:
    explicit DocumentBuilder(QTextDocument& document);
    ~DocumentBuilder();
    DocumentBuilder(const DocumentBuilder&) = delete;
    DocumentBuilder& operator=(const DocumentBuilder&) = delete;

    void appendText(const QString& text, const QTextCharFormat& format);

    // The text a word processor prints for a list item ("1.", a bullet): dropped when the
    // paragraph turns out to be a list item, kept as text otherwise.
    void appendMarker(const QString& text);

    void endParagraph(const ParagraphProperties& properties, const QTextCharFormat& markFormat);

    // Ends the text: the last paragraph is kept only when it holds something.
    void finish(const ParagraphProperties& properties, const QTextCharFormat& markFormat);

private:
    struct Run {
        QString text;
        QTextCharFormat format;
    };
    struct OpenList {
        ListShape shape;
        int indent = 0;
        QTextList* list = nullptr;
    };

    void attachToList(const ListShape& shape, int indent);

    QTextDocument& document_;
    QTextCursor cursor_;
    std::vector<Run> runs_;
    QString marker_;
    bool firstBlock_ = true;
    std::vector<OpenList> openLists_;
};

} // namespace symptora::rtf
