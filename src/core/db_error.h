// The one exception type of the database boundary: every failed statement ends here.
#pragma once

#include <QString>
#include <stdexcept>

namespace symptora {

// What went wrong, as far as the physician can act on it.
enum class DbFailure {
    Statement,  // the engine refused a statement: a fault of the program, not of the file
    Missing,    // the file is not where the program looks for it
    Damaged,    // the file is not a readable knowledge base any more
    Locked,     // another program holds the file longer than the connection waits
    ReadOnly,   // the file or its folder cannot be written: reading still works
    DiskFull,   // nothing more fits on the disk
    Unreadable, // the system refused to read or write the file
};

class DbError : public std::runtime_error {
public:
    // message is what the physician reads (French); detail, the engine's own words, is kept
    // for the knowledge-base tool and for the developer, never shown in a window.
    explicit DbError(const QString& message, DbFailure kind = DbFailure::Statement,
                     QString detail = QString())
        : std::runtime_error(message.toStdString()), message_(message), kind_(kind),
          detail_(std::move(detail)) {}

    const QString& message() const { return message_; }
    DbFailure kind() const { return kind_; }
    const QString& detail() const { return detail_; }

private:
    QString message_;
    DbFailure kind_;
    QString detail_;
};

} // namespace symptora
