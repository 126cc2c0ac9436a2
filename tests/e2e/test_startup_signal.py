"""A termination signal that comes before the start-up scan has ended ends the reader at once,
and the Page.dat it found stays as it was."""

import os
import signal
import struct
import subprocess
import unittest

from harness import BINARY, TIMEOUT, Reader


class StartupSignalTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        # A book the scan would key, and stored positions of a book that is gone, which a
        # finished scan would drop.
        os.makedirs(os.path.join(self.reader.comics, "s"))
        open(os.path.join(self.reader.comics, "s", "b.zip"), "wb").close()
        os.makedirs(self.reader.state)
        self.page_dat = struct.pack("<i", 0) + struct.pack("<ii", 12, 3) * 5
        with open(os.path.join(self.reader.state, "Page.dat"), "wb") as f:
            f.write(self.page_dat)

    def test_signal_before_the_scan_ends_writes_nothing(self):
        reader = self.reader
        reader.start_display()
        env = dict(os.environ, DISPLAY=reader.display, QT_QPA_PLATFORM="xcb")

        # The reader starts with SIGTERM blocked, so the signal sent at once waits until the
        # reader's own handler takes it, whatever the machine's speed: from its first moment,
        # before the scan has ended.
        def block_sigterm():
            signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})

        process = subprocess.Popen(
            [BINARY, "--comics", reader.comics, "--state", reader.state, "--scale", "1"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=block_sigterm)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=TIMEOUT), 0)
        self.assertEqual(reader.state_file("Page.dat"), self.page_dat)
        self.assertEqual(os.listdir(reader.state), ["Page.dat"])


if __name__ == "__main__":
    unittest.main()
