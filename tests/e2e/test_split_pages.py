"""Wide scans split while upright: with "Split wide pages" on, a page wider than tall is shown as
two pages, its halves in reading order (the right half first right to left, the left half first
left to right), each fitted to the screen; turned sideways it is whole. Judged by the screen and
by Page.dat, which stores the page's index for both halves."""

import os
import unittest
import zipfile

from harness import Reader, close_to, png_bytes
from library import crc_code, logical, read_page_dat

RED, GREEN, BLUE, YELLOW = (220, 40, 40), (40, 180, 60), (40, 80, 220), (230, 200, 40)


def spread(width, height, left, right):
    """A PNG page whose left half is `left` and right half `right`."""
    import struct
    import zlib
    row = b"\x00" + bytes(left) * (width // 2) + bytes(right) * (width - width // 2)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(row * height)) + chunk(b"IEND", b""))


class SplitPagesTest(unittest.TestCase):
    def read(self, left_to_right, keys_and_colours):
        reader = Reader()
        self.addCleanup(reader.close)
        with zipfile.ZipFile(os.path.join(reader.comics, "Spreads.zip"), "w") as book:
            book.writestr("01.png", png_bytes(320, 480, RED))
            book.writestr("02.png", spread(640, 480, GREEN, BLUE))
            book.writestr("03.png", png_bytes(320, 480, YELLOW))
        reader.set_switches(splitWidePages=True, leftToRight=left_to_right)
        reader.launch()
        reader.open_first_book()
        for key, colour in keys_and_colours:
            if key:
                reader.key(key)
            # The whole screen shows the one colour: a half fitted as a page of its own.
            reader.wait_until_screen(
                lambda shot: all(close_to(shot.pixel(x, y), colour, 12)
                                 for x, y in ((20, 240), (300, 240), (160, 240))),
                "%s to fill the screen" % (colour,))
            reader.wait_for_rest()
        return reader

    def test_right_to_left_reads_the_right_half_first(self):
        reader = self.read(False, [(None, RED), ("Right", BLUE), ("Right", GREEN),
                                   ("Right", YELLOW), ("Left", GREEN)])
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(read_page_dat(reader.state_file("Page.dat"))[1],
                         [(crc_code(logical("Spreads.zip").encode()), 1)])

    def test_left_to_right_reads_the_left_half_first_and_turned_shows_it_whole(self):
        reader = self.read(True, [(None, RED), ("Right", GREEN), ("Right", BLUE),
                                  ("Left", GREEN), ("Left", RED)])
        reader.key("ctrl+r")  # sideways: the spread is one page again, passed by one turn
        reader.key("Right")
        reader.wait_until_screen(lambda shot: not close_to(shot.pixel(160, 240), RED, 12),
                                 "the spread")
        reader.key("Right")
        reader.wait_until_screen(lambda shot: close_to(shot.pixel(160, 240), YELLOW, 12),
                                 "the page after the spread")
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(read_page_dat(reader.state_file("Page.dat"))[1],
                         [(crc_code(logical("Spreads.zip").encode()), 2)])


if __name__ == "__main__":
    unittest.main()
