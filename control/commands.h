#pragma once
// The protocol's commands over the target: each request's checks, its effect and its reply. Writes are
// refused while a script runs or steps; reads, waits and subscriptions always work.
#include "control/client.h"
#include "control/controltarget.h"
#include "control/lineevents.h"
#include "control/pulses.h"
#include "control/request.h"
#include "platform/timers.h"

#include <QHash>
#include <QJsonObject>
#include <QPointer>

#include <functional>

namespace control {

class Commands {
public:
    // flushEvents hands out the line changes seen so far, so a subscriber reads them before the reply to
    // the request that caused them.
    Commands(ControlTarget& target, platform::MultimediaTimers& timers, const LineEvents& events,
             std::function<void()> flushEvents);
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    void handle(ControlClient& client, const Request& request);
    // Cancels the client's waits; its pulses still end on time.
    void forget(ControlClient& client);

private:
    using Handler = Outcome (Commands::*)(ControlClient&, const Request&);
    struct Command {
        Handler handler;
        bool writes; // refused while a run is going
    };

    void reply(ControlClient& client, const QJsonValue& id, QJsonObject body);
    void replyFailure(ControlClient& client, const QJsonValue& id, const Failure& failure);

    Outcome hello(ControlClient& client, const Request& request);
    Outcome setData(ControlClient& client, const Request& request);
    Outcome setControl(ControlClient& client, const Request& request);
    Outcome sendData(ControlClient& client, const Request& request);
    // value in [0, max], written by write; the reply carries the access's time.
    Outcome writeValue(ControlClient& client, const Request& request, int max, void (ControlTarget::*write)(uint8_t));
    Outcome getStatus(ControlClient& client, const Request& request);
    Outcome read(ControlClient& client, const Request& request);
    Outcome pulse(ControlClient& client, const Request& request);
    Outcome waitStatus(ControlClient& client, const Request& request);
    // "action": "start" runs start (which checks its own fields), "stop" runs stop; the reply is the state.
    Outcome startOrStop(ControlClient& client, const Request& request, const std::function<Outcome()>& start,
                        const std::function<void()>& stop);
    Outcome generator(ControlClient& client, const Request& request);
    Outcome monitor(ControlClient& client, const Request& request);
    Outcome run(ControlClient& client, const Request& request);
    Outcome stop(ControlClient& client, const Request& request);
    Outcome step(ControlClient& client, const Request& request);
    Outcome state(ControlClient& client, const Request& request);
    Outcome subscribe(ControlClient& client, const Request& request);

    // Checks the waiting client's condition once; true when the wait is over and answered.
    bool checkWait(QPointer<ControlClient> client, const QJsonValue& id, uint8_t mask, uint8_t value,
                   int64_t deadlineNs, uint32_t timer);
    QJsonObject stateReply() const;
    // What the register holds: as last seen on the port, or read back when nothing has shown it yet.
    uint8_t heldValue(OutputRegister reg);
    // Reads back every register nothing has shown yet, so that the next change of each line is a change.
    void learnRegisters();

    ControlTarget& target_;
    platform::MultimediaTimers& timers_;
    const LineEvents& events_;
    std::function<void()> flushEvents_;
    Pulses pulses_;
    const QHash<QString, Command> commands_;
};

} // namespace control
