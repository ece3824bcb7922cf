#pragma once
// The control protocol's fixed words: its version, its error codes and its limits.
#include <QString>

#include <cstddef>
#include <optional>

namespace control {

inline constexpr int kProtocolVersion = 1;

// Stable error codes: programs compare against these, so they never change.
namespace code {
inline const QString kBadJson = QStringLiteral("bad_json");
inline const QString kUnknownCmd = QStringLiteral("unknown_cmd");
inline const QString kBadValue = QStringLiteral("bad_value");
inline const QString kBusy = QStringLiteral("busy");
inline const QString kTimeout = QStringLiteral("timeout");
inline const QString kFileFailed = QStringLiteral("file_failed");
inline const QString kPortFailed = QStringLiteral("port_failed");
inline const QString kTooLong = QStringLiteral("too_long");
// A connection from another user, closed after this one line.
inline const QString kRefused = QStringLiteral("refused");
} // namespace code

// Why something did not go through: one of the codes above and a text for a person.
struct Failure {
    QString code;
    QString message;
};
// Empty when the action went through.
using Outcome = std::optional<Failure>;

inline constexpr qsizetype kMaxLineBytes = 64 * 1024;
inline constexpr int kMaxClients = 32;
// A client that lets this much output pile up unread is cut off.
inline constexpr qint64 kMaxUnsentBytes = 1024 * 1024;
inline constexpr int kMaxPulseMs = 60000;
inline constexpr int kMaxWaitMs = 3600000;
// How often wait_status looks at the lines.
inline constexpr int kWaitPollMs = 1;

} // namespace control
