#pragma once
// SIGINT and SIGTERM as events of the event loop, so a program ends them like any other event.
#include <QObject>
#include <QSocketNotifier>

#include <functional>

class SignalExit final : public QObject {
public:
    // onSignal runs on the event loop with the signal's number; the signals are taken while this lives.
    explicit SignalExit(std::function<void(int)> onSignal);
    ~SignalExit() override;
    SignalExit(const SignalExit&) = delete;
    SignalExit& operator=(const SignalExit&) = delete;

private:
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
