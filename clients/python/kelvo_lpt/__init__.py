"""Drive the Kelvo LPT port from another program.

The window (and ``lptrun --serve``) listens on a local socket private to the user;
this module speaks its protocol: one JSON object per line, both ways. See
kelvo-lpt-control(7).

    from kelvo_lpt import Port
    with Port() as port:
        port.pulse(0x01, ms=5)          # a trigger byte for 5 ms, then back
        print(port.status()["lines"])   # the five input lines by name
"""

import collections
import json
import os
import socket

__all__ = ["Port", "KelvoLptError", "socket_path", "PROTOCOL"]

PROTOCOL = 1
_VARIABLE = "KELVO_LPT_CONTROL"


class KelvoLptError(Exception):
    """A request the program refused: code is the protocol's stable error code."""

    def __init__(self, code, message):
        super().__init__(f"{code}: {message}")
        self.code = code
        self.message = message


def socket_path():
    """Where the first window serves, found as the program finds it."""
    asked = os.environ.get(_VARIABLE, "")
    if asked == "off":
        raise KelvoLptError("off", f"{_VARIABLE}=off: the control server is turned off")
    if asked:
        return asked
    base = os.environ.get("XDG_RUNTIME_DIR") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "kelvo-lpt", "control")


class Port:
    """One connection to the program's port. Every method waits for its reply."""

    def __init__(self, path=None, timeout=None):
        self.path = path or socket_path()
        self._socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self._socket.settimeout(timeout)
        try:
            self._socket.connect(self.path)
        except OSError as error:
            self._socket.close()
            raise KelvoLptError("no_server", f"cannot connect to {self.path}: {error.strerror}") from None
        self._lines = self._socket.makefile("rb")
        self._next_id = 0
        self._events = collections.deque()
        self._subscribed = False
        hello = self.call("hello")
        if hello.get("protocol") != PROTOCOL:
            self.close()
            raise KelvoLptError("protocol", f"the program speaks protocol {hello.get('protocol')}, not {PROTOCOL}")
        self.port_name = hello.get("port")

    def close(self):
        self._lines.close()
        self._socket.close()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

    def _read(self):
        line = self._lines.readline()
        if not line:
            raise KelvoLptError("closed", "the program closed the connection")
        return json.loads(line)

    def call(self, cmd, **args):
        """Sends one request and returns its reply; a refusal raises KelvoLptError."""
        self._next_id += 1
        request = {"cmd": cmd, "id": self._next_id, **{k: v for k, v in args.items() if v is not None}}
        self._socket.sendall(json.dumps(request).encode() + b"\n")
        while True:
            message = self._read()
            if "event" in message:
                self._events.append(message)
            elif message.get("id") == self._next_id or "id" not in message:
                break
        if not message.get("ok"):
            raise KelvoLptError(message.get("error", "unknown"), message.get("message", ""))
        return message

    def set_data(self, value):
        """Writes the data register; returns the write's time (CLOCK_MONOTONIC, ns)."""
        return self.call("set_data", value=value)["t_ns"]

    def set_control(self, value):
        return self.call("set_control", value=value)["t_ns"]

    def send_data(self, value):
        """The manual send: data, then the strobe the send dialog sets up."""
        return self.call("send_data", value=value)["t_ns"]

    def pulse(self, value, ms, register="data", then=None):
        """value for ms milliseconds, then `then` (by default what the register held); returns both times."""
        reply = self.call("pulse", register=register, value=value, ms=ms, then=then)
        return reply["t_ns"], reply["end_t_ns"]

    def status(self):
        """The status image and the five input lines by name (pin levels)."""
        reply = self.call("get_status")
        return {"status": reply["status"], "lines": reply["lines"], "t_ns": reply["t_ns"]}

    def read(self):
        """The three registers as read back."""
        return self.call("read")

    def wait_status(self, mask, value, timeout_ms):
        """Waits until (status & mask) == value; raises KelvoLptError('timeout', ...) after timeout_ms."""
        reply = self.call("wait_status", mask=mask, value=value, timeout_ms=timeout_ms)
        return reply["status"], reply["t_ns"]

    def generator(self, action, **fields):
        return self.call("generator", action=action, **fields)

    def monitor(self, action, mask=None, period_ms=None):
        return self.call("monitor", action=action, mask=mask, period_ms=period_ms)

    def run(self, file=None):
        """Opens the .par file as Open does (when given) and runs it; writes are refused while it runs."""
        return self.call("run", file=file)

    def stop(self):
        return self.call("stop")

    def step(self):
        return self.call("step")

    def state(self):
        return self.call("state")

    def subscribe(self, lines=None):
        reply = self.call("subscribe", lines=lines)
        self._subscribed = True
        return reply["lines"]

    def events(self, lines=None):
        """Yields every change on the lines ({"name", "level", "t_ns"}), in order, for ever."""
        if not self._subscribed or lines is not None:
            self.subscribe(lines)
        while True:
            while self._events:
                yield self._events.popleft()
            message = self._read()
            if "event" in message:
                yield message
