"""Quick taps on the page buttons while pages slide in: every tap turns a page, and a double
click is two taps. Judged by the page on screen and by Page.dat."""

import os
import unittest

from harness import Reader
from library import PAGE_COLOURS, crc_code, logical, make_book, read_page_dat

CENTRE = (160, 240)
NEXT_BUTTON = (300, 470)
PREVIOUS_BUTTON = (20, 470)


class QuickTapsTest(unittest.TestCase):
    def test_quick_taps_and_double_clicks_each_turn_a_page(self):
        reader = Reader()
        self.addCleanup(reader.close)
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=8)
        reader.launch()
        reader.open_first_book()
        page = 0
        self.wait_for_page(reader, page)

        for button, step in ((NEXT_BUTTON, 1), (PREVIOUS_BUTTON, -1)):
            for taps in (2, 3):
                # Taps 150 ms apart: each lands while the page before is still sliding in.
                reader.xdotool("mousemove", "--window", reader.window, str(button[0]),
                               str(button[1]), "click", "--repeat", str(taps), "--delay", "150",
                               "1")
                page += step * taps
                self.wait_for_page(reader, page)
        # A double click as the desktop makes it.
        reader.xdotool("mousemove", "--window", reader.window, *map(str, NEXT_BUTTON), "click",
                       "--repeat", "2", "--delay", "60", "1")
        page += 2
        self.wait_for_page(reader, page)

        self.assertEqual(reader.terminate(), 0)
        _, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertIn((crc_code(logical("Alpha.zip").encode()), page), entries)

    def wait_for_page(self, reader, number):
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[number], tolerance=12,
                              what="page colour %d" % number)
        reader.wait_for_rest()  # and no turn more
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[number], tolerance=12, timeout=0,
                              what="page colour %d to stay" % number)


if __name__ == "__main__":
    unittest.main()
