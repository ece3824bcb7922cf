#pragma once
// Work run in a child process whose address space ends a little above what it already uses, so that a large
// allocation fails as it does on a machine out of memory. The address sanitizer reserves far more address space
// than it uses, so under it such a limit cannot be set: tests skip there.
#include "tests/support/program.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <functional>
#include <sys/resource.h>

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSpaceLimitWorks = false;
#else
inline constexpr bool kAddressSpaceLimitWorks = true;
#endif
inline constexpr const char* kNoAddressSpaceLimit =
    "the address sanitizer reserves more address space than any limit that would leave room to run";

// Room above the address space in use: enough to go on, far too little for a script file of 200 MB.
inline constexpr rlim_t kHeadroomBytes = 64 * 1024 * 1024;

// The VmSize line of a process's status, in bytes; 0 when it cannot be read.
inline rlim_t addressSpaceOf(const QString& statusFile)
{
    QFile status(statusFile);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmSize:"))
            return rlim_t(line.mid(7).trimmed().split(' ').value(0).toULongLong()) * 1024;
    return 0;
}

// What work said, from a child limited to its present address space and headroom more; "(child died)"
// when it did not get to say anything.
inline QString saidWithLittleMemory(const std::function<QString()>& work, rlim_t headroom = kHeadroomBytes)
{
    const ChildOutcome outcome = runInChild([&work, headroom] {
        const rlimit limit{addressSpaceOf(QStringLiteral("/proc/self/status")) + headroom, RLIM_INFINITY};
        ::setrlimit(RLIMIT_AS, &limit);
        return work().toStdString();
    });
    return outcome.exitCode == 0 ? QString::fromStdString(outcome.said) : QStringLiteral("(child died)");
}
