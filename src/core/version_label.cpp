/*
 * Reads and writes a short text stored on every second byte of a fixed zone, each character
 * shifted by a constant. Both directions walk the same offsets and stop at the first zero byte, so
 * they must change together.
 */
#include "core/version_label.h"

#include <QFile>

namespace symptora {

std::optional<VersionLabel> readVersionLabel(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error != nullptr) {
            *error = QStringLiteral("Impossible de lire le fichier \"%1\" : %2")
                         .arg(path, file.errorString());
        }
        return std::nullopt;
    }
    VersionLabel label;
    // Offsets 3984, 3986 ... 4094 give 56 positions, which is kLabelMaxLength; the odd bytes
    // between them are skipped.
    for (qint64 offset = kLabelFirstOffset; offset <= kLabelLastOffset; offset += 2) {
        char byte = 0;
        if (!file.seek(offset) || file.read(&byte, 1) != 1) {
            if (error != nullptr) {
                *error = QStringLiteral("Le fichier \"%1\" est trop court ou illisible").arg(path);
            }
            return std::nullopt;
        }
        if (byte == 0) {
            break;
        }
        // Unsigned first, or a byte above 0x7F would count as negative. Stored 'G' (71) less 20 is
        // 51, the character '3'.
        const auto code = static_cast<unsigned char>(byte);
        label.versionText.append(QChar(static_cast<char16_t>(code - kVersionShift)));
        label.marker.append(byte);
    }
    return label;
}

bool writeVersionLabel(const QString& path, const QString& versionText, QString* error) {
    auto fail = [&](const QString& why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (versionText.size() > kLabelMaxLength) {
        return fail(QStringLiteral("Libellé de version trop long"));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite)) {
        return fail(file.errorString());
    }
    // The zone must already exist in full, at least 4096 bytes, because writing past the end would
    // lengthen the file.
    if (file.size() <= kLabelLastOffset) {
        return fail(QStringLiteral("Le fichier \"%1\" est trop court pour un libellé").arg(path));
    }
    for (int i = 0; i < kLabelMaxLength; ++i) {
        char byte = 0;
        if (i < versionText.size()) {
            const int code = versionText.at(i).unicode() + kVersionShift;
            if (code > 0xFF) {
                return fail(QStringLiteral("Caractère hors plage dans le libellé de version"));
            }
            byte = static_cast<char>(code);
        }
        if (!file.seek(kLabelFirstOffset + 2 * i) || file.write(&byte, 1) != 1) {
            return fail(file.errorString());
        }
        // Only the position after the text yields zero, as a shifted character is at least 20. A
        // text of 56 characters gets no terminator and the reader stops at the last offset.
        if (byte == 0) {
            break;
        }
    }
    return true;
}

bool isCompatibleMarker(const QByteArray& marker) {
    return marker == kCompatibleMarker;
}

} // namespace symptora
