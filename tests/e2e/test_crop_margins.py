"""Margins cropped: with "Crop margins" on, a page's plain margins (white or black here) are cut
off and its art fills the screen as a page of its own would, upright and turned sideways, in
either reading direction. Judged by the screen: its corners show the art, never the paper."""

import os
import unittest
import zipfile

from harness import Reader, close_to, png_of_rows

WHITE, BLACK = (255, 255, 255), (0, 0, 0)
RED, YELLOW, GREEN, BLUE = (220, 40, 40), (230, 200, 40), (40, 180, 60), (40, 80, 220)


def framed(width, height, paper, box, upper, lower):
    """A PNG page of `paper` whose art fills `box` (x, y, w, h): `upper` over its upper half,
    `lower` over its lower half, so that the page's way up shows too."""
    x, y, w, h = box

    def row(colour):
        return (b"\x00" + bytes(paper) * x + bytes(colour) * w +
                bytes(paper) * (width - x - w))

    blank = b"\x00" + bytes(paper) * width
    return png_of_rows(width, height, blank * y + row(upper) * (h // 2) +
                       row(lower) * (h - h // 2) + blank * (height - y - h))


# The screen's corners, clear of the page number shown over the page's foot after a turn.
CORNERS = ((6, 6), (313, 6), (6, 473), (313, 473))


def fills(upper, lower):
    """The art fills the screen: its upper colour at the top corners, its lower at the bottom."""
    return lambda shot: all(close_to(shot.pixel(x, y), upper if y < 240 else lower, 16)
                            for x, y in CORNERS)


class CropMarginsTest(unittest.TestCase):
    def read(self, left_to_right):
        reader = Reader()
        self.addCleanup(reader.close)
        with zipfile.ZipFile(os.path.join(reader.comics, "Margins.zip"), "w") as book:
            book.writestr("01.png", framed(480, 720, WHITE, (60, 90, 360, 540), RED, YELLOW))
            book.writestr("02.png", framed(480, 720, BLACK, (40, 150, 400, 600), GREEN, BLUE))
        reader.set_switches(cropMargins=True, leftToRight=left_to_right)
        reader.launch()
        reader.open_first_book()
        return reader

    def test_upright_the_art_fills_the_screen_page_after_page(self):
        reader = self.read(False)
        reader.wait_until_screen(fills(RED, YELLOW), "the first page's art to fill the screen")
        reader.wait_for_rest()
        reader.key("Right")
        reader.wait_until_screen(fills(GREEN, BLUE), "the second page's art, off black paper")
        reader.wait_for_rest()
        reader.key("Left")
        reader.wait_until_screen(fills(RED, YELLOW), "the first page again")
        self.assertEqual(reader.terminate(), 0)

    def test_sideways_left_to_right_the_page_starts_in_its_art(self):
        reader = self.read(True)
        reader.wait_until_screen(fills(RED, YELLOW), "the first page's art to fill the screen")
        reader.wait_for_rest()
        reader.key("ctrl+r")
        # Sideways the page fills the reader's width and starts at its top: the art's upper
        # colour all over the screen, no paper.
        reader.wait_until_screen(fills(RED, RED), "the page sideways, starting in its art")
        reader.wait_for_rest()
        reader.key("Right")
        reader.wait_until_screen(fills(GREEN, GREEN), "the second page sideways")
        self.assertEqual(reader.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
