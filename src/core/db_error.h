// The one exception type of the database boundary: every failed statement ends here.
#pragma once

#include <QString>
#include <stdexcept>

namespace symptora {

class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}

    const QString& message() const { return message_; }

private:
    QString message_;
};

} // namespace symptora
