#pragma once
// Where the control server listens: KELVO_LPT_CONTROL names a path or turns the server off; otherwise a
// socket in the user's private runtime folder, numbered when a live server already holds the name.
#include <QString>

#include <optional>

namespace control {

inline constexpr const char* kControlVariable = "KELVO_LPT_CONTROL";

struct SocketPlace {
    bool off = false;
    // The path asked for, or the first of the default names (control, then control-2, control-3, ...).
    QString path;
    // Only the default name moves on to control-2 when taken; a path the user named is that path or nothing.
    bool numbered = false;
    QString error; // set when no place can be had
};

// Reads KELVO_LPT_CONTROL, XDG_RUNTIME_DIR and HOME; creates the default folder 0700 and refuses one that
// others can reach into.
SocketPlace socketPlace();

// What is at a socket path now.
enum class PathUse { Free, Stale, Live, NotSocket };
PathUse pathUse(const QString& path);

// The path to listen at: place.path, or for a numbered place the first of its names no live server holds.
// A stale socket (its server gone) is removed on the way. Empty with error set when there is none.
QString claimSocketPath(const SocketPlace& place, QString& error);

} // namespace control
