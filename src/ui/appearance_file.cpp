#include "ui/appearance_file.h"

#include "core/whole_file.h"
#include "core/windows1252.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace symptora {

namespace {

QStringList splitLines(const QString& text) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r')) {
            line.chop(1);
        }
    }
    // The last line break ends the last line; it does not open another one.
    if (!lines.isEmpty() && lines.last().isEmpty()) {
        lines.removeLast();
    }
    return lines;
}

} // namespace

AppearanceFile::AppearanceFile(QString path) : path_(std::move(path)) {}

bool AppearanceFile::loadOrCreate(QString* error) {
    QFile file(path_);
    if (file.open(QIODevice::ReadOnly)) {
        // A look's name is a few words: whatever the file holds beyond its head is never read.
        lines_ = splitLines(fromWindows1252(file.read(kMostAppearanceBytes)));
        if (!lines_.isEmpty()) {
            return true;
        }
    }
    lines_ = QStringList{QString::fromUtf16(kDefaultLook)};
    return write(error);
}

bool AppearanceFile::Save_Appearance(const QString& look, QString* error) {
    lines_ = QStringList{look};
    return write(error);
}

bool AppearanceFile::write(QString* error) const {
    QByteArray bytes;
    for (const QString& line : lines_) {
        bytes += toWindows1252(line) + "\r\n";
    }
    return writeWholeFile(path_, bytes, error);
}

} // namespace symptora
