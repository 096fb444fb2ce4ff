// The media controls' adaptor and a session bus still being connected, in a process of its
// own: Qt keeps the session bus connection it made first for the whole process.
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QDBusConnection>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <future>

#include "platform/linux/mprisbus.h"

namespace {

// The player makes its adaptor before its first paint, while the session bus is still being
// connected on a thread of its own; that connect holds Qt's bus lock until the bus answers,
// and making the adaptor must not wait for it. Here the bus takes the connection and never
// answers until the test has looked.
TEST(MprisBusAlone, IsMadeWhileTheSessionBusIsStillConnecting) {
    QTemporaryDir dir;
    const QByteArray path = dir.filePath("bus").toUtf8();
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    ASSERT_LT(size_t(path.size()), sizeof a.sun_path);
    memcpy(a.sun_path, path.constData(), size_t(path.size()));
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(silent, 1), 0);
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + path);
    auto connecting =
        std::async(std::launch::async, [] { return QDBusConnection::sessionBus().isConnected(); });
    pollfd p{silent, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 30000), 1);
    const int taken = accept(silent, nullptr, nullptr);
    ASSERT_GE(taken, 0);
    auto made = std::async(std::launch::async, [] {
        const platform::MprisBus bus;
        return bus.serviceName().isEmpty();
    });
    // Made at once; the bound is only for the fault, where the adaptor waits for a connect
    // that this bus never lets end.
    const bool madeFirst = made.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_TRUE(madeFirst) << "making the adaptor waited for the session bus";
    EXPECT_NE(connecting.wait_for(std::chrono::seconds(0)), std::future_status::ready);
    close(taken);  // the bus goes: the connect fails
    close(silent);
    EXPECT_FALSE(connecting.get());
    EXPECT_TRUE(made.get());
}

}  // namespace
