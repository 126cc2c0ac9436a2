"""The page list with its pictures in the real program, at scale 1 and 2: each page row shows
its page's picture beside its name once it is made, in natural page order here, and the
pictures are kept in the desktop's cache folder."""

import os
import unittest
import zipfile

from harness import (SHEET_BUTTON_LIGHT, SHEET_CANCEL_DARK, Reader, close_to, png_bytes,
                     sheet_button)

ARTIFACTS = os.environ.get("ZIZARIR_E2E_ARTIFACTS")
# Named so that natural order and code-value order differ: 1, 2, 10 against 1, 10, 2.
PAGES = [("1.png", (220, 40, 40)), ("10.png", (40, 80, 220)), ("2.png", (40, 180, 60))]
NATURAL = ["1.png", "2.png", "10.png"]
ROW_HEIGHT = 44
FIRST_ROW_MIDDLE = 70
PICTURE_MIDDLE_X = 25  # the middle of the 30-point box 10 points from the left edge
WHITE = (255, 255, 255)


class PageListPicturesTest(unittest.TestCase):
    def reader(self, scale):
        reader = Reader(scale=scale)
        self.addCleanup(reader.close)
        reader.set_switches(pageThumbnails=True, naturalPageOrder=True)
        with zipfile.ZipFile(os.path.join(reader.comics, "Numbered.zip"), "w") as book:
            book.writestr("0 notes.txt", b"not an image\n")
            for name, colour in PAGES:
                book.writestr(name, png_bytes(320, 480, colour))
        return reader

    def test_rows_show_their_pages_pictures(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                reader = self.reader(scale)
                reader.launch()

                def at(x, y):
                    return x * scale, y * scale

                def wait_for_sheet(buttons):
                    first, last = at(*sheet_button(buttons, 1)), at(*sheet_button(buttons, buttons))
                    reader.wait_until_screen(
                        lambda shot: close_to(shot.pixel(14 * scale, first[1]), SHEET_BUTTON_LIGHT, 20)
                        and close_to(shot.pixel(14 * scale, last[1]), SHEET_CANCEL_DARK, 20),
                        "a sheet")

                wait_for_sheet(3)
                reader.click(*at(*sheet_button(3, 3)))  # "Cancel"
                reader.click(*at(160, FIRST_ROW_MIDDLE))  # the book
                wait_for_sheet(4)
                reader.click(*at(*sheet_button(4, 3)))  # "Page List"
                colours = dict(PAGES)

                def row_picture(shot, row):
                    return shot.pixel(*at(PICTURE_MIDDLE_X, FIRST_ROW_MIDDLE + row * ROW_HEIGHT))

                reader.wait_until_screen(
                    lambda shot: all(close_to(row_picture(shot, row + 1), colours[name], 30)
                                     for row, name in enumerate(NATURAL)),
                    "each page row's picture")
                reader.wait_for_rest()  # the list has slid in
                shot = reader.screenshot()
                self.assertTrue(close_to(row_picture(shot, 0), WHITE, 10))  # the text row
                # The 320 x 480 page's picture, 27 x 40 points (53 x 80 pixels at scale 2), sits
                # centred in its box on whole pixels: the pixel left of it is the row's white.
                width = 27 if scale == 1 else 53
                left = 10 * scale + (30 * scale - width) // 2
                y = (FIRST_ROW_MIDDLE + ROW_HEIGHT) * scale
                self.assertTrue(close_to(shot.pixel(left - 1, y), WHITE, 10))
                self.assertTrue(close_to(shot.pixel(left + 2, y), colours["1.png"], 30))
                if ARTIFACTS:
                    os.makedirs(ARTIFACTS, exist_ok=True)
                    reader.save_screenshot(
                        os.path.join(ARTIFACTS, "page-list-pictures-scale-%d.png" % scale))
                cache = os.path.join(reader.tmp, "cache", "zizarir", "thumbnails")
                self.assertEqual(len([f for f in os.listdir(cache) if f.endswith(".png")]), 3)
                reader.close()


if __name__ == "__main__":
    unittest.main()
