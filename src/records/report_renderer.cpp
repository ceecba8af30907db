#include "records/report_renderer.h"

#include "core/whole_file.h"
#include "records/pdf_document_info.h"
#include "records/rich_text_codec.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

// The page is drawn in pixels of 96 to the inch, the unit the rich-text documents measure in;
// the template's positions are in millimetres from the printable area's top-left corner.
constexpr double kPixelsPerInch = 96.0;

constexpr double mm(double millimetres) {
    return millimetres * kPixelsPerInch / 25.4;
}

QRectF mmRect(double left, double top, double width, double height) {
    return {mm(left), mm(top), mm(width), mm(height)};
}

// Printable area of an A4 page with 10 mm margins.
constexpr double kBodyTop = 37.0;       // the first text under the patient band
constexpr double kFooterTop = 277 - 41; // the page footer is 41 mm high
constexpr double kRowHeight = 5.0;

const QColor kBandBlue(0x00, 0x80, 0xC0);
const QColor kPatientPaper(0xFF, 0xFF, 0xE1); // a tooltip's light yellow
const QColor kFooterPaper(0xE3, 0xE3, 0xE3);  // a light 3-D grey
const QColor kCaptionGreen(0x00, 0x80, 0x00);
const QColor kColumnBlue(0x00, 0x00, 0xFF);
const QColor kUrgentRed(0xD7, 0x00, 0x00);

// Text sizes of the template: 9.75, 12 and 14.25 points are whole pixels at 96 dpi.
constexpr int kSmallPx = 13;
constexpr int kMediumPx = 16;
constexpr int kLargePx = 19;

// Memos keep a little room from their box, as report designers draw them.
constexpr double kGapX = 2.0;
constexpr double kGapY = 1.0;

enum Style { Plain = 0, Bold = 1, Italic = 2, Underline = 4 };

QFont reportFont(int pixels, int style = Plain) {
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold((style & Bold) != 0);
    font.setItalic((style & Italic) != 0);
    font.setUnderline((style & Underline) != 0);
    return font;
}

// One text of the template in its box; a text wider than its box is drawn whole, shrunk when
// shrinkToFit says so.
void drawMemo(QPainter& painter, const QRectF& box, const QString& text, const QFont& font,
              const QColor& colour, Qt::Alignment alignment = Qt::AlignLeft,
              bool shrinkToFit = false) {
    QFont used = font;
    const QRectF inner = box.adjusted(kGapX, kGapY, -kGapX, 0);
    if (shrinkToFit) {
        const double width = QFontMetricsF(used).horizontalAdvance(text);
        if (width > inner.width()) {
            used.setPixelSize(
                std::max(1, static_cast<int>(used.pixelSize() * inner.width() / width)));
        }
    }
    painter.setFont(used);
    painter.setPen(colour);
    painter.drawText(inner, static_cast<int>(alignment | Qt::AlignTop | Qt::TextDontClip), text);
}

void drawElided(QPainter& painter, const QRectF& box, const QString& text, const QFont& font) {
    const QRectF inner = box.adjusted(kGapX, kGapY, -kGapX, 0);
    const QString shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, inner.width());
    drawMemo(painter, box, shown, font, Qt::black);
}

// The red mark of a diagnosis that must not be missed, between the percentage and the name.
void drawUrgentMark(QPainter& painter, double top) {
    const QRectF disc = mmRect(18.5, top + 0.9, 3.2, 3.2);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kUrgentRed);
    painter.drawEllipse(disc);
    painter.setFont(reportFont(kSmallPx - 3, Bold));
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter, u"!"_s);
    painter.restore();
}

void roundedBand(QPainter& painter, const QRectF& box, const QColor& fill) {
    const double radius = std::min(box.width(), box.height()) / 4.0;
    painter.setPen(QPen(fill.darker(140), mm(0.2)));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.setBrush(Qt::NoBrush);
}

// A rich block laid out at its width, with the offsets where a page may cut it.
class RichBlock {
public:
    RichBlock(const QByteArray& rtf, QPaintDevice& metrics) {
        document_.setDefaultFont(reportFont(kSmallPx));
        document_.documentLayout()->setPaintDevice(&metrics);
        document_.setDocumentMargin(0);
        Open_RichEdit(document_, rtf);
        document_.setTextWidth(mm(176));
        height_ = document_.size().height();
        for (QTextBlock block = document_.begin(); block.isValid(); block = block.next()) {
            const QRectF box = document_.documentLayout()->blockBoundingRect(block);
            const QTextLayout* layout = block.layout();
            for (int i = 0; layout != nullptr && i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                cuts_.push_back(box.top() + line.y() + line.height());
            }
        }
        cuts_.push_back(height_);
        std::sort(cuts_.begin(), cuts_.end());
    }

    double height() const { return height_; }
    const std::vector<double>& cuts() const { return cuts_; }

    // The part [from, to) of the text with its top at top.
    void draw(QPainter& painter, double y, double from, double to) const {
        painter.save();
        painter.translate(mm(4), y - from);
        painter.setPen(Qt::black);
        // Lines are drawn whole or not at all: a cut edge is moved inside by one pixel so
        // that the line beyond it stays out of this slice, text and all.
        const double top = from > 0 ? from + 1 : from;
        const double bottom = to < height_ ? to - 1 : to;
        document_.drawContents(&painter,
                               QRectF(0, top, document_.textWidth(), std::max(0.0, bottom - top)));
        painter.restore();
    }

private:
    // Drawing a document lays it out again when needed, hence not const.
    mutable QTextDocument document_;
    double height_ = 0;
    std::vector<double> cuts_;
};

// What the page body stacks from top to bottom.
struct Block {
    enum class Kind { Caption, Rich, Analysis, Columns, Row, NearCaption, NearRow, Why, WhyLine };
    Kind kind;
    int index = 0;     // caption or rich block (0 notes, 1 signs, 2 exams), data row or line
    double height = 0; // pixels
    const RichBlock* rich = nullptr;
    double gap = 0; // the room kept under a rich block's text
};

struct Slice {
    const Block* block;
    double top;  // on the page
    double from; // within the block
    double to;
};

using Page = std::vector<Slice>;

class ReportLayout {
public:
    explicit ReportLayout(const ReportSheet& sheet) : sheet_(sheet) {
        // A device of 96 dpi: the documents lay out in the page's own unit.
        metrics_.setDotsPerMeterX(qRound(kPixelsPerInch / 0.0254));
        metrics_.setDotsPerMeterY(qRound(kPixelsPerInch / 0.0254));
        const std::array<const QByteArray*, 3> texts{&sheet.notes, &sheet.signs, &sheet.exams};
        // Under each text, the room the template keeps before the next caption.
        const std::array<double, 3> gaps{mm(1), mm(1), mm(2)};
        for (int i = 0; i < 3; ++i) {
            rich_[i] = std::make_unique<RichBlock>(*texts[i], metrics_);
            header_.push_back({Block::Kind::Caption, i, mm(7)});
            const double height = std::max(mm(kRowHeight), rich_[i]->height()) + gaps[i];
            header_.push_back({Block::Kind::Rich, i, height, rich_[i].get(), gaps[i]});
        }
        header_.push_back({Block::Kind::Analysis, 0, mm(9)});
        header_.push_back({Block::Kind::Columns, 0, mm(8)});
        for (size_t i = 0; i < sheet.rows.size(); ++i) {
            rows_.push_back({Block::Kind::Row, static_cast<int>(i), mm(kRowHeight)});
        }
        // After the list: the near misses, then why the retained diagnosis ranks there.
        if (!sheet.nearMisses.empty()) {
            rows_.push_back({Block::Kind::NearCaption, 0, mm(14)});
            for (size_t i = 0; i < sheet.nearMisses.size(); ++i) {
                rows_.push_back({Block::Kind::NearRow, static_cast<int>(i), mm(kRowHeight)});
            }
        }
        if (!sheet.explanation.empty()) {
            rows_.push_back({Block::Kind::Why, 0, mm(9)});
            for (size_t i = 0; i < sheet.explanation.size(); ++i) {
                rows_.push_back({Block::Kind::WhyLine, static_cast<int>(i), mm(kRowHeight)});
            }
        }
        paginate();
    }

    int pageCount() const { return static_cast<int>(pages_.size()); }

    void drawPage(QPainter& painter, int page) const {
        drawPatientBand(painter);
        for (const Slice& slice : pages_.at(page)) {
            drawSlice(painter, slice);
        }
        drawFooter(painter, page);
    }

private:
    // The whole page header repeats on every page while it leaves room for the data rows;
    // a longer one (pages of notes) flows once over as many pages as it needs, and the rows
    // that continue on a later page are given their column captions again.
    void paginate() {
        double headerHeight = 0;
        for (const Block& block : header_) {
            headerHeight += block.height;
        }
        const bool repeatHeader =
            mm(kBodyTop) + headerHeight + mm(kRowHeight) * 5 <= mm(kFooterTop) + 0.01;
        std::vector<const Block*> queue;
        if (!repeatHeader) {
            for (const Block& block : header_) {
                queue.push_back(&block);
            }
        }
        for (const Block& block : rows_) {
            queue.push_back(&block);
        }

        const double bottom = mm(kFooterTop) + 0.01;
        double y = 0;
        auto startPage = [&] {
            pages_.emplace_back();
            y = mm(kBodyTop);
            if (repeatHeader) {
                for (const Block& block : header_) {
                    pages_.back().push_back({&block, y, 0, block.height});
                    y += block.height;
                }
            }
        };
        startPage();
        for (size_t next = 0; next < queue.size();) {
            const Block* block = queue[next];
            const bool fresh =
                pages_.back().empty() || (repeatHeader && pages_.back().size() == header_.size());
            if (block->kind != Block::Kind::Rich) {
                if (y + block->height > bottom && !fresh) {
                    startPage();
                    if (!repeatHeader && block->kind == Block::Kind::Row) {
                        const Block& columns = header_.back();
                        pages_.back().push_back({&columns, y, 0, columns.height});
                        y += columns.height;
                    }
                    continue;
                }
                pages_.back().push_back({block, y, 0, block->height});
                y += block->height;
                ++next;
                continue;
            }
            // A rich block goes on in slices cut between lines.
            double from = richDone_;
            const double room = bottom - y;
            double to = block->height;
            if (to - from > room) {
                to = from;
                for (const double cut : block->rich->cuts()) {
                    if (cut > from + 0.01 && cut <= from + room) {
                        to = cut;
                    }
                }
                if (to <= from && fresh) {
                    to = from + room; // one line taller than a page: cut through it
                }
            }
            if (to > from) {
                pages_.back().push_back({block, y, from, to});
                y += to - from;
            }
            if (to >= block->height - 0.01) {
                richDone_ = 0;
                ++next;
            } else {
                richDone_ = to;
                startPage();
            }
        }
    }

    void drawPatientBand(QPainter& painter) const {
        roundedBand(painter, mmRect(1, 1, 184, 10), kBandBlue);
        roundedBand(painter, mmRect(1, 13, 184, 21), kPatientPaper);
        // The caption ends where the version begins, whatever its width.
        drawMemo(painter, mmRect(58.5, 2, 69, 7), QString::fromUtf16(kReportVersionCaption),
                 reportFont(kLargePx, Bold), Qt::white, Qt::AlignRight);
        drawMemo(painter, mmRect(128, 2, 14, 7), sheet_.versionText, reportFont(kLargePx, Bold),
                 Qt::white);
        const QFont label = reportFont(kSmallPx, Bold);
        const QFont value = reportFont(kSmallPx);
        const std::array<double, 3> tops{14, 20, 26};
        const std::array<QString, 3> labels{u"Nom"_s, u"Sexe"_s, u"Age"_s};
        for (size_t i = 0; i < tops.size(); ++i) {
            drawMemo(painter, mmRect(4, tops[i], 9, 5), labels[i], label, Qt::black);
            drawMemo(painter, mmRect(13, tops[i], 2, 5), u":"_s, label, Qt::black);
        }
        drawElided(painter, mmRect(15, 14, 126, 5), sheet_.sheetLabel, value);
        drawElided(painter, mmRect(15, 20, 56, 5), sheet_.sexCaption, value);
        drawElided(painter, mmRect(15, 26, 56, 5), sheet_.ageCaption, value);
    }

    void drawSlice(QPainter& painter, const Slice& slice) const {
        const Block& block = *slice.block;
        const double top = slice.top / mm(1); // back to millimetres
        switch (block.kind) {
        case Block::Kind::Caption: {
            static const std::array<const char16_t*, 3> captions{
                kReportNotesCaption, kReportSignsCaption, kReportExamsCaption};
            drawMemo(painter, mmRect(3, top, 177, 6), QString::fromUtf16(captions.at(block.index)),
                     reportFont(kMediumPx, Bold), kCaptionGreen);
            break;
        }
        case Block::Kind::Rich: {
            const double textEnd = std::min(slice.to, block.rich->height());
            if (textEnd > slice.from) {
                block.rich->draw(painter, slice.top, slice.from, textEnd);
            }
            break;
        }
        case Block::Kind::Analysis:
            drawMemo(painter, mmRect(3, top, 177, 5), sheet_.analysisLine,
                     reportFont(kMediumPx, Bold | Underline), Qt::black);
            break;
        case Block::Kind::Columns:
            drawMemo(painter, mmRect(5, top, 6, 7), sheet_.percentCaption,
                     reportFont(kMediumPx, Bold), kColumnBlue);
            drawMemo(painter, mmRect(23, top, 57, 7), sheet_.diagnosisCaption,
                     reportFont(kMediumPx, Bold), kColumnBlue);
            drawMemo(painter, mmRect(88, top, 50, 7), sheet_.sortLine, reportFont(kMediumPx),
                     kColumnBlue);
            break;
        case Block::Kind::Row: {
            const ReportRow& row = sheet_.rows.at(static_cast<size_t>(block.index));
            const QFont font = reportFont(kSmallPx);
            drawElided(painter, mmRect(5, top, 12, kRowHeight), row.P, font);
            if (row.urgent) {
                drawUrgentMark(painter, top);
            }
            drawElided(painter, mmRect(23, top, 157, kRowHeight), row.F, font);
            break;
        }
        case Block::Kind::NearCaption: {
            drawMemo(painter, mmRect(3, top + 1, 177, 6),
                     QString::fromUtf16(kReportNearMissesCaption), reportFont(kMediumPx, Bold),
                     kCaptionGreen);
            const QFont columns = reportFont(kMediumPx, Bold);
            drawMemo(painter, mmRect(5, top + 7, 12, 7), u"%"_s, columns, kColumnBlue);
            drawMemo(painter, mmRect(23, top + 7, 100, 7), u"Diagnostic"_s, columns, kColumnBlue);
            drawMemo(painter, mmRect(125, top + 7, 55, 7), u"Sans"_s, columns, kColumnBlue);
            break;
        }
        case Block::Kind::NearRow: {
            const ReportNearMiss& miss = sheet_.nearMisses.at(static_cast<size_t>(block.index));
            const QFont font = reportFont(kSmallPx);
            drawElided(painter, mmRect(5, top, 12, kRowHeight), miss.P, font);
            if (miss.urgent) {
                drawUrgentMark(painter, top);
            }
            drawElided(painter, mmRect(23, top, 100, kRowHeight), miss.F, font);
            drawElided(painter, mmRect(125, top, 55, kRowHeight), miss.missing, font);
            break;
        }
        case Block::Kind::Why:
            drawMemo(painter, mmRect(3, top + 2, 177, 6), QString::fromUtf16(kReportWhyCaption),
                     reportFont(kMediumPx, Bold), kCaptionGreen);
            break;
        case Block::Kind::WhyLine: {
            const ReportExplanationLine& line =
                sheet_.explanation.at(static_cast<size_t>(block.index));
            drawElided(painter,
                       mmRect(line.heading ? 5 : 9, top, line.heading ? 175 : 171, kRowHeight),
                       line.text, reportFont(kSmallPx, line.heading ? Bold : Plain));
            break;
        }
        }
    }

    void drawFooter(QPainter& painter, int page) const {
        const double top = kFooterTop;
        roundedBand(painter, mmRect(1, top + 5, 184, 15), kFooterPaper);
        drawMemo(painter, mmRect(10, top + 9, 41, 6), QString::fromUtf16(kReportRetainedCaption),
                 reportFont(kMediumPx, Bold), kColumnBlue);
        // The retained diagnosis wraps inside the grey band.
        painter.setFont(reportFont(kSmallPx));
        painter.setPen(kCaptionGreen);
        painter.drawText(mmRect(51, top + 9.5, 133, 10).adjusted(kGapX, kGapY, -kGapX, 0),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, sheet_.retainedLine);
        roundedBand(painter, mmRect(1, top + 23, 184, 9), kBandBlue);
        drawMemo(painter, mmRect(3, top + 24, 180, 7), QString::fromUtf16(kReportDisclaimer),
                 reportFont(kMediumPx, Bold), Qt::white, Qt::AlignHCenter, true);
        drawMemo(painter, mmRect(3, top + 35, 182, 6), reportPageLine(page + 1, pageCount()),
                 reportFont(kSmallPx, Italic), Qt::black, Qt::AlignHCenter);
    }

    const ReportSheet& sheet_;
    QImage metrics_{1, 1, QImage::Format_RGB32};
    std::array<std::unique_ptr<RichBlock>, 3> rich_;
    std::vector<Block> header_;
    std::vector<Block> rows_;
    std::vector<Page> pages_;
    double richDone_ = 0; // how much of the rich block under way went on earlier pages
};

} // namespace

std::optional<QByteArray> renderReport(const ReportSheet& sheet, QString* error,
                                       const ReportProgress& progress) {
    const ReportLayout layout(sheet);
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                         QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        writer.setTitle(QString::fromUtf16(kReportTitle));
        writer.setCreator(QString::fromUtf16(kReportTitle));
        QPainter painter;
        if (!painter.begin(&writer)) {
            if (error != nullptr) {
                *error = u"Le document PDF n'a pas pu être préparé."_s;
            }
            return std::nullopt;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        const double scale = writer.resolution() / kPixelsPerInch;
        painter.scale(scale, scale);
        for (int page = 0; page < layout.pageCount(); ++page) {
            if (page > 0) {
                writer.newPage();
            }
            layout.drawPage(painter, page);
            if (progress) {
                progress(page + 1, layout.pageCount());
            }
        }
        painter.end();
    }
    const QString product = QString::fromUtf16(kReportTitle);
    return withDocumentInfo(pdf, {product, QString::fromUtf16(kReportAuthor), product, product},
                            error);
}

bool writeReport(const ReportSheet& sheet, const QString& path, QString* error,
                 const ReportProgress& progress) {
    auto fail = [&](const QString& reason) {
        if (error != nullptr) {
            *error = u"Le rapport n'a pas pu être enregistré dans \"%1\" : %2"_s.arg(
                QFileInfo(path).absoluteFilePath(), reason);
        }
        return false;
    };
    QString reason;
    const std::optional<QByteArray> pdf = renderReport(sheet, &reason, progress);
    if (!pdf) {
        return fail(reason);
    }
    if (const std::optional<QString> failure = replaceWholeFile(path, *pdf)) {
        return fail(*failure);
    }
    return true;
}

} // namespace symptora
