"""Start-up: the main screen with its sheet, and the reading positions across two runs."""

import os
import unittest

from harness import Reader, close_to, sheet_button
from library import crc_code, logical, make_book, read_page_dat

LIST_BACKGROUND = (255, 255, 255)


class StartupTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        comics = self.reader.comics
        make_book(os.path.join(comics, "Alpha.zip"))
        make_book(os.path.join(comics, "Sub", "Vol 2.zip"))
        make_book(os.path.join(comics, "Sub", "Vol 10.zip"))
        with open(os.path.join(comics, "notes.txt"), "w") as f:
            f.write("not a book")

    def test_first_launch_shows_the_sheet_and_cancel_removes_it(self):
        reader = self.reader.launch()
        reader.wait_for_sheet(3)
        shot = reader.screenshot()
        self.assertEqual((shot.width, shot.height), (320, 480))
        covered = shot.pixel(160, 470)
        self.reader.save_screenshot(os.path.join(reader.tmp, "startup.png"))
        reader.click(*sheet_button(3, 3))
        reader.wait_for_pixel(160, 470, LIST_BACKGROUND, what="the sheet to go away")
        self.assertFalse(close_to(covered, LIST_BACKGROUND, 10))

    def test_positions_are_saved_in_walk_order_and_kept(self):
        reader = self.reader.launch()
        self.assertEqual(reader.terminate(), 0)
        # No accelerometer here: the set-up says so in its one line, and the reader goes on.
        self.assertEqual(reader.output(), "failed: CFArrayGetCount(srvs)==1\n")
        expected = [(crc_code(logical(p).encode()), -2)
                    for p in ("Alpha.zip", "notes.txt", "Sub/Vol 2.zip", "Sub/Vol 10.zip")]
        last, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, "")
        self.assertEqual(entries, expected)
        self.assertFalse(os.path.exists(os.path.join(reader.state, "Pref.dat")))

        reader.launch()
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(read_page_dat(reader.state_file("Page.dat"))[1], expected)


if __name__ == "__main__":
    unittest.main()
