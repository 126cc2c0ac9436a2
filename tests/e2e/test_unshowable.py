"""Books and pages that cannot be shown: the reader stays on the list and says so in a notice
with one button, never showing the viewer with what it held before; a page row that is no image
opens the image after it. The positions stored on the way are judged in Page.dat."""

import os
import struct
import unittest
import zipfile

from harness import Reader, SHEET_BUTTON_LIGHT, close_to, png_bytes, sheet_button
from library import PAGE_COLOURS, crc_code, logical, make_book, read_page_dat

WHITE = (255, 255, 255)
CENTRE = (160, 240)
NOTICE_BUTTON = sheet_button(1, 1)


def row(index):
    return 160, 48 + 44 * index + 22


def make_text_only(path):
    with zipfile.ZipFile(path, "w") as book:
        book.writestr("01.txt", b"not an image\n")
        book.writestr("02.txt", b"nor is this\n")


def make_damaged(path):
    """A book whose every member's deflated data is garbage."""
    make_book(path, pages=2)
    with zipfile.ZipFile(path) as book:
        members = book.infolist()
    with open(path, "r+b") as f:
        for member in members:
            f.seek(member.header_offset + 26)
            name_length, extra_length = struct.unpack("<HH", f.read(4))
            f.seek(member.header_offset + 30 + name_length + extra_length)
            f.write(b"\xff" * member.compress_size)


def make_mixed(path):
    """00-notes.txt, 01.png (page colour 0), 02.png above the 2 MiB page limit, 03.png (page
    colour 1)."""
    make_book(path, pages=1, first_member_text=True)
    with zipfile.ZipFile(path, "a", zipfile.ZIP_DEFLATED) as book:
        book.writestr("02.png", b"\0" * (2 * 1024 * 1024 + 1))
        book.writestr("03.png", png_bytes(320, 480, PAGE_COLOURS[1]))


class UnshowableTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        comics = self.reader.comics
        make_text_only(os.path.join(comics, "A text only.zip"))
        make_damaged(os.path.join(comics, "B damaged.zip"))
        with open(os.path.join(comics, "C not a zip.zip"), "wb") as f:
            f.write(b"plain text, not an archive\n")
        make_book(os.path.join(comics, "D past the end.zip"), pages=2)
        make_mixed(os.path.join(comics, "E mixed.zip"))
        os.makedirs(self.reader.state)
        with open(os.path.join(self.reader.state, "Page.dat"), "wb") as f:
            f.write(struct.pack("<iii", 0, crc_code(logical("D past the end.zip").encode()), 9))

    def wait_for_list(self):
        self.reader.wait_for_pixel(160, 440, WHITE, tolerance=8, what="a list without a sheet")

    def open_from_sheet(self, list_row, button):
        self.reader.click(*row(list_row))
        self.reader.wait_for_sheet(4)
        self.reader.click(*sheet_button(4, button))

    def expect_notice(self, what):
        """The notice rises over the list (dimmed, never a page) and goes with its button."""
        shot = self.reader.wait_until_screen(
            lambda shot: close_to(shot.pixel(14, NOTICE_BUTTON[1]), SHEET_BUTTON_LIGHT, 12) and
            shot, "the notice that " + what + " cannot be shown")
        for colour in PAGE_COLOURS:
            self.assertFalse(close_to(shot.pixel(*CENTRE), colour, 12), "a page is on screen")
        self.assertFalse(close_to(shot.pixel(160, 60), WHITE, 8), "the list is not dimmed")
        self.reader.click(*NOTICE_BUTTON)
        self.wait_for_list()

    def test_each_case_keeps_the_list_and_says_so(self):
        reader = self.reader
        reader.launch()
        reader.wait_for_sheet(3)
        reader.click(*sheet_button(3, 3))
        self.wait_for_list()

        # The viewer holds a page from here on, which none of the cases below may show.
        self.open_from_sheet(4, 2)  # E: "Start new book" skips the notes to the first image
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], tolerance=12, what="the first image")
        reader.key("Escape")
        self.wait_for_list()

        self.open_from_sheet(0, 2)  # A, only text: "Start new book"
        self.expect_notice("the book")
        self.open_from_sheet(1, 2)  # B, damaged: "Start new book"
        self.expect_notice("the book")
        self.open_from_sheet(2, 1)  # C, not a zip: "Start with saved position"
        self.expect_notice("the book")
        self.open_from_sheet(3, 1)  # D, saved at page 9 of 2: "Start with saved position"
        self.expect_notice("the book")

        self.open_from_sheet(4, 3)  # E: "Page List"
        self.wait_for_list()
        # A row that is no image opens the first image after it, stored as a turn stores it.
        reader.click(*row(0))  # 00-notes.txt: 01.png
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], tolerance=12, what="the image after")
        reader.key("Escape")
        self.wait_for_list()
        reader.click(*row(2))  # 02.png, above the size limit: 03.png
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[1], tolerance=12, what="the last page")
        reader.key("Escape")
        self.wait_for_list()
        reader.click(*row(3))  # 03.png, a page that is shown
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[1], tolerance=12, what="the last page")

        self.assertEqual(reader.terminate(), 0)
        last, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, logical("D past the end.zip"))
        stored = {key: page for key, page in entries}
        key = lambda name: crc_code(logical(name).encode())
        self.assertEqual(stored.get(key("A text only.zip")), -1)  # run to its end: finished
        self.assertEqual(stored.get(key("B damaged.zip")), -1)
        self.assertEqual(stored.get(key("C not a zip.zip")), -2)  # unread, as the list made it
        self.assertEqual(stored.get(key("D past the end.zip")), 9)  # kept as it was
        self.assertEqual(stored.get(key("E mixed.zip")), 3)  # stepped to from 02.png


if __name__ == "__main__":
    unittest.main()
