"""Books read left to right in the real program: chosen on the book's sheet or by the "Left to
right" switch, every way of turning a page goes the other way (the corner buttons, the swipes,
the keyboard's tilt), the keys still name the next and the previous page, and panels are read
from the left; judged by the screen, Page.dat and Directions.ini after a clean quit."""

import os
import unittest
import zipfile

from harness import Reader, close_to, sheet_button
from library import PAGE_COLOURS, crc_code, logical, make_book, panel_page, read_page_dat

# Pref.dat with every default but "Gravity page slide" on.
PREFS_WITH_TILT = bytes.fromhex(
    "01000000 01000000 55000000 01010000 3C000000 01010000 00000000 01010100")
BOTTOM_LEFT, BOTTOM_RIGHT = (20, 470), (300, 470)
# The book sheet: its four buttons where they always are, and the direction row above them.
DIRECTION_ROW = sheet_button(5, 1, top=196, height=284)
START_WITH_SAVED_POSITION = sheet_button(4, 1)
RED, GREEN, BLUE, YELLOW = (220, 40, 40), (40, 180, 60), (40, 80, 220), (230, 200, 40)


class ReadingDirectionTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)

    def wait_for_page(self, number):
        self.reader.wait_for_pixel(160, 240, PAGE_COLOURS[number], tolerance=12,
                                   what="page colour %d" % number)
        self.reader.wait_for_rest()

    def open_sheet_of_first_book(self):
        reader = self.reader
        reader.wait_for_sheet(3)
        reader.click(*sheet_button(3, 3))  # "Cancel"
        reader.click(160, 70)  # the first row
        reader.wait_for_sheet(4)

    def tilt(self, arrow):
        """A short keyboard tilt of the device: one turn."""
        self.reader.xdotool("keydown", "--window", self.reader.window, "ctrl+" + arrow)
        self.reader.xdotool("keyup", "--window", self.reader.window, "ctrl+" + arrow)

    def test_a_book_turned_left_to_right_on_its_sheet(self):
        reader = self.reader
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=4)
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Pref.dat"), "wb") as f:
            f.write(PREFS_WITH_TILT)
        reader.launch()
        self.open_sheet_of_first_book()
        reader.wait_until_screen(lambda shot: close_to(shot.pixel(14, DIRECTION_ROW[1]),
                                                       (234, 235, 238), 20), "the direction row")
        reader.click(*DIRECTION_ROW)  # "Reading right to left": the book reads left to right
        reader.wait_for_sheet(4)
        reader.click(*START_WITH_SAVED_POSITION)
        self.wait_for_page(0)

        steps = [
            (lambda: reader.click(*BOTTOM_LEFT), 1),
            (lambda: reader.drag((310, 240), (120, 250)), 2),  # a swipe from the right edge
            (lambda: reader.click(*BOTTOM_RIGHT), 1),
            (lambda: reader.drag((10, 240), (200, 250)), 0),  # a swipe from the left edge
            (lambda: reader.key("Right"), 1),
            (lambda: reader.key("Left"), 0),
            (lambda: self.tilt("Left"), 1),
            (lambda: self.tilt("Right"), 0),
            (lambda: self.tilt("Left"), 1),
            (lambda: reader.click(*BOTTOM_LEFT), 2),
        ]
        for turn, page in steps:
            turn()
            self.wait_for_page(page)
        self.assertEqual(reader.terminate(), 0)

        key = crc_code(logical("Alpha.zip").encode())
        last, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, logical("Alpha.zip"))
        self.assertEqual(entries, [(key, 2)])
        self.assertEqual(reader.state_file("Directions.ini"),
                         b"[Directions]\n%d=ltr\n" % key)
        self.assertEqual(reader.state_file("Pref.dat"), PREFS_WITH_TILT)

    def test_the_switch_reads_panels_from_the_left(self):
        reader = self.reader
        panels = [(330, 20, 290, 440, RED), (20, 20, 290, 440, GREEN),
                  (20, 490, 600, 450, YELLOW)]
        with zipfile.ZipFile(os.path.join(reader.comics, "Panels.zip"), "w") as book:
            book.writestr("01.png", panel_page(640, 960, panels))
            book.writestr("02.png", panel_page(640, 960, [(20, 20, 600, 920, BLUE)]))
        reader.set_switches(panelByPanel=True, leftToRight=True)
        reader.launch()
        reader.open_first_book()

        def filled_by(colour, points=((160, 60), (160, 420), (110, 240), (210, 240))):
            return lambda shot: all(close_to(shot.pixel(x, y), colour, 12) for x, y in points)

        reader.wait_until_screen(filled_by(GREEN), "the left panel first")
        reader.click(*BOTTOM_LEFT)
        reader.wait_until_screen(filled_by(RED), "then the right panel")
        reader.click(*BOTTOM_LEFT)
        reader.wait_until_screen(filled_by(YELLOW, ((40, 300), (280, 300), (160, 250), (160, 450))), "then the row below")
        reader.click(*BOTTOM_LEFT)
        reader.wait_until_screen(filled_by(BLUE), "then the next page")
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(read_page_dat(reader.state_file("Page.dat"))[1],
                         [(crc_code(logical("Panels.zip").encode()), 1)])
        self.assertFalse(os.path.exists(os.path.join(reader.state, "Directions.ini")))


if __name__ == "__main__":
    unittest.main()
