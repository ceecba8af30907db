// Downloads one resource into memory, blocking the calling thread (the updater's worker).
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <chrono>
#include <optional>

namespace symptora::updater {

struct DownloadLimits {
    qint64 maxBytes = qint64(1024) * 1024 * 1024;
    // Gives up when nothing arrives for this long.
    std::chrono::milliseconds stallTimeout{30000};
};

// The body of url when the server answers 2xx; nothing otherwise, with a French description
// in error. Runs its own event loop: call it from a thread without one running.
std::optional<QByteArray> download(const QUrl& url, const DownloadLimits& limits, QString* error);

} // namespace symptora::updater
