#!/usr/bin/env python3
"""Logs presses of a button wired to the BUSY input (pin 11), with the port's own time stamps.

A press pulls the line low; each press and release is printed as it happens. Ctrl+C ends.
"""
import sys

from kelvo_lpt import KelvoLptError, Port

BUSY = 0x10


def main():
    with Port() as port:
        print(f"watching BUSY on the {port.port_name} port")
        while True:
            try:
                _, pressed_ns = port.wait_status(BUSY, 0, timeout_ms=60000)
            except KelvoLptError as error:
                if error.code == "timeout":
                    continue
                raise
            _, released_ns = port.wait_status(BUSY, BUSY, timeout_ms=3600000)
            print(f"press at {pressed_ns} ns, held {(released_ns - pressed_ns) / 1e6:.1f} ms", flush=True)


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        pass
    except KelvoLptError as error:
        sys.exit(f"button_logger: {error}")
