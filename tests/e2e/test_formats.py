"""Books beyond zip archives in a real window: a CBR (RAR5), a CB7, a CBT and a PDF, and zip
books of AVIF and of JPEG XL pages, each listed with its reading mark, opened, turned, resumed
after a restart and marked finished."""

import os
import subprocess
import unittest

from harness import Reader
from library import PAGE_COLOURS, crc_code, logical, read_page_dat
from test_reading import icon_state

WHITE = (255, 255, 255)
CENTRE = (160, 240)
TOOL = os.environ.get("ZIZARIR_FORMAT_BOOK_TOOL", "")
PAGES = 3

# File name, and the image format of its pages (a PDF draws them).
BOOKS = [
    ("Rar book.cbr", "png"),
    ("Seven book.CB7", "png"),
    ("Tar book.cbt", "png"),
    ("Document.pdf", "png"),
    ("Avif pages.cbz", "avif"),
    ("Jxl pages.cbz", "jxl"),
]


def make_format_book(path, image_format, colours):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    subprocess.run([TOOL, path, image_format] + ["%d,%d,%d" % colour for colour in colours],
                   check=True, env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))


class FormatsTest(unittest.TestCase):
    def read_book(self, name, image_format):
        reader = Reader()
        self.addCleanup(reader.close)
        make_format_book(os.path.join(reader.comics, name), image_format, PAGE_COLOURS[:PAGES])
        key = crc_code(logical(name).encode())

        def wait_for_page(number):
            reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[number], tolerance=12,
                                  what="page colour %d" % number)

        def positions():
            return read_page_dat(reader.state_file("Page.dat"))[1]

        reader.launch()
        reader.open_first_book()
        wait_for_page(0)
        reader.key("Right")
        wait_for_page(1)
        self.assertEqual(reader.terminate(), 0)
        self.assertIn((key, 1), positions())

        reader.launch()
        reader.open_first_book()  # at its saved position
        wait_for_page(1)
        reader.key("Left")
        wait_for_page(0)
        for number in range(1, PAGES):
            reader.key("Right")
            wait_for_page(number)
        reader.key("Right")  # past the last page
        reader.wait_for_pixel(160, 440, WHITE, tolerance=8, what="the list")
        reader.wait_until_screen(lambda shot: icon_state(shot, 0) == "finished",
                                 "the book marked finished")
        self.assertEqual(reader.terminate(), 0)
        self.assertIn((key, -1), positions())

    def test_every_format_opens_turns_resumes_and_finishes(self):
        for name, image_format in BOOKS:
            with self.subTest(book=name):
                self.read_book(name, image_format)


if __name__ == "__main__":
    unittest.main()
