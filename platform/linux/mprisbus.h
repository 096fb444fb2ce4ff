#pragma once

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <functional>
#include <optional>
#include <thread>

#include "platform/services/mediabus.h"

namespace platform {

// The player on the session bus as org.mpris.MediaPlayer2.kvadrik (or, when another player
// holds that name, with ".instance<pid>" after it): the root and Player interfaces at
// /org/mpris/MediaPlayer2, their properties read from the last published state, the
// desktop's calls handed to Commands on the UI thread. Lives on the UI thread, whose event
// loop finishes the start.
class MprisBus : public QDBusVirtualObject, public MediaBus {
  public:
    // On the session bus, connected at start().
    MprisBus();
    // On the given connection (tests: a bus of their own).
    explicit MprisBus(const QDBusConnection& bus);
    ~MprisBus() override;

    void start(Commands& commands, std::function<void(const QString&)> failed) override;
    void stop() override;
    void publish(const MediaState& state, const QStringList& changed) override;
    void seeked(int64_t positionUs) override;

    // The bus name taken; empty while not on the bus.
    const QString& serviceName() const { return service_; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;
    QString introspect(const QString& path) const override;

  private:
    // The name the bus gave, or why it gave none.
    struct Naming {
        QString name;
        QString why;
    };

    // On the UI thread, with the connection made: takes the object path and the name.
    void join(const QDBusConnection& bus);
    QString attach();  // the object path: why the bus refused it; empty when it took it
    static Naming takeName(QDBusConnection bus);
    void named(const Naming& n);
    void refused(const QString& why);
    void finishNaming();
    QString introspection() const;
    void handle(const QDBusMessage& message);
    bool handleProperties(const QDBusMessage& message);
    bool handleRoot(const QDBusMessage& message);
    bool handlePlayer(const QDBusMessage& message);
    // The value of one property, invalid when the interface has no such property.
    QVariant property(const QString& interface, const QString& name) const;
    QVariantMap properties(const QString& interface) const;
    void reply(const QDBusMessage& message, const QVariantList& args = {});
    void fail(const QDBusMessage& message, const QString& error, const QString& text);

    // None until the session bus is there: even naming a connection waits for Qt's bus lock,
    // which is held while the session bus is being connected.
    std::optional<QDBusConnection> bus_;
    bool session_;  // bus_ is the session bus, connected at start()
    bool started_ = false;
    std::function<void(const QString&)> failed_;
    std::thread connecting_;   // connecting to the session bus
    std::thread naming_;       // asking the session bus for the name
    Naming taken_;             // what naming_ got, until the UI thread takes it
    unsigned generation_ = 0;  // one for each start()
    bool registered_ = false;  // the object path is on the bus
    Commands* commands_ = nullptr;
    MediaState state_;
    QString service_;
};

}  // namespace platform
