"""Turns asked for just before the reader is told to end are all kept: page keys and the way out
in one batch of events, for each way out. Judged by the bytes of Page.dat."""

import os
import signal
import unittest

from harness import Reader
from library import PAGE_COLOURS, crc_code, logical, make_book, read_page_dat

CENTRE = (160, 240)


class QuitAfterTurnsTest(unittest.TestCase):
    def ways_out(self):
        return {
            "ctrl+q": lambda reader: reader.key("--delay", "0", "Right", "Right", "Right",
                                                "ctrl+q"),
            "window closed": lambda reader: (reader.key("--delay", "0", "Right", "Right",
                                                        "Right"), reader.ask_to_close()),
            "SIGTERM": lambda reader: (reader.key("--delay", "0", "Right", "Right", "Right"),
                                       reader.process.send_signal(signal.SIGTERM)),
            "SIGINT": lambda reader: (reader.key("--delay", "0", "Right", "Right", "Right"),
                                      reader.process.send_signal(signal.SIGINT)),
        }

    def test_every_way_out_keeps_the_turns_before_it(self):
        for name, leave in self.ways_out().items():
            with self.subTest(way_out=name):
                reader = Reader()
                self.addCleanup(reader.close)
                make_book(os.path.join(reader.comics, "Alpha.zip"), pages=6)
                reader.launch()
                reader.open_first_book()
                reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], tolerance=12, what="page 1")
                leave(reader)
                self.assertEqual(reader.process.wait(timeout=20), 0)
                _, entries = read_page_dat(reader.state_file("Page.dat"))
                self.assertIn((crc_code(logical("Alpha.zip").encode()), 3), entries)
                reader.close()


if __name__ == "__main__":
    unittest.main()
