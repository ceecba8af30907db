// The remembered look: the file "Apparence.app" whose first line names it.
#pragma once

#include <QString>
#include <QStringList>

namespace symptora {

inline constexpr char16_t kAppearanceFileName[] = u"Apparence.app";
inline constexpr char16_t kDefaultLook[] = u"Cyan Dusk";

// The most of the file that is read: far more than any look's name.
inline constexpr qint64 kMostAppearanceBytes = 4096;

// The file is Windows-1252 text, each line ending with CR LF; only its first line is read, from
// the first kMostAppearanceBytes of the file.
class AppearanceFile {
public:
    explicit AppearanceFile(QString path);

    // Reads the lines. A missing file, or one without any line, is (re)created holding the
    // default look. Returns false with error set when that write fails; the default look is
    // still the active one then.
    bool loadOrCreate(QString* error = nullptr);

    // The active look: the first line, empty before loading.
    QString lookName() const { return lines_.isEmpty() ? QString() : lines_.first(); }
    const QStringList& lines() const { return lines_; }
    const QString& path() const { return path_; }

    // Replaces the kept lines by look alone and writes them. Returns false with error set
    // when the file cannot be written.
    bool Save_Appearance(const QString& look, QString* error = nullptr);

private:
    bool write(QString* error) const;

    QString path_;
    QStringList lines_;
};

} // namespace symptora
