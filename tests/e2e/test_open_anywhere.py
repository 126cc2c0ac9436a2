"""Books opened from anywhere, and a first run without a comics folder, in a real window: a book
outside the comics folder opens, turns and resumes from Opened.dat with Page.dat untouched; a
file that is no book says so in the window; with no comics folder the list names the folder it
looks in, a sheet offers to make or choose one, and a folder chosen before is taken unless
--comics names another."""

import os
import struct
import unittest

from harness import SHEET_BUTTON_LIGHT, Reader, close_to, sheet_button
from library import PAGE_COLOURS, crc_code, logical, make_book, read_page_dat
from test_formats import TOOL, make_format_book

WHITE = (255, 255, 255)
CENTRE = (160, 240)
NOTICE_BUTTON = sheet_button(1, 1)
CREATE_FOLDER = sheet_button(3, 1)
CANCEL = sheet_button(3, 3)


def page_dat_image(entries):
    return struct.pack("<i", 0) + b"".join(struct.pack("<ii", k, p) for k, p in entries)


def names_a_folder(shot):
    """Whether the list's one line is long enough to reach its left side, as the line naming a
    missing folder does and "No books here" does not."""
    background = shot.pixel(316, 70)
    return any(not close_to(shot.pixel(x, y), background, 30)
               for x in range(10, 70) for y in range(60, 82))


class OpenAnywhereTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        make_book(os.path.join(self.reader.comics, "Inside.zip"))

    def read_outside_book(self, book):
        reader = self.reader
        reader.args = []
        reader.launch()
        self.assertEqual(reader.terminate(), 0)
        page_dat = reader.state_file("Page.dat")

        reader.args = [book]
        reader.launch()
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], what="the first page")
        reader.key("Right")
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[1], what="the second page")
        reader.key("Escape")
        reader.wait_for_pixel(*CENTRE, WHITE, what="the list")
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(reader.state_file("Page.dat"), page_dat)
        key = crc_code(os.path.realpath(book).encode())
        self.assertEqual(read_page_dat(reader.state_file("Opened.dat")), ("", [(key, 1)]))

        reader.launch()
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[1], what="the saved page")
        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(reader.state_file("Page.dat"), page_dat)

    def test_book_outside_the_comics_folder_opens_turns_and_resumes(self):
        self.read_outside_book(make_book(os.path.join(self.reader.tmp, "Downloads", "Out.cbz")))

    @unittest.skipUnless(TOOL, "needs make-format-book")
    def test_book_of_another_format_outside_the_comics_folder_resumes_too(self):
        book = os.path.join(self.reader.tmp, "Downloads", "Out.cb7")
        make_format_book(book, "png", PAGE_COLOURS[:3])
        self.read_outside_book(book)

    def test_file_that_is_no_book_shows_the_notice_in_the_window(self):
        reader = self.reader
        for name, data in [("notes.cbz", b"plain text, not an archive\n"), ("empty.pdf", b"")]:
            with self.subTest(name=name):
                path = os.path.join(reader.tmp, name)
                with open(path, "wb") as f:
                    f.write(data)
                reader.args = [path]
                reader.launch()
                reader.wait_until_screen(
                    lambda shot: close_to(shot.pixel(14, NOTICE_BUTTON[1]), SHEET_BUTTON_LIGHT, 12),
                    "the notice that the book cannot be shown")
                reader.click(*NOTICE_BUTTON)
                reader.wait_for_pixel(160, 470, WHITE, what="the list")
                self.assertEqual(reader.terminate(), 0)


class FirstRunTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        os.rmdir(self.reader.comics)

    def test_missing_folder_is_named_and_create_folder_lists_it(self):
        reader = self.reader
        # Positions kept from a drive not mounted today stay as they are.
        kept = [(crc_code(logical("Gone.zip").encode()), 5)]
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Page.dat"), "wb") as f:
            f.write(page_dat_image(kept))
        reader.launch()
        reader.wait_for_sheet(3)
        reader.wait_until_screen(names_a_folder, "the line naming the folder")
        reader.save_screenshot(os.path.join(reader.tmp, "first-run.png"))
        reader.click(*CREATE_FOLDER)
        reader.wait_for_pixel(160, 470, WHITE, what="the sheet to go away")
        reader.wait_until_screen(lambda shot: not names_a_folder(shot), "the empty folder's line")
        self.assertTrue(os.path.isdir(reader.comics))
        self.assertEqual(reader.terminate(), 0)
        self.assertIn("zizarir: --comics %s: no such folder\n" % reader.comics, reader.errors())
        self.assertEqual(read_page_dat(reader.state_file("Page.dat")), ("", kept))

    def test_folder_chosen_before_is_taken_and_comics_still_wins(self):
        reader = self.reader
        chosen = os.path.join(reader.tmp, "Chosen")
        make_book(os.path.join(chosen, "Alpha.zip"))
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "ComicsFolder.txt"), "w") as f:
            f.write(chosen + "\n")
        reader.name_comics = False
        reader.env = {"HOME": reader.tmp}  # whose ~/Comics does not exist
        reader.launch()
        reader.wait_for_sheet(3)
        reader.click(*CANCEL)
        reader.click(160, 70)  # the chosen folder's book
        reader.wait_for_sheet(4)
        self.assertEqual(reader.terminate(), 0)
        self.assertNotIn("no such folder", reader.errors())

        reader.name_comics = True
        reader.launch()
        reader.wait_for_sheet(3)
        reader.wait_until_screen(names_a_folder, "the line naming the folder given")
        self.assertEqual(reader.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
