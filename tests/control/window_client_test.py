"""The Python client against the real window (offscreen, on a simulated port of its own)."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "clients", "python"))
import kelvo_lpt  # noqa: E402

WINDOW = sys.argv.pop(1) if len(sys.argv) > 1 else "kelvo-lpt"
LPTSIM = os.path.join(os.path.dirname(WINDOW), "lptsim")
# Only a hang reaches this.
GUARD_S = 20


class Window:
    """kelvo-lpt in a folder of its own: its state file there, and its socket there unless told otherwise."""

    def __init__(self, folder, **env):
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", KELVO_LPT_PORT="sim",
                        KELVO_LPT_SIM_FILE=os.path.join(folder, "sim-port"), HOME=folder)
        self.env.pop("KELVO_LPT_CONTROL", None)
        self.env.update(env)
        self.process = subprocess.Popen([WINDOW], env=self.env, stderr=subprocess.PIPE, text=True)

    def connect(self, path):
        """The first connection once the window listens at path."""
        deadline = time.monotonic() + GUARD_S
        while True:
            try:
                return kelvo_lpt.Port(path, timeout=GUARD_S)
            except kelvo_lpt.KelvoLptError:
                if self.process.poll() is not None or time.monotonic() > deadline:
                    raise
                time.sleep(0.02)

    def stderr(self):
        """What the window said until it was ended."""
        self.close()
        return self.said

    def close(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if not self.process.stderr.closed:
            self.said = self.process.stderr.read()
            self.process.stderr.close()


class WindowServes(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.folder = folder.name
        self.path = os.path.join(self.folder, "control")
        self.window = Window(self.folder, KELVO_LPT_CONTROL=self.path)
        self.addCleanup(self.window.close)
        self.port = self.window.connect(self.path)
        self.addCleanup(self.port.close)

    def lptsim(self, *args):
        return subprocess.run([LPTSIM, *args], env=self.window.env, capture_output=True, text=True,
                              timeout=GUARD_S, check=True).stdout

    def script(self, text):
        path = os.path.join(self.folder, "script.par")
        with open(path, "w", encoding="ascii") as file:
            file.write(text)
        return path

    def test_hello_names_the_simulated_port(self):
        self.assertEqual(self.port.port_name, "simulated")

    def test_writes_reach_the_port_as_a_click_does(self):
        self.lptsim("trace", "--clear")
        self.port.set_data(0x55)
        self.port.set_control(0x0B)
        self.assertEqual([line.split(" ", 1)[1] for line in self.lptsim("trace").splitlines()],
                         ["out 0x378 0x55", "out 0x37A 0x0B"])
        registers = self.port.read()
        self.assertEqual((registers["data"], registers["control"]), (0x55, 0x0B))

    def test_a_run_makes_writes_busy_until_stop(self):
        self.port.run(self.script("[1]\r\nCommand=WAIT\r\nPar1=1000000\r\n[2]\r\nCommand=STOP\r\n"))
        state = self.port.state()
        self.assertEqual((state["running"], state["mode"], state["rows"]), (True, "programming", 2))
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.set_data(1)
        self.assertEqual(raised.exception.code, "busy")
        self.assertFalse(self.port.stop()["running"])
        self.port.set_data(1)

    def test_a_step_over_an_empty_table_is_refused(self):
        # A picture's section alone is a script with no row.
        self.port.run(self.script("[Image]\r\nLoadFile=none.bmp\r\n"))
        self.assertEqual(self.port.state()["rows"], 0)
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.step()
        self.assertEqual(raised.exception.code, "bad_value")
        self.assertIsNone(self.window.process.poll())

    def test_a_file_that_is_no_script_is_refused(self):
        with self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
            self.port.run(os.path.join(self.folder, "missing.par"))
        self.assertEqual(raised.exception.code, "file_failed")
        self.assertEqual(self.port.state()["mode"], "manual")


class WindowInRussian(unittest.TestCase):
    def test_a_file_that_does_not_open_is_refused_in_english(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        path = os.path.join(folder.name, "control")
        window = Window(folder.name, KELVO_LPT_CONTROL=path, KELVO_LPT_LANG="ru")
        self.addCleanup(window.close)
        not_a_file = os.path.join(folder.name, "folder.par")
        os.mkdir(not_a_file)
        missing = os.path.join(folder.name, "missing.par")
        with window.connect(path) as port:
            for script, reason in ((missing, "there is no such file"), (not_a_file, "it is not a regular file")):
                with self.subTest(script=script), self.assertRaises(kelvo_lpt.KelvoLptError) as raised:
                    port.run(script)
                self.assertEqual((raised.exception.code, raised.exception.message),
                                 ("file_failed", f"cannot open the script {script}: {reason}"))


class SecondWindow(unittest.TestCase):
    def test_it_says_so_and_serves_at_control_2(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        runtime = os.path.join(folder.name, "run")
        os.mkdir(runtime, 0o700)
        first = Window(folder.name, XDG_RUNTIME_DIR=runtime)
        self.addCleanup(first.close)
        served = os.path.join(runtime, "kelvo-lpt", "control")
        first.connect(served).close()
        second = Window(folder.name, XDG_RUNTIME_DIR=runtime)
        self.addCleanup(second.close)
        with second.connect(served + "-2") as port:
            self.assertEqual(port.port_name, "simulated")
        self.assertIn(f"another window serves at {served}; this one serves at {served}-2", second.stderr())


if __name__ == "__main__":
    unittest.main()
