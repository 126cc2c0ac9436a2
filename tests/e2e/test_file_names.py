"""File names as a Linux disk may hold them (Shift JIS, Latin-1, broken UTF-8): listed, walked,
opened, keyed by their own bytes and remembered across a restart."""

import os
import struct
import unittest

from harness import Reader, sheet_button
from library import PAGE_COLOURS, crc_code, make_book

WHITE = (255, 255, 255)
CENTRE = (160, 240)
HOME_CORNER = (20, 20)
NEXT_BUTTON = (300, 470)
BACK_BUTTON = (50, 24)
COMIC = b"/var/mobile/Media/Comic/"
SHIFT_JIS_FOLDER = b"\x8a\xbf\x8e\x9a"  # "漢字" in Shift JIS
LATIN1_BOOK = b"caf\xe9.zip"
BROKEN_BOOK = b"broken\xe3\x81.zip"


def row(index):
    return 160, 48 + 44 * index + 22


def page_dat(data):
    """(last book path bytes, [(key, page), ...]) from the bytes of Page.dat."""
    (tail,) = struct.unpack_from("<i", data, 0)
    tail = max(tail, 0)
    path = b"/var/mobile/Media/Comi" + data[4:4 + tail] if tail else b""
    rest = data[4 + tail:]
    return path, [struct.unpack_from("<ii", rest, i) for i in range(0, len(rest) // 8 * 8, 8)]


class FileNamesTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        comics = os.fsencode(self.reader.comics)
        os.mkdir(os.path.join(comics, SHIFT_JIS_FOLDER))
        # zipfile takes text paths only: each book is made under a plain name, then renamed.
        for name, pages in ((os.path.join(SHIFT_JIS_FOLDER, LATIN1_BOOK), 3), (BROKEN_BOOK, 2)):
            plain = make_book(os.path.join(self.reader.tmp, "book.zip"), pages=pages)
            os.rename(plain, os.path.join(comics, name))

    def wait_for_list(self):
        self.reader.wait_for_pixel(160, 440, WHITE, tolerance=8, what="a list without a sheet")

    def wait_for_page(self, number):
        self.reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[number], tolerance=12,
                                   what="page colour %d" % number)

    def wait_for_folder_icon(self, index, present=True):
        x, y = 26, row(index)[1]
        self.reader.wait_until_screen(
            lambda shot: (shot.pixel(x, y) != WHITE) == present,
            "row %d to %s a folder icon" % (index, "show" if present else "not show"))

    def test_names_that_are_not_utf8_open_and_are_remembered(self):
        reader = self.reader
        reader.launch()
        reader.wait_for_sheet(3)
        reader.click(*sheet_button(3, 3))
        self.wait_for_list()
        # broken….zip first, then the Shift JIS folder, shown as a folder.
        self.wait_for_folder_icon(1)
        reader.click(*row(1))
        self.wait_for_folder_icon(0, present=False)

        reader.click(*row(0))  # café.zip, in Latin-1
        reader.wait_for_sheet(4)
        reader.click(*sheet_button(4, 3))  # "Page List"
        self.wait_for_list()
        reader.click(*row(2))  # 03.png
        self.wait_for_page(2)
        reader.click(*HOME_CORNER)
        self.wait_for_list()
        reader.click(*BACK_BUTTON)  # back from the page list
        self.wait_for_folder_icon(0, present=False)

        reader.click(*row(0))
        reader.wait_for_sheet(4)
        reader.click(*sheet_button(4, 2))  # "Start new book"
        self.wait_for_page(0)
        reader.click(*NEXT_BUTTON)
        self.wait_for_page(1)
        reader.click(*HOME_CORNER)
        self.wait_for_list()
        self.assertEqual(reader.terminate(), 0)

        book = COMIC + SHIFT_JIS_FOLDER + b"/" + LATIN1_BOOK
        last, entries = page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, book)
        self.assertEqual(entries, [(crc_code(COMIC + BROKEN_BOOK), -2), (crc_code(book), 1)])

        reader.launch()
        reader.wait_for_sheet(3)
        reader.click(*sheet_button(3, 1))  # "Start with saved position last"
        self.wait_for_page(1)
        reader.click(*NEXT_BUTTON)
        self.wait_for_page(2)
        reader.click(*HOME_CORNER)
        self.wait_for_list()
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(page_dat(reader.state_file("Page.dat"))[1],
                         [(crc_code(COMIC + BROKEN_BOOK), -2), (crc_code(book), 2)])


if __name__ == "__main__":
    unittest.main()
