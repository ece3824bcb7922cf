/*
 * Carries out the requests of control clients on a ControlTarget and answers them with JSON
 * objects. handle is the way in: it looks the command up in a table, refuses writes while a run is
 * going and calls the handler under guardPort. A handler either returns a failure, which handle
 * sends, or returns nothing, having sent its reply itself or left it for later, as pulse and
 * wait_status do. Replies flush events first. subscribe and the resting value of a pulse draw on
 * the line levels that events_ holds. When a client goes, forget cancels its polling timers.
 */
#include "control/commands.h"

#include "control/portfailure.h"
#include "port/portlines.h"
#include "port/registers.h"

#include <QJsonArray>

#include <memory>

namespace control {
namespace {

const QString kValue = QStringLiteral("value");
// The control register's four lines; bit 5 would turn the data lines into inputs.
constexpr int kControlMax = 0x0F;
// Five status lines, packed into bits 0 to 4; the masks and values of wait_status and monitor use
// this form, not the raw register's.
constexpr int kStatusMax = 0x1F;
constexpr int kByteMax = 0xFF;
// The longest generator phase: the timer service's own limit.
constexpr int kPhaseMaxMs = int(platform::kTimerServiceCaps.periodMax);

Failure busyFailure()
{
    return {code::kBusy, QStringLiteral("a script is running or being stepped; writes are refused until it ends")};
}

QJsonObject timed(int64_t tNs)
{
    // The cast picks QJsonValue's 64-bit constructor; where int64_t is long, the plain value would
    // be ambiguous between its number constructors.
    return {{QStringLiteral("t_ns"), qint64(tNs)}};
}

QJsonObject statusLines(uint8_t image)
{
    QJsonObject lines;
    // Bit 0 of the image lands on line kFirstStatus, so the loop can use the same line numbers for
    // the names and the levels.
    const uint32_t word = uint32_t(image) << portlines::kFirstStatus;
    for (int line = portlines::kFirstStatus; line < portlines::kCount; ++line) {
        lines.insert(QLatin1String(portlines::kLines[size_t(line)].name), int(portlines::level(word, line)));
    }
    return lines;
}

} // namespace

// The flag beside each handler marks the commands that handle refuses while a run is going. run
// and step carry it too, so neither starts on top of a run, while stop must stay without it or a
// run could not be ended from here.
Commands::Commands(ControlTarget& target, platform::MultimediaTimers& timers, const LineEvents& events,
                   std::function<void()> flushEvents)
    : target_(target),
      timers_(timers),
      events_(events),
      flushEvents_(std::move(flushEvents)),
      pulses_(target, timers),
      commands_{
          {QStringLiteral("hello"), {&Commands::hello, false}},
          {QStringLiteral("set_data"), {&Commands::setData, true}},
          {QStringLiteral("set_control"), {&Commands::setControl, true}},
          {QStringLiteral("send_data"), {&Commands::sendData, true}},
          {QStringLiteral("get_status"), {&Commands::getStatus, false}},
          {QStringLiteral("read"), {&Commands::read, false}},
          {QStringLiteral("pulse"), {&Commands::pulse, true}},
          {QStringLiteral("wait_status"), {&Commands::waitStatus, false}},
          {QStringLiteral("generator"), {&Commands::generator, true}},
          {QStringLiteral("monitor"), {&Commands::monitor, true}},
          {QStringLiteral("run"), {&Commands::run, true}},
          {QStringLiteral("stop"), {&Commands::stop, false}},
          {QStringLiteral("step"), {&Commands::step, true}},
          {QStringLiteral("state"), {&Commands::state, false}},
          {QStringLiteral("subscribe"), {&Commands::subscribe, false}},
      }
{
}

// Sends at most one failure and no success: a handler that returns nothing has taken the reply
// upon itself. The checks go from the request's own failure to the unknown name to the busy state,
// and the first that applies is the one reported.
void Commands::handle(ControlClient& client, const Request& request)
{
    if (request.failure) {
        replyFailure(client, request.id, *request.failure);
        return;
    }
    const auto command = commands_.constFind(request.cmd);
    if (command == commands_.constEnd()) {
        replyFailure(client, request.id, {code::kUnknownCmd, QStringLiteral("there is no command \"%1\"").arg(request.cmd)});
        return;
    }
    if (command->writes && target_.runGoing()) {
        replyFailure(client, request.id, busyFailure());
        return;
    }
    // A port failure that guardPort reports and a failure the handler returns come out as the same
    // Outcome, so both are answered below.
    const Outcome failure = guardPort([&] { return (this->*command->handler)(client, request); });
    if (failure)
        replyFailure(client, request.id, *failure);
}

// For a client that is going away: without this its periodic polls would go on reading the port
// until they matched, failed or timed out. Pulses are not touched, so a register still returns to
// its resting value.
void Commands::forget(ControlClient& client)
{
    for (uint32_t timer : client.waitTimers)
        timers_.killEvent(timer);
    client.waitTimers.clear();
}

void Commands::reply(ControlClient& client, const QJsonValue& id, QJsonObject body)
{
    // Before the reply is sent, so that the events flushed here reach the client ahead of the
    // answer to its command.
    flushEvents_();
    // An undefined id means the request carried none, and the reply then has none either; an
    // explicit null is still echoed.
    if (!id.isUndefined())
        body.insert(QStringLiteral("id"), id);
    body.insert(QStringLiteral("ok"), true);
    client.send(body);
}

void Commands::replyFailure(ControlClient& client, const QJsonValue& id, const Failure& failure)
{
    flushEvents_();
    QJsonObject body{{QStringLiteral("ok"), false},
                     {QStringLiteral("error"), failure.code},
                     {QStringLiteral("message"), failure.message}};
    if (!id.isUndefined())
        body.insert(QStringLiteral("id"), id);
    client.send(body);
}

Outcome Commands::hello(ControlClient& client, const Request& request)
{
    reply(client, request.id, {{QStringLiteral("protocol"), kProtocolVersion}, {QStringLiteral("port"), target_.portName()}});
    return std::nullopt;
}

Outcome Commands::setData(ControlClient& client, const Request& request)
{
    return writeValue(client, request, kByteMax, &ControlTarget::writeData);
}

Outcome Commands::setControl(ControlClient& client, const Request& request)
{
    return writeValue(client, request, kControlMax, &ControlTarget::writeControl);
}

Outcome Commands::sendData(ControlClient& client, const Request& request)
{
    return writeValue(client, request, kByteMax, &ControlTarget::sendData);
}

// Shared by the three plain writes; the member pointer picks the target's call. The range check
// comes before the cast to uint8_t, which would otherwise cut a value short: 256 would be written
// as 0.
Outcome Commands::writeValue(ControlClient& client, const Request& request, int max, void (ControlTarget::*write)(uint8_t))
{
    Outcome failure;
    const auto value = intArg(request.args, kValue, 0, max, failure);
    if (!value)
        return failure;
    // The moment the access starts: a send's strobe comes after it.
    const int64_t startNs = timers_.now();
    (target_.*write)(uint8_t(*value));
    reply(client, request.id, timed(startNs));
    return std::nullopt;
}

Outcome Commands::getStatus(ControlClient& client, const Request& request)
{
    const uint8_t image = target_.readStatus();
    // Taken after the read, so the status is never newer than its time stamp.
    QJsonObject body = timed(timers_.now());
    body.insert(QStringLiteral("status"), image);
    body.insert(QStringLiteral("lines"), statusLines(image));
    reply(client, request.id, body);
    return std::nullopt;
}

Outcome Commands::read(ControlClient& client, const Request& request)
{
    // Three separate reads, not one snapshot: a line may change between them. The time stamp
    // follows the last.
    const uint8_t data = target_.readRegister(DataPort);
    const uint8_t status = target_.readRegister(StatusPort);
    const uint8_t control = target_.readRegister(ControlPort);
    QJsonObject body = timed(timers_.now());
    body.insert(QStringLiteral("data"), data);
    body.insert(QStringLiteral("status"), status);
    body.insert(QStringLiteral("control"), control);
    reply(client, request.id, body);
    return std::nullopt;
}

// Starts a timed pulse and leaves the success reply to its end. Each argument is parsed only if
// the one before it was good, so failure keeps the first error and checking the last one is
// enough.
Outcome Commands::pulse(ControlClient& client, const Request& request)
{
    Outcome failure;
    const auto reg = choiceArg(request.args, QStringLiteral("register"), {QStringLiteral("data"), QStringLiteral("control")},
                               failure, QStringLiteral("data"));
    if (!reg)
        return failure;
    const OutputRegister which = *reg == u"data" ? OutputRegister::Data : OutputRegister::Control;
    const int max = which == OutputRegister::Data ? kByteMax : kControlMax;
    const auto value = intArg(request.args, kValue, 0, max, failure);
    const auto ms = value ? intArg(request.args, QStringLiteral("ms"), 1, kMaxPulseMs, failure) : std::nullopt;
    // Zero stands in for a left-out "then" until it is known that the pulse may start.
    const auto then = ms ? intArg(request.args, QStringLiteral("then"), 0, max, failure, 0) : std::nullopt;
    if (!then)
        return failure;
    // Must come before heldValue: during a pulse the register holds the pulse's own value, which
    // would then be taken for the one to go back to.
    if (pulses_.pending(which))
        return Failure{code::kBusy, QStringLiteral("a pulse on the %1 register has not ended yet").arg(*reg)};
    const uint8_t back = request.args.contains(QStringLiteral("then")) ? uint8_t(*then) : heldValue(which);
    // The client may disconnect before the pulse ends; the QPointer then turns null and the result
    // is dropped.
    QPointer<ControlClient> asker(&client);
    // Copied, because the request is only a reference and the reply comes after this call has
    // returned.
    const QJsonValue id = request.id;
    return pulses_.start(which, uint8_t(*value), back, uint32_t(*ms),
                         [this, asker, id](const Outcome& ended, int64_t startNs, int64_t endNs) {
                             if (!asker)
                                 return;
                             if (ended) {
                                 replyFailure(*asker, id, *ended);
                                 return;
                             }
                             QJsonObject body = timed(startNs);
                             body.insert(QStringLiteral("end_t_ns"), qint64(endNs));
                             reply(*asker, id, body);
                         });
}

// Answers at once if the lines match or the timeout is 0, and otherwise polls every kWaitPollMs. A
// value with a bit outside the mask can never match: mask 1 with value 2 compares 0 or 1 with 2
// until the timeout. Mask 0 with value 0 matches straight away.
Outcome Commands::waitStatus(ControlClient& client, const Request& request)
{
    Outcome failure;
    const auto mask = intArg(request.args, QStringLiteral("mask"), 0, kStatusMax, failure);
    const auto value = mask ? intArg(request.args, kValue, 0, kStatusMax, failure) : std::nullopt;
    const auto timeoutMs = value ? intArg(request.args, QStringLiteral("timeout_ms"), 0, kMaxWaitMs, failure)
                                 : std::nullopt;
    if (!timeoutMs)
        return failure;
    const int64_t deadlineNs = timers_.now() + int64_t(*timeoutMs) * platform::kNsPerMs;
    QPointer<ControlClient> waiter(&client);
    // Timer 0 tells checkWait that there is no timer to cancel yet.
    if (checkWait(waiter, request.id, uint8_t(*mask), uint8_t(*value), deadlineNs, 0))
        return std::nullopt;
    // The work needs its own timer's id, which is known only once setEvent returns, so both share
    // it through this pointer.
    auto timer = std::make_shared<uint32_t>(0);
    *timer = timers_.setEvent(
        kWaitPollMs, kWaitPollMs,
        [this, waiter, id = request.id, mask = uint8_t(*mask), value = uint8_t(*value), deadlineNs, timer] {
            checkWait(waiter, id, mask, value, deadlineNs, *timer);
        },
        platform::TimerKind::Periodic);
    if (*timer == 0)
        return Failure{code::kPortFailed, QStringLiteral("the timer service refused wait_status's polling timer")};
    // Recorded so that forget can cancel the poll; checkWait takes it out again when the wait
    // ends.
    client.waitTimers.insert(*timer);
    return std::nullopt;
}

// One poll of a wait. Returns false while the wait goes on, and true once it is over: matched,
// timed out or failed at the port. Except where the client is gone, true also means that the reply
// has been sent.
bool Commands::checkWait(QPointer<ControlClient> client, const QJsonValue& id, uint8_t mask, uint8_t value,
                         int64_t deadlineNs, uint32_t timer)
{
    uint8_t image = 0;
    Outcome failure = guardPort([&] {
        image = statusImage(target_.readRegister(StatusPort));
        return Outcome{};
    });
    const int64_t nowNs = timers_.now();
    // A match is judged before the deadline, so a poll that comes late but finds the lines right
    // still succeeds. With a timeout of 0 this gives exactly one look at the port.
    const bool matched = !failure && (image & mask) == value;
    if (!failure && !matched && nowNs < deadlineNs)
        return false;
    // The timer is periodic, so it has to be cancelled before the answer, or the next poll would
    // answer the same request again.
    if (timer != 0) {
        timers_.killEvent(timer);
        if (client)
            client->waitTimers.erase(timer);
    }
    if (!client)
        return true;
    if (!failure && !matched)
        failure = Failure{code::kTimeout, QStringLiteral("the status lines did not match before the timeout")};
    if (failure) {
        replyFailure(*client, id, *failure);
        return true;
    }
    QJsonObject body = timed(nowNs);
    body.insert(QStringLiteral("status"), image);
    reply(*client, id, body);
    return true;
}

// The frame that generator and monitor share. The start function parses its own arguments, so a
// stop ignores whatever else was sent. A refused start returns its failure without a reply;
// otherwise the client gets the state as it is after the action.
Outcome Commands::startOrStop(ControlClient& client, const Request& request, const std::function<Outcome()>& start,
                              const std::function<void()>& stop)
{
    Outcome failure;
    const auto action = choiceArg(request.args, QStringLiteral("action"), {QStringLiteral("start"), QStringLiteral("stop")},
                                  failure);
    if (!action)
        return failure;
    if (*action == u"stop")
        stop();
    else if (const Outcome refused = start())
        return refused;
    reply(client, request.id, stateReply());
    return std::nullopt;
}

Outcome Commands::generator(ControlClient& client, const Request& request)
{
    return startOrStop(
        client, request,
        [&]() -> Outcome {
            Outcome failure;
            // The settings now held fill in for arguments left out: a start with only "high_ms"
            // changes that phase and keeps the value, the mask and the low phase.
            const GeneratorSettings held = target_.generatorSettings();
            const auto value = intArg(request.args, kValue, 0, kByteMax, failure, held.value);
            const auto mask = value ? intArg(request.args, QStringLiteral("toggle_mask"), 0, kByteMax, failure,
                                             held.toggleMask)
                                    : std::nullopt;
            const auto high = mask ? intArg(request.args, QStringLiteral("high_ms"), 0, kPhaseMaxMs, failure,
                                            held.highMs)
                                   : std::nullopt;
            const auto low = high ? intArg(request.args, QStringLiteral("low_ms"), 0, kPhaseMaxMs, failure,
                                           held.lowMs)
                                  : std::nullopt;
            if (!low)
                return failure;
            return target_.startGenerator({uint8_t(*value), uint8_t(*mask), *high, *low});
        },
        [&] { target_.stopGenerator(); });
}

Outcome Commands::monitor(ControlClient& client, const Request& request)
{
    return startOrStop(
        client, request,
        [&]() -> Outcome {
            Outcome failure;
            // Unlike the generator's, these arguments have no fallback, and the period starts at 1
            // where a generator phase may be 0.
            const auto mask = intArg(request.args, QStringLiteral("mask"), 0, kStatusMax, failure);
            const auto period = mask ? intArg(request.args, QStringLiteral("period_ms"), 1, kPhaseMaxMs, failure)
                                     : std::nullopt;
            if (!period)
                return failure;
            return target_.startMonitor(uint8_t(*mask), uint32_t(*period));
        },
        [&] { target_.stopMonitor(); });
}

Outcome Commands::run(ControlClient& client, const Request& request)
{
    Outcome failure;
    const auto file = optionalTextArg(request.args, QStringLiteral("file"), failure);
    if (!file)
        return failure;
    // An empty name is passed on as no file at all.
    if (const Outcome refused = target_.run(file->isEmpty() ? std::nullopt : std::optional<QString>(*file)))
        return refused;
    reply(client, request.id, stateReply());
    return std::nullopt;
}

Outcome Commands::stop(ControlClient& client, const Request& request)
{
    target_.stop();
    reply(client, request.id, stateReply());
    return std::nullopt;
}

Outcome Commands::step(ControlClient& client, const Request& request)
{
    if (const Outcome refused = target_.step())
        return refused;
    reply(client, request.id, stateReply());
    return std::nullopt;
}

Outcome Commands::state(ControlClient& client, const Request& request)
{
    reply(client, request.id, stateReply());
    return std::nullopt;
}

// The value a pulse goes back to when the request names none. The levels in events_ are preferred
// and the port is read only if they are unknown; the register's first line stands for the whole
// register. Control values are cut to four bits either way, to match the range that clients may
// write.
uint8_t Commands::heldValue(OutputRegister reg)
{
    const uint32_t lines = events_.lines();
    if (reg == OutputRegister::Data) {
        return portlines::known(lines, 0) ? portlines::dataByte(lines) : target_.readRegister(DataPort);
    }
    return portlines::known(lines, portlines::kFirstControl)
               ? uint8_t((lines >> portlines::kFirstControl) & kControlMax)
               : uint8_t(target_.readRegister(ControlPort) & kControlMax);
}

// Reads each register whose first line is still unknown. The bytes are dropped here: subscribe
// takes its levels from events_.lines() afterwards, not from these results.
void Commands::learnRegisters()
{
    for (const auto& [line, address] : {std::pair{0, DataPort}, std::pair{portlines::kFirstControl, ControlPort},
                                        std::pair{portlines::kFirstStatus, StatusPort}}) {
        if (!portlines::known(events_.lines(), line))
            target_.readRegister(address);
    }
}

QJsonObject Commands::stateReply() const
{
    const TargetState state = target_.state();
    return {{QStringLiteral("mode"), state.mode},
            {QStringLiteral("running"), target_.runGoing()},
            {QStringLiteral("row"), state.runningRow},
            {QStringLiteral("rows"), state.rowCount},
            {QStringLiteral("generator"), state.generatorRunning},
            {QStringLiteral("monitor"), state.monitorRunning}};
}

// Replaces the client's earlier subscription and replies with the chosen lines and their present
// levels. Without "lines" it covers every line; an empty list is refused, so it cannot serve to
// unsubscribe.
Outcome Commands::subscribe(ControlClient& client, const Request& request)
{
    const QJsonValue asked = request.args.value(QStringLiteral("lines"));
    uint32_t lines = portlines::kLevels;
    if (!asked.isUndefined()) {
        const Failure wrong{code::kBadValue, QStringLiteral("\"lines\" must be a list of line names, D0 to BUSY")};
        if (!asked.isArray() || asked.toArray().isEmpty())
            return wrong;
        lines = 0;
        for (const QJsonValue& name : asked.toArray()) {
            const std::optional<int> line = lineNamed(name.toString());
            // toString gives an empty text for anything that is not a string, hence the separate
            // type check. One wrong entry refuses the whole list.
            if (!name.isString() || !line)
                return wrong;
            lines |= 1u << *line;
        }
    }
    // Before the subscription is stored, so that a port failure here leaves the old one in force,
    // and before the levels are gathered below.
    learnRegisters();
    client.subscribedLines = lines;
    QJsonArray names;
    QJsonObject levels;
    for (int line = 0; line < portlines::kCount; ++line) {
        // The mask has the layout of a level word, so level serves as the test for a chosen line.
        if (!portlines::level(lines, line))
            continue;
        const QLatin1String name(portlines::kLines[size_t(line)].name);
        names.append(name);
        levels.insert(name, int(pinLevel(events_.lines(), line)));
    }
    reply(client, request.id, {{QStringLiteral("lines"), names}, {QStringLiteral("levels"), levels}});
    return std::nullopt;
}

} // namespace control
