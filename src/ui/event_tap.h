// Hands the events of one object to a handler before the object sees them.
#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

namespace symptora {

class EventTap final : public QObject {
public:
    // handler returns true when it consumed the event.
    using Handler = std::function<bool(QEvent* event)>;

    EventTap(QObject* target, Handler handler) : QObject(target), handler_(std::move(handler)) {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override { return handler_(event); }

private:
    Handler handler_;
};

} // namespace symptora
