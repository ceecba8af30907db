/*
 * Keeps taught judgements as a flat list of lines (diagnosis, sign, weight) together with an index
 * that sums the weights for each pair of diagnosis and sign. load finds the encoding from the byte
 * order mark and save writes the same encoding back. Lines and index must change together: whoever
 * adds lines calls indexFrom, and adjustment then needs a single lookup. recordJudgement turns a
 * judged formula into records.
 */
#include "search/learning_list.h"

#include "core/whole_file.h"
#include "core/windows1252.h"
#include "search/formula.h"
#include "search/text_lines.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace symptora {

namespace {

const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
const QByteArray kUtf16LeBom("\xFF\xFE", 2);
const QByteArray kUtf16BeBom("\xFE\xFF", 2);

QString decode(const QByteArray& bytes, LearningList::Encoding& encoding) {
    if (bytes.startsWith(kUtf8Bom)) {
        encoding = LearningList::Encoding::Utf8;
        return QString::fromUtf8(bytes.mid(kUtf8Bom.size()));
    }
    if (bytes.startsWith(kUtf16LeBom) || bytes.startsWith(kUtf16BeBom)) {
        const bool little = bytes.startsWith(kUtf16LeBom);
        encoding = little ? LearningList::Encoding::Utf16LE : LearningList::Encoding::Utf16BE;
        // The mark was taken off above: a second one is text of the first line, not a mark.
        QStringDecoder decoder(little ? QStringConverter::Utf16LE : QStringConverter::Utf16BE,
                               QStringConverter::Flag::ConvertInitialBom);
        return decoder(bytes.mid(2));
    }
    // Without a mark there is no guessing: even bytes that would be valid UTF-8 are read as
    // Windows-1252.
    encoding = LearningList::Encoding::Windows1252;
    return fromWindows1252(bytes);
}

QByteArray encode(const QString& text, LearningList::Encoding encoding) {
    switch (encoding) {
    case LearningList::Encoding::Utf8:
        return kUtf8Bom + text.toUtf8();
    case LearningList::Encoding::Utf16LE: {
        // The encoder writes no mark by default, so it is put in front by hand; load needs it to
        // recognise the encoding.
        QStringEncoder encoder(QStringConverter::Utf16LE);
        return kUtf16LeBom + QByteArray(encoder(text));
    }
    case LearningList::Encoding::Utf16BE: {
        QStringEncoder encoder(QStringConverter::Utf16BE);
        return kUtf16BeBom + QByteArray(encoder(text));
    }
    case LearningList::Encoding::Windows1252:
        break;
    }
    return toWindows1252(text);
}

} // namespace

LearningList::LearningList(QStringList lines) : lines_(std::move(lines)) {
    indexFrom(0);
}

void LearningList::appendRecord(const QString& diagnosis, const QString& sign,
                                const QString& weight) {
    const qsizetype before = lines_.size();
    lines_ << diagnosis << sign << weight;
    indexFrom(before);
}

void LearningList::indexFrom(qsizetype firstLine) {
    if (firstLine == 0) {
        index_.clear();
    }
    // Every sign position u (line u - 1 a diagnosis, line u + 1 a weight) that involves a line
    // from firstLine on: a record need not start at a multiple of three.
    for (qsizetype u = qMax<qsizetype>(1, firstLine - 1); u + 1 < lines_.size(); ++u) {
        Sum& sum = index_[{lines_.at(u - 1), lines_.at(u)}];
        if (sum.broken) {
            continue;
        }
        const std::optional<qint64> weight = parseWholeNumber(lines_.at(u + 1));
        // The builtin returns true when the 64-bit sum overflows. Either failure marks the pair
        // for good, and later weights are skipped.
        if (!weight || __builtin_add_overflow(sum.total, *weight, &sum.total)) {
            sum.broken = true;
        }
    }
}

// Zero means that nothing was taught for the pair; no value means that its weights cannot be
// summed.
std::optional<qint64> LearningList::adjustment(const QString& diagnosis,
                                               const QString& sign) const {
    const auto found = index_.constFind({diagnosis, sign});
    if (found == index_.cend()) {
        return 0;
    }
    if (found->broken) {
        return std::nullopt;
    }
    return found->total;
}

bool LearningList::load(const QString& path, QString* error) {
    // Reset before the file is touched, so a missing or unreadable file leaves an empty list, not
    // the former one.
    lines_.clear();
    index_.clear();
    encoding_ = Encoding::Windows1252;
    QFile file(path);
    if (!file.exists()) {
        return true;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = cannotReadMessage(path);
        }
        return false;
    }
    lines_ = splitLines(decode(file.readAll(), encoding_));
    indexFrom(0);
    return true;
}

bool LearningList::save(const QString& path, QString* error) const {
    // An empty list leaves an existing file as it is.
    if (lines_.isEmpty()) {
        return true;
    }
    QString text;
    for (const QString& line : lines_) {
        text += line + QStringLiteral("\r\n");
    }
    // Replaced whole: an interrupted write never loses what was taught before.
    return writeWholeFile(path, encode(text, encoding_), error);
}

void recordJudgement(LearningList& list, const QString& diagnosis, const QStringList& scList,
                     bool right, int level) {
    if (scList.isEmpty()) {
        return;
    }
    // A single sign is a case too; a lone operator asserts nothing.
    if (scList.size() == 1 && isSignOperator(scList.first())) {
        return;
    }
    // Level 2 gives "+2" for a right diagnosis and "-2" for a wrong one.
    const QString weight = (right ? u'+' : u'-') + QString::number(level);
    list.appendRecord(diagnosis, scList.first(), weight);
    for (qsizetype i = 1; i < scList.size(); ++i) {
        const QString& previous = scList.at(i - 1);
        // Elements after "not" or "ignore" are left out: [a, and, b, not, c] records a and b but
        // not c.
        if (previous == op::And || previous == op::Open || previous == op::Or) {
            list.appendRecord(diagnosis, scList.at(i), weight);
        }
    }
}

} // namespace symptora
