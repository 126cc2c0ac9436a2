"""A termination signal that comes before the start-up scan has ended ends the reader at once,
and the Page.dat it found stays as it was, whether or not the reader chooses its own scale."""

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

    def start_and_signal(self, scale_args, screen_size):
        reader = self.reader
        reader.screen = screen_size
        reader.start_display()
        env = dict(os.environ, DISPLAY=reader.display, QT_QPA_PLATFORM="xcb")
        env.pop("QT_SCALE_FACTOR", None)

        # The reader starts with SIGTERM blocked, so the signal sent at once waits until the
        # reader's own handler takes it, whatever the machine's speed: from its first moment,
        # before the scan has ended.
        def block_sigterm():
            signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGTERM})

        process = subprocess.Popen(
            [BINARY, "--comics", reader.comics, "--state", reader.state] + scale_args,
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            preexec_fn=block_sigterm)
        self.addCleanup(lambda: process.poll() is None and process.kill())
        process.send_signal(signal.SIGTERM)
        self.assertEqual(process.wait(timeout=TIMEOUT), 0)
        self.assertEqual(reader.state_file("Page.dat"), self.page_dat)
        self.assertEqual(os.listdir(reader.state), ["Page.dat"])

    def test_signal_before_the_scan_ends_writes_nothing(self):
        self.start_and_signal(["--scale", "1"], "640x960")

    def test_signal_before_the_scale_is_chosen_is_not_lost(self):
        # No --scale on a screen where scale 2 fits: the reader chooses its scale, then ends.
        self.start_and_signal([], "1280x1024")


if __name__ == "__main__":
    unittest.main()
