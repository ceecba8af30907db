// The version label carried inside the knowledge-base file, read as raw bytes before opening it.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace symptora {

struct VersionLabel {
    QString versionText; // the bytes each decreased by the shift: shown in titles ("3.5")
    QByteArray marker;   // the bytes as stored: the compatibility marker ("GBI")
};

// The label occupies the even offsets of the last 112 bytes of the first page.
constexpr qint64 kLabelFirstOffset = 4096 - 112;
constexpr qint64 kLabelLastOffset = 4095;
constexpr int kLabelMaxLength = 56;
constexpr int kVersionShift = 20;
inline constexpr char kCompatibleMarker[] = "GBI";

// Reads the label of the file at path. Returns nothing when the file cannot be opened or
// is too short to hold the label; error then names the file and the reason.
std::optional<VersionLabel> readVersionLabel(const QString& path, QString* error = nullptr);

// Writes versionText as the label (each character shifted up), zero-terminated when shorter
// than the maximum. Returns false with error set on failure.
bool writeVersionLabel(const QString& path, const QString& versionText, QString* error = nullptr);

bool isCompatibleMarker(const QByteArray& marker);

} // namespace symptora
