"""The Python client against lptrun --serve --virtual: what a lab's script sees."""
import os
import signal
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "clients", "python"))
import kelvo_lpt  # noqa: E402

LPTRUN = sys.argv.pop(1) if len(sys.argv) > 1 else "lptrun"
# Only a hang reaches this.
GUARD_S = 20


LPTSIM = os.path.join(os.path.dirname(LPTRUN), "lptsim")


class Served:
    """lptrun --serve on a socket of its own: on the virtual port, or on a simulated port of its own."""

    def __init__(self, *args, simulated=False, **env):
        self.folder = tempfile.TemporaryDirectory()
        self.path = os.path.join(self.folder.name, "control")
        self.env = dict(os.environ, KELVO_LPT_CONTROL=self.path, KELVO_LPT_PORT="sim",
                        KELVO_LPT_SIM_FILE=os.path.join(self.folder.name, "sim-port"), **env)
        port = [] if simulated else ["--virtual"]
        self.process = subprocess.Popen([LPTRUN, "--serve", *port, *args], env=self.env,
                                        stderr=subprocess.PIPE, text=True)
        # lptrun says where it serves once it listens; a script may be over by the time this is read.
        said = self.process.stderr.readline()
        if said != f"lptrun: serving at {self.path}\n":
            self.close()
            raise AssertionError(f"lptrun did not serve: {said}")

    def end(self, sig):
        self.process.send_signal(sig)
        return self.process.wait(GUARD_S)

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.process.stderr.close()
        self.folder.cleanup()


class ServeWithoutScript(unittest.TestCase):
    def setUp(self):
        self.served = Served()
        self.addCleanup(self.served.close)
        self.port = kelvo_lpt.Port(self.served.path, timeout=GUARD_S)
        self.addCleanup(self.port.close)

    def test_hello_names_the_virtual_port(self):
        self.assertEqual(self.port.port_name, "virtual")

    def test_writes_and_reads(self):
        self.port.set_data(0x5A)
        self.port.set_control(0x04)
        registers = self.port.read()
        self.assertEqual((registers["data"], registers["control"]), (0x5A, 0x04))
        status = self.port.status()
        self.assertEqual(status["status"], 0x1F)
        self.assertEqual(status["lines"], {"nERROR": 1, "SLCT": 1, "PE": 1, "nACK": 1, "BUSY": 1})

    def test_pulse_width_is_exact_and_the_register_goes_back(self):
        self.port.set_data(0x10)
        start_ns, end_ns = self.port.pulse(0x01, ms=25)
        self.assertEqual(end_ns - start_ns, 25_000_000)
        self.assertEqual(self.port.read()["data"], 0x10)

    def test_refusals_are_raised_with_their_codes(self):
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.set_data(256)
        self.assertEqual(raised.exception.code, "bad_value")
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.wait_status(0x10, 0, timeout_ms=30)
        self.assertEqual(raised.exception.code, "timeout")
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.run("/nonexistent/script.par")
        self.assertEqual(raised.exception.code, "file_failed")

    def test_events_from_another_clients_writes(self):
        with kelvo_lpt.Port(self.served.path, timeout=GUARD_S) as writer:
            self.port.subscribe(["D0", "D7"])
            writer.set_data(0x81)
            events = self.port.events()
            seen = [(e["name"], e["level"]) for e in (next(events), next(events))]
        self.assertEqual(seen, [("D0", 1), ("D7", 1)])

    def test_a_script_run_makes_writes_busy(self):
        script = os.path.join(self.served.folder.name, "wait.par")
        with open(script, "w", encoding="ascii") as file:
            file.write("[1]\nCommand=WAIT\nPar1=1000000\n[2]\nCommand=STOP\n")
        self.port.run(script)
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.set_data(1)
        self.assertEqual(raised.exception.code, "busy")
        self.assertTrue(self.port.state()["running"])
        self.port.stop()
        self.port.set_data(1)

    def test_a_step_with_no_row_is_refused_and_it_goes_on_serving(self):
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.step()
        self.assertEqual((raised.exception.code, raised.exception.message),
                         ("bad_value", "the table has no row 1 to step (it has 0)"))
        self.assertEqual(self.port.state()["rows"], 0)
        self.assertIsNone(self.served.process.poll())

    def test_sighup_ends_it_with_0_and_removes_the_socket(self):
        self.assertEqual(self.served.end(signal.SIGHUP), 0)
        self.assertFalse(os.path.exists(self.served.path))

    def test_sigterm_and_sigint_end_it_with_0_and_remove_the_socket(self):
        self.assertEqual(self.served.end(signal.SIGTERM), 0)
        self.assertFalse(os.path.exists(self.served.path))
        other = Served()
        self.addCleanup(other.close)
        self.assertEqual(other.end(signal.SIGINT), 0)
        self.assertFalse(os.path.exists(other.path))


class FileRefusalsInEnglish(unittest.TestCase):
    """The program speaks Russian; what it answers a program stays English."""

    def test_a_missing_file_and_a_folder(self):
        served = Served(KELVO_LPT_LANG="ru")
        self.addCleanup(served.close)
        folder = os.path.join(served.folder.name, "folder.par")
        os.mkdir(folder)
        missing = os.path.join(served.folder.name, "missing.par")
        with kelvo_lpt.Port(served.path, timeout=GUARD_S) as port:
            for path, reason in ((missing, "there is no such file"), (folder, "it is not a regular file")):
                with self.subTest(path=path), self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
                    port.run(path)
                self.assertEqual((raised.exception.code, raised.exception.message),
                                 ("file_failed", f"cannot open the script {path}: {reason}"))
                self.assertFalse(any("\u0400" <= c <= "\u04ff" for c in raised.exception.message))


class ServeOnTheSimulatedPort(unittest.TestCase):
    """Each request's reply and the lines `lptsim trace` shows for it."""

    CASES = [
        ("set_data", {"value": 0x55}, {}, ["out 0x378 0x55"]),
        ("set_control", {"value": 0x0B}, {}, ["out 0x37A 0x0B"]),
        ("send_data", {"value": 0xAA}, {}, ["out 0x378 0xAA", "out 0x37A 0x01", "out 0x37A 0x00"]),
        ("get_status", {}, {"status": 0x0F, "lines": {"nERROR": 1, "SLCT": 1, "PE": 1, "nACK": 1, "BUSY": 0}},
         ["in 0x379 0xF8"]),
        ("pulse", {"register": "control", "value": 4, "then": 0, "ms": 3}, {}, ["out 0x37A 0x04", "out 0x37A 0x00"]),
        ("wait_status", {"mask": 0x10, "value": 0, "timeout_ms": 100}, {"status": 0x0F}, ["in 0x379 0xF8"]),
        ("set_data", {"value": 256}, {"ok": False, "error": "bad_value"}, []),
    ]

    def lptsim(self, *args):
        return subprocess.run([LPTSIM, *args], env=self.served.env, capture_output=True, text=True,
                              timeout=GUARD_S, check=True).stdout

    def setUp(self):
        self.served = Served(simulated=True)
        self.addCleanup(self.served.close)
        self.port = kelvo_lpt.Port(self.served.path, timeout=GUARD_S)
        self.addCleanup(self.port.close)
        self.lptsim("set", "BUSY=0")

    def test_request_reply_and_trace(self):
        for cmd, args, expected, trace in self.CASES:
            with self.subTest(cmd=cmd, args=args):
                self.lptsim("trace", "--clear")
                try:
                    reply = self.port.call(cmd, **args)
                except kelvo_lpt.KelvoLptError as error:
                    reply = {"ok": False, "error": error.code}
                self.assertEqual({k: reply.get(k) for k in expected}, expected)
                lines = self.lptsim("trace").splitlines()
                self.assertEqual([line.split(" ", 1)[1] for line in lines], trace)
                if "t_ns" in reply:
                    # The reply's time is the trace's clock: a lab can line the two up.
                    self.assertLess(abs(float(lines[0].split()[0]) * 1e9 - reply["t_ns"]), 1e9)

    def test_send_data_puts_the_byte_out_with_the_strobe(self):
        self.lptsim("trace", "--clear")
        t_ns = self.port.send_data(0x3C)
        lines = self.lptsim("trace").splitlines()
        self.assertEqual([line.split(" ", 1)[1] for line in lines],
                         ["out 0x378 0x3C", "out 0x37A 0x01", "out 0x37A 0x00"])
        self.assertLess(abs(float(lines[0].split()[0]) * 1e9 - t_ns), 1e9)


class SocketPath(unittest.TestCase):
    """The client looks where the program serves."""

    def path_with(self, **env):
        saved = dict(os.environ)
        self.addCleanup(lambda: (os.environ.clear(), os.environ.update(saved)))
        for name in ("KELVO_LPT_CONTROL", "XDG_RUNTIME_DIR"):
            os.environ.pop(name, None)
        os.environ.update(env)
        return kelvo_lpt.socket_path()

    def test_the_variable_the_runtime_folder_or_the_cache(self):
        self.assertEqual(self.path_with(KELVO_LPT_CONTROL="/x/lab.sock", XDG_RUNTIME_DIR="/run/user/7"), "/x/lab.sock")
        self.assertEqual(self.path_with(XDG_RUNTIME_DIR="/run/user/7"), "/run/user/7/kelvo-lpt/control")
        self.assertEqual(self.path_with(HOME="/home/lab"), "/home/lab/.cache/kelvo-lpt/control")

    def test_off_is_an_error_not_a_path(self):
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.path_with(KELVO_LPT_CONTROL="off")
        self.assertEqual(raised.exception.code, "off")


class ServeRefused(unittest.TestCase):
    def lptrun(self, *args, **env):
        return subprocess.run([LPTRUN, *args], env=dict(os.environ, **env), capture_output=True, text=True,
                              timeout=GUARD_S)

    def test_options_that_do_not_serve_are_refused(self):
        ran = self.lptrun("--serve", "--virtual", "--trace")
        self.assertEqual((ran.returncode, ran.stderr.splitlines()[0]),
                         (2, "lptrun: --serve takes --virtual, --status and a script file only"))

    def test_nothing_to_serve_when_the_variable_says_off(self):
        ran = self.lptrun("--serve", "--virtual", KELVO_LPT_CONTROL="off")
        self.assertEqual((ran.returncode, ran.stderr), (2, "lptrun: KELVO_LPT_CONTROL=off: there is nothing to serve\n"))


class ServeWithScript(unittest.TestCase):
    def script(self, text):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "script.par")
        with open(path, "w", encoding="ascii") as file:
            file.write(text)
        return path

    def test_it_serves_while_the_script_runs_and_ends_with_it(self):
        served = Served(self.script("[1]\nCommand=SET_DATA\nPar1=7\n[2]\nCommand=WAIT\nPar1=200\n[3]\nCommand=STOP\n"))
        self.addCleanup(served.close)
        self.assertEqual(served.process.wait(GUARD_S), 0)
        self.assertFalse(os.path.exists(served.path))

    def test_a_signal_during_the_script_gives_128_plus_its_number(self):
        served = Served(self.script("[1]\nCommand=WAIT\nPar1=1000000\n[2]\nCommand=STOP\n"))
        self.addCleanup(served.close)
        with kelvo_lpt.Port(served.path, timeout=GUARD_S) as port:
            self.assertTrue(port.state()["running"])
        self.assertEqual(served.end(signal.SIGTERM), 143)
        self.assertFalse(os.path.exists(served.path))

    def test_sighup_and_sigint_during_the_script_give_129_and_130(self):
        for sig, code in ((signal.SIGHUP, 129), (signal.SIGINT, 130)):
            with self.subTest(sig=sig.name):
                served = Served(self.script("[1]\nCommand=WAIT\nPar1=1000000\n[2]\nCommand=STOP\n"))
                self.addCleanup(served.close)
                with kelvo_lpt.Port(served.path, timeout=GUARD_S) as port:
                    self.assertTrue(port.state()["running"])
                self.assertEqual(served.end(sig), code)
                self.assertFalse(os.path.exists(served.path))


class Examples(unittest.TestCase):
    """The two examples the package ships."""

    FOLDER = os.path.join(os.path.dirname(__file__), "..", "..", "clients", "python", "examples")

    def test_both_compile(self):
        for name in ("trigger_sender.py", "button_logger.py"):
            with self.subTest(name=name):
                path = os.path.join(self.FOLDER, name)
                with open(path, encoding="utf-8") as source:
                    compile(source.read(), path, "exec")

    def test_the_trigger_sender_sends_one_code(self):
        served = Served()
        self.addCleanup(served.close)
        env = dict(served.env, PYTHONPATH=os.path.join(self.FOLDER, ".."))
        # It waits a second after each trigger.
        sent = subprocess.run([sys.executable, os.path.join(self.FOLDER, "trigger_sender.py"), "0x21"], env=env,
                              capture_output=True, text=True, timeout=GUARD_S)
        self.assertEqual((sent.returncode, sent.stderr), (0, ""))
        self.assertRegex(sent.stdout, r"^trigger  33 at \d+ ns, 5\.000 ms wide\n$")


if __name__ == "__main__":
    unittest.main()
