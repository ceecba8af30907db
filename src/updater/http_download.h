// Downloads one resource, blocking the calling thread (the updater's worker): into a file for
// the package, into memory for its small signature.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <optional>

namespace symptora::updater {

struct DownloadLimits {
    qint64 maxBytes = qint64(1024) * 1024 * 1024;
    // Gives up when nothing arrives for this long.
    std::chrono::milliseconds stallTimeout{30000};
    // Gives up when the whole body has not arrived by then, however steadily it trickles.
    std::chrono::milliseconds deadline{std::chrono::minutes(10)};
};

struct DownloadFailure {
    enum class Kind {
        Network,   // refused, unreachable, not found, cut: worth trying again later
        TooSlow,   // the deadline passed
        TooLarge,  // the body passed maxBytes
        Disk,      // the file could not be written
        Cancelled, // the physician stopped it
    };
    Kind kind = Kind::Network;
    QString description; // French, without the URL
};

// Writes the body of url into the file at path when the server answers 2xx, stopping as soon as
// the body passes maxBytes, the deadline passes or cancel becomes true. On failure the file is
// removed. Runs its own event loop: call it from a thread without one running.
std::optional<DownloadFailure> downloadToFile(const QUrl& url, const QString& path,
                                              const DownloadLimits& limits,
                                              const std::atomic_bool& cancel);

// The same, into memory, for small resources.
std::optional<QByteArray> download(const QUrl& url, const DownloadLimits& limits,
                                   const std::atomic_bool& cancel, DownloadFailure* failure);

} // namespace symptora::updater
