// What a reader sees in a QTextDocument, every attribute resolved, for comparing documents.
#pragma once

#include <QColor>
#include <QString>
#include <QTextCharFormat>
#include <QTextListFormat>
#include <ostream>
#include <vector>

class QTextDocument;

namespace symptora::test {

struct RunSnapshot {
    QString text;
    QString family;
    qreal pointSize = 0;
    bool bold = false;
    bool italic = false;
    QTextCharFormat::UnderlineStyle underline = QTextCharFormat::NoUnderline;
    bool strikeOut = false;
    bool fixedPitch = false;
    QColor foreground; // invalid: the automatic colour
    QColor background; // invalid: none
    QTextCharFormat::VerticalAlignment vertical = QTextCharFormat::AlignNormal;

    friend bool operator==(const RunSnapshot&, const RunSnapshot&) = default;
};

struct BlockSnapshot {
    QString text;
    Qt::Alignment alignment;
    qreal leftEdge = 0; // margin and indent levels, in pixels
    qreal rightMargin = 0;
    qreal textIndent = 0;
    qreal topMargin = 0;
    qreal bottomMargin = 0;
    bool listed = false;
    QTextListFormat::Style listStyle = QTextListFormat::ListStyleUndefined;
    QString itemText;              // the number as drawn, "1." or "c)"; empty for bullets
    qreal emptyLinePointSize = 0;  // only for empty blocks
    std::vector<RunSnapshot> runs; // adjacent runs of equal attributes merged

    friend bool operator==(const BlockSnapshot&, const BlockSnapshot&) = default;
};

std::vector<BlockSnapshot> snapshot(const QTextDocument& document);

// The resolved attributes of the run that holds text in the given block.
RunSnapshot runHolding(const QTextDocument& document, int block, const QString& text);

QStringList blockTexts(const QTextDocument& document);

void PrintTo(const RunSnapshot& run, std::ostream* os);
void PrintTo(const BlockSnapshot& block, std::ostream* os);

} // namespace symptora::test
