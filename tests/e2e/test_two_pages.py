"""Two pages side by side turned sideways: with "Two pages in landscape" on and the reader
turned (`--orientation 3`), the cover is alone, then the 2nd and 3rd pages are shown side by
side, the earlier on the reader's right when reading right to left (the screen's bottom, held
this way) and on the left when reading left to right; a turn moves by the pair, either way.
Judged by the screen and by Page.dat, which stores the pair's first page, and a restart reopens
on that same pair."""

import os
import unittest
import zipfile

from harness import Reader, close_to, png_bytes
from library import crc_code, logical, read_page_dat

RED, GREEN, BLUE, YELLOW, CYAN, MAGENTA = ((220, 40, 40), (40, 180, 60), (40, 80, 220),
                                           (230, 200, 40), (40, 200, 210), (200, 50, 200))
PAGES = [RED, GREEN, BLUE, YELLOW, CYAN, MAGENTA]
# Held turned this way, the reader's left is the screen's top and its right the screen's bottom.
READER_LEFT, READER_RIGHT = (160, 120), (160, 360)


class TwoPagesTest(unittest.TestCase):
    def start(self, left_to_right):
        reader = Reader(args=["--orientation", "3"])
        self.addCleanup(reader.close)
        with zipfile.ZipFile(os.path.join(reader.comics, "Pairs.zip"), "w") as book:
            for number, colour in enumerate(PAGES):
                book.writestr("%02d.png" % number, png_bytes(320, 480, colour))
        reader.set_switches(twoPages=True, leftToRight=left_to_right)
        reader.launch()
        reader.open_first_book()
        return reader

    def expect(self, reader, left_to_right, first, last):
        """Pages `first` and `last` (from 0) in reading order, one page when they are the same."""
        earlier, later = PAGES[first], PAGES[last]
        left, right = (earlier, later) if left_to_right else (later, earlier)
        reader.wait_until_screen(
            lambda shot: close_to(shot.pixel(*READER_LEFT), left, 12) and
            close_to(shot.pixel(*READER_RIGHT), right, 12),
            "pages %d-%d" % (first + 1, last + 1))
        reader.wait_for_rest()

    def stored(self, reader):
        return read_page_dat(reader.state_file("Page.dat"))[1]

    def read(self, left_to_right):
        # The "next page" key is Right whichever way the book reads.
        reader = self.start(left_to_right)
        self.expect(reader, left_to_right, 0, 0)
        for key, first, last in (("Right", 1, 2), ("Right", 3, 4), ("Right", 5, 5),
                                 ("Left", 3, 4), ("Left", 1, 2), ("Left", 0, 0),
                                 ("Right", 1, 2), ("Right", 3, 4)):
            reader.key(key)
            self.expect(reader, left_to_right, first, last)
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(self.stored(reader), [(crc_code(logical("Pairs.zip").encode()), 3)])
        # Opened again at the stored page, the same pair shows, and turns go on from it.
        reader.launch()
        reader.open_first_book()
        self.expect(reader, left_to_right, 3, 4)
        reader.key("Left")
        self.expect(reader, left_to_right, 1, 2)
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(self.stored(reader), [(crc_code(logical("Pairs.zip").encode()), 1)])

    def test_right_to_left_shows_the_earlier_page_on_the_right(self):
        self.read(False)

    def test_left_to_right_shows_the_earlier_page_on_the_left(self):
        self.read(True)


if __name__ == "__main__":
    unittest.main()
