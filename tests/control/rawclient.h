#pragma once
// A client on a bare socket: one that never reads unless told, or one in a child process.
#include <QByteArray>
#include <QString>

#include <string>

// A connected AF_UNIX stream socket, or -1.
int connectRaw(const QString& path);
// Everything the server sends until it closes the connection (or the guard runs out), from a blocking read.
std::string readUntilClosed(int fd);
