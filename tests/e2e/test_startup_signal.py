"""A termination signal during the start-up scan ends the reader at once, and the Page.dat it
found stays as it was."""

import os
import signal
import struct
import subprocess
import unittest

from harness import BINARY, TIMEOUT, Reader, wait_until


class StartupSignalTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        # Enough folders that the scan lasts a while, each with a file the scan keys.
        for i in range(4000):
            folder = os.path.join(self.reader.comics, "s%d" % (i // 100), "f%d" % i)
            os.makedirs(folder)
            open(os.path.join(folder, "b.zip"), "wb").close()
        os.makedirs(self.reader.state)
        self.page_dat = struct.pack("<i", 0) + struct.pack("<ii", 12, 3) * 5
        with open(os.path.join(self.reader.state, "Page.dat"), "wb") as f:
            f.write(self.page_dat)

    def scanning(self, process):
        """Whether the reader has a folder of the comics tree open: it is scanning."""
        fds = "/proc/%d/fd" % process.pid
        try:
            for fd in os.listdir(fds):
                if os.readlink(os.path.join(fds, fd)).startswith(self.reader.comics + "/s"):
                    return True
        except OSError:
            pass
        return process.poll() is not None

    def test_signal_during_the_scan_writes_nothing(self):
        reader = self.reader
        reader.start_display()
        env = dict(os.environ, DISPLAY=reader.display, QT_QPA_PLATFORM="xcb")
        process = subprocess.Popen(
            [BINARY, "--comics", reader.comics, "--state", reader.state, "--scale", "1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        wait_until(lambda: self.scanning(process), timeout=TIMEOUT, what="the scan")
        self.assertIsNone(process.poll(), "the reader ended before its scan")
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=TIMEOUT), 0)
        self.assertEqual(reader.state_file("Page.dat"), self.page_dat)
        self.assertEqual(os.listdir(reader.state), ["Page.dat"])


if __name__ == "__main__":
    unittest.main()
