"""Python's side of bench-control: round trips of get_status through kelvo_lpt, or of a bare echo.

roundtrip.py get_status SOCKET N   prints the N round trips' p50 and p99 in ns
roundtrip.py echo N                the same for a line echoed by a child over a bare Unix socket pair
"""
import os
import socket
import sys
import time

LINE = b'{"cmd":"get_status","id":1}\n'


def percentiles(samples):
    samples.sort()
    rank = lambda p: samples[min(len(samples), max(1, -(-len(samples) * p // 100))) - 1]
    return rank(50), rank(99)


def get_status(path, count):
    import kelvo_lpt
    with kelvo_lpt.Port(path) as port:
        for _ in range(100):
            port.status()
        samples = []
        for _ in range(count):
            start = time.perf_counter_ns()
            port.status()
            samples.append(time.perf_counter_ns() - start)
    return percentiles(samples)


def echo(count):
    ours, theirs = socket.socketpair(socket.AF_UNIX, socket.SOCK_STREAM)
    child = os.fork()
    if child == 0:
        ours.close()
        lines = theirs.makefile("rb")
        for line in lines:
            theirs.sendall(line)
        os._exit(0)
    theirs.close()
    lines = ours.makefile("rb")
    samples = []
    for i in range(count + 100):
        start = time.perf_counter_ns()
        ours.sendall(LINE)
        lines.readline()
        if i >= 100:
            samples.append(time.perf_counter_ns() - start)
    lines.close()
    ours.close()
    os.waitpid(child, 0)
    return percentiles(samples)


if __name__ == "__main__":
    if sys.argv[1] == "echo":
        p50, p99 = echo(int(sys.argv[2]))
    else:
        p50, p99 = get_status(sys.argv[2], int(sys.argv[3]))
    print(p50, p99)
