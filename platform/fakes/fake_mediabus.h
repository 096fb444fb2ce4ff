#pragma once

#include <vector>

#include "platform/services/mediabus.h"

namespace platform {

// A session bus a test can make absent, send the desktop's requests through (commands())
// and read the published states and change notices from.
class FakeMediaBus : public MediaBus {
  public:
    void start(Commands& c, std::function<void(const QString&)> failed) override {
        if (!present)
            failed(QStringLiteral("no session bus"));
        else
            commands_ = &c;
    }
    void stop() override { commands_ = nullptr; }
    void publish(const MediaState& s, const QStringList& changed) override {
        state = s;
        ++publishes;
        for (const QString& name : changed) notices.push_back(name);
    }
    void seeked(int64_t positionUs) override { seeks.push_back(positionUs); }

    // The player's requests handler while it is on the bus, else null.
    Commands* commands() const { return commands_; }

    bool present = true;
    MediaState state;
    int publishes = 0;
    QStringList notices;  // every changed property told, in order
    std::vector<int64_t> seeks;

  private:
    Commands* commands_ = nullptr;
};

}  // namespace platform
