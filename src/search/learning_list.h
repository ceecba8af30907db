// What the physician taught: records of diagnosis, sign and signed weight, and their sums.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace symptora {

// What the physician taught, beside the program.
inline constexpr char16_t kLearningFileName[] = u"Apprentissage.syx";

// LearningList: lines read three by three (diagnosis, sign, weight such as "+3" or "-5").
// An index of every (diagnosis, sign) pair of adjacent lines, kept up to date on every change,
// gives the learned adjustment without scanning the list.
class LearningList {
public:
    // How the file was written, kept for the next save: the 8-bit code page, or the
    // encoding that a byte-order mark named.
    enum class Encoding { Windows1252, Utf8, Utf16LE, Utf16BE };

    LearningList() = default;
    explicit LearningList(QStringList lines);

    const QStringList& lines() const { return lines_; }
    bool isEmpty() const { return lines_.isEmpty(); }
    Encoding encoding() const { return encoding_; }

    void appendRecord(const QString& diagnosis, const QString& sign, const QString& weight);

    // The sum of the weights that follow every line equal to sign directly preceded by a line
    // equal to diagnosis (exact comparisons); 0 when there is none. Nothing when one of those
    // weights is not a whole number, or the sum leaves 64 bits: the search then fails.
    std::optional<qint64> adjustment(const QString& diagnosis, const QString& sign) const;

    // Replaces the list by the lines of the file at path; a missing file gives an empty list.
    // Returns false, with the reason, when the file exists but cannot be read.
    bool load(const QString& path, QString* error = nullptr);

    // Writes every line followed by CR LF, replacing the file at path as a whole (the old file
    // stays intact when writing fails). Writes nothing when the list is empty.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    struct Sum {
        qint64 total = 0;
        bool broken = false;
    };

    void indexFrom(qsizetype firstLine);

    QStringList lines_;
    QHash<std::pair<QString, QString>, Sum> index_;
    Encoding encoding_ = Encoding::Windows1252;
};

// The records that "Apprendre" appends for the retained diagnosis: the first element of the
// sign formula (a single sign included, a lone operator not) and every element that follows
// "and", "(" or "or", each with the weight "+level" (right diagnosis) or "-level" (wrong one).
void recordJudgement(LearningList& list, const QString& diagnosis, const QStringList& scList,
                     bool right, int level);

} // namespace symptora
