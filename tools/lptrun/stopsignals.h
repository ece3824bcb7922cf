#pragma once
// The signals that end lptrun as the stop button would end a run, so that a VCD file is finished and put in
// place and the control socket removed; lptrun then exits 128 + the signal's number, as a shell reports a
// program the signal ended. A run and the control server take SIGINT, SIGTERM and SIGHUP.
#include <QObject>
#include <QSocketNotifier>

#include <csignal>
#include <functional>
#include <initializer_list>
#include <vector>

inline constexpr std::initializer_list<int> kRunStopSignals {SIGINT, SIGTERM, SIGHUP};

// From now on these signals are noted instead of ending the program; a run looks at stopSignal() as it goes.
void catchStopSignals(std::initializer_list<int> numbers);
// The first of them that came, or 0.
int stopSignal();

// The stop signals as events of the event loop: onSignal runs there with each one's number while this lives,
// and the signals end the program again once it is gone.
class StopSignalEvents final : public QObject {
public:
    StopSignalEvents(std::initializer_list<int> numbers, std::function<void(int)> onSignal);
    ~StopSignalEvents() override;
    StopSignalEvents(const StopSignalEvents&) = delete;
    StopSignalEvents& operator=(const StopSignalEvents&) = delete;

private:
    std::vector<int> signals_;
    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
};
