#!/usr/bin/env python3
"""Sends trigger bytes on the data lines, as a stimulus program marks an EEG recording.

Usage: trigger_sender.py [CODE ...]   (default: 1 2 4 8), one every second, each 5 ms wide.
"""
import sys
import time

from kelvo_lpt import KelvoLptError, Port


def main(codes):
    with Port() as port:
        for code in codes:
            start_ns, end_ns = port.pulse(code, ms=5)
            print(f"trigger {code:3d} at {start_ns} ns, {(end_ns - start_ns) / 1e6:.3f} ms wide")
            time.sleep(1)


if __name__ == "__main__":
    try:
        main([int(code, 0) for code in sys.argv[1:]] or [1, 2, 4, 8])
    except KelvoLptError as error:
        sys.exit(f"trigger_sender: {error}")
