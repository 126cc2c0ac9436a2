"""Tilt page turning: a replayed accelerometer turns the page of an open book."""

import os
import unittest

from harness import Reader, sheet_button
from library import PAGE_COLOURS, make_book

REPORTS_PER_SECOND = 30
# Pref.dat with every default but "Gravity page slide" on.
PREFS_WITH_TILT = bytes.fromhex(
    "01000000 01000000 55000000 01010000 3C000000 01010000 00000000 01010100")


class TiltTest(unittest.TestCase):
    def test_a_held_tilt_turns_to_the_next_page(self):
        reader = Reader()
        self.addCleanup(reader.close)
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=3)
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Pref.dat"), "wb") as f:
            f.write(PREFS_WITH_TILT)
        # Upright and still long enough to open the book and settle, then tilted and held.
        replay = os.path.join(reader.tmp, "tilt.txt")
        with open(replay, "w") as f:
            f.write("0 -1 0\n" * (12 * REPORTS_PER_SECOND))
            f.write("0.2 -1 0\n" * (10 * REPORTS_PER_SECOND))
        reader.args = ["--accel", replay]

        reader.launch()
        reader.wait_for_sheet(3)
        reader.click(*sheet_button(3, 3))
        reader.click(160, 70)  # Alpha.zip
        reader.wait_for_sheet(4)
        reader.click(*sheet_button(4, 1))  # "Start with saved position"
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[0], tolerance=12, what="the first page")
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[1], tolerance=12, timeout=30,
                              what="the tilt to turn the page")
        self.assertEqual(reader.output(), "")
        self.assertEqual(reader.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
