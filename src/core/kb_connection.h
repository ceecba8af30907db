// The one connection to the knowledge-base file, opened on first use and closed with its owner.
#pragma once

#include <QString>

struct sqlite3;

namespace symptora {

class KbConnection {
public:
    // The file is looked for exactly at path (relative paths follow the working folder).
    explicit KbConnection(QString path);
    ~KbConnection();

    KbConnection(const KbConnection&) = delete;
    KbConnection& operator=(const KbConnection&) = delete;

    const QString& path() const { return path_; }
    bool isOpen() const { return db_ != nullptr; }

    // Opens the file when it is not open yet; throws DbError when it cannot be opened.
    sqlite3* handle();
    void close();

    // True when the file could only be opened for reading (a write-protected file): the
    // search works, every save fails with DbFailure::ReadOnly. Opens the file; throws DbError.
    bool isReadOnly();

    // How long a statement waits for another process's lock before failing as Locked.
    static constexpr int kDefaultBusyTimeoutMs = 10000;
    void setBusyTimeout(int milliseconds);

    // Creates a new, empty knowledge-base file at path with the page layout that leaves
    // room for the version label. Throws DbError; fails if the file already exists.
    static void createFile(const QString& path);

    // Bytes kept free at the end of every page; the label lives in those of page 1.
    static constexpr int kReservedBytes = 112;
    static constexpr int kPageSize = 4096;

private:
    QString path_;
    sqlite3* db_ = nullptr;
    int busyTimeoutMs_ = kDefaultBusyTimeoutMs;
};

// Registers LIKE (case-insensitive for every letter) and LEN() on a raw handle.
void registerKbFunctions(sqlite3* db);

} // namespace symptora
