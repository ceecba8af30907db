// The time of day as the program sees it; tests give their own.
#pragma once

#include <QDateTime>

namespace symptora {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
};

class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

} // namespace symptora
