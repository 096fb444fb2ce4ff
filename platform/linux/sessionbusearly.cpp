#include "platform/linux/sessionbusearly.h"

#include <QDBusConnection>

namespace platform {

SessionBusEarly::SessionBusEarly() : connect_([] { QDBusConnection::sessionBus(); }) {}

SessionBusEarly::~SessionBusEarly() {
    connect_.join();
}

}  // namespace platform
