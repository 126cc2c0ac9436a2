"""A reader's walk through the library with real clicks, drags and keys, judged by the screen
and by the state files the program leaves."""

import os
import unittest

from harness import Reader, close_to, sheet_button
from library import PAGE_COLOURS, crc_code, logical, make_book, read_page_dat

WHITE = (255, 255, 255)
CENTRE = (160, 240)
HOME_CORNER = (20, 20)
NEXT_BUTTON = (300, 470)
PREVIOUS_BUTTON = (20, 470)
BACK_BUTTON = (50, 24)
ACTION_BUTTON = (280, 24)
DONE_BUTTON = (287, 24)
LEFT_BUTTON_IS_NEXT_SWITCH = (250, 404)


def row(index):
    return 160, 48 + 44 * index + 22


def icon_state(shot, index):
    """The reading state a book row's 12-point icon shows: its dominant strong colour."""
    top = 48 + 44 * index + 16
    counts = {"unread": 0, "in progress": 0, "finished": 0}
    for y in range(top, top + 12):
        for x in range(10, 22):
            r, g, b = shot.pixel(x, y)
            if b > 150 and b > r + 60:
                counts["unread"] += 1
            elif r > 180 and 60 < g < 190 and b < 90:
                counts["in progress"] += 1
            elif g > 120 and g > r + 40 and g > b + 40:
                counts["finished"] += 1
    state, count = max(counts.items(), key=lambda item: item[1])
    return state if count >= 6 else None


class ReadingTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        comics = self.reader.comics
        make_book(os.path.join(comics, "Alpha.zip"), pages=2)
        make_book(os.path.join(comics, "Shelf", "Story.zip"), pages=3, first_member_text=True)
        make_book(os.path.join(comics, "Shelf", "Deeper", "Other.zip"), pages=2)

    # -- helpers --------------------------------------------------------------------------------
    def launch(self):
        self.reader.launch()
        self.wait_for_sheet(3)

    def wait_for_sheet(self, buttons):
        self.reader.wait_for_sheet(buttons)

    def cancel_startup_sheet(self):
        self.reader.click(*sheet_button(3, 3))
        self.wait_for_list()

    def wait_for_list(self):
        self.reader.wait_for_pixel(160, 440, WHITE, tolerance=8, what="a list without a sheet")

    def wait_for_folder_icon(self, index, present=True):
        x, y = 26, row(index)[1]
        self.reader.wait_until_screen(
            lambda shot: close_to(shot.pixel(x, y), WHITE, 30) != present,
            "row %d to %s a folder icon" % (index, "show" if present else "not show"))

    def wait_for_page(self, number):
        self.reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[number], tolerance=12,
                                   what="page colour %d" % number)

    def open_sheet_button(self, list_row, count, number):
        self.reader.click(*row(list_row))
        self.wait_for_sheet(count)
        self.reader.click(*sheet_button(count, number))

    def wait_for_icon(self, index, state):
        self.reader.wait_until_screen(lambda shot: icon_state(shot, index) == state,
                                      "row %d to show %s" % (index, state))

    def positions(self):
        return read_page_dat(self.reader.state_file("Page.dat"))

    # -- tests ----------------------------------------------------------------------------------
    def test_folders_book_turns_page_list_and_back(self):
        reader = self.reader
        self.launch()
        self.cancel_startup_sheet()
        reader.click(*row(1))  # Shelf
        self.wait_for_folder_icon(0)  # Deeper
        reader.click(*row(0))
        self.wait_for_folder_icon(0, present=False)  # Other.zip
        reader.click(*BACK_BUTTON)
        self.wait_for_folder_icon(0)

        self.wait_for_icon(1, "unread")
        self.open_sheet_button(1, 4, 2)  # Story.zip: "Start new book"
        self.wait_for_page(0)  # its first member is text: the first image is shown
        reader.click(*NEXT_BUTTON)
        self.wait_for_page(1)
        reader.drag((10, 240), (200, 250))  # a swipe from the left edge
        self.wait_for_page(2)
        reader.click(*PREVIOUS_BUTTON)
        self.wait_for_page(1)
        reader.key("Right")
        self.wait_for_page(2)
        reader.click(*HOME_CORNER)
        self.wait_for_list()
        self.wait_for_icon(1, "in progress")

        self.open_sheet_button(1, 4, 3)  # "Page List": 00-notes.txt, 01.png, 02.png, 03.png
        self.wait_for_list()
        reader.click(*row(2))
        self.wait_for_page(1)
        reader.click(*HOME_CORNER)
        self.wait_for_list()
        self.wait_for_folder_icon(0, present=False)  # still the page list
        reader.click(*BACK_BUTTON)
        self.wait_for_folder_icon(0)  # the folder of the book
        reader.click(*BACK_BUTTON)
        self.wait_for_folder_icon(1)  # the comics folder: Alpha.zip, Shelf

        self.assertEqual(reader.terminate(), 0)
        last, entries = self.positions()
        self.assertEqual(last, logical("Shelf/Story.zip"))
        self.assertIn((crc_code(logical("Shelf/Story.zip").encode()), 3), entries)

    def test_finished_book_resumes_from_the_start_after_a_restart(self):
        reader = self.reader
        self.launch()
        self.cancel_startup_sheet()
        self.open_sheet_button(0, 4, 1)  # Alpha.zip: "Start with saved position"
        self.wait_for_page(0)
        reader.key("Right")
        self.wait_for_page(1)
        reader.key("Right")  # past the last page
        self.wait_for_list()
        self.wait_for_icon(0, "finished")
        self.assertEqual(reader.terminate(), 0)
        last, entries = self.positions()
        self.assertEqual(last, logical("Alpha.zip"))
        self.assertIn((crc_code(logical("Alpha.zip").encode()), -1), entries)

        self.launch()
        reader.click(*sheet_button(3, 1))  # "Start with saved position last"
        self.wait_for_page(0)
        reader.key("Escape")
        self.wait_for_list()
        self.assertEqual(reader.terminate(), 0)

    def test_settings_apply_at_once_and_are_saved(self):
        reader = self.reader
        self.launch()
        self.cancel_startup_sheet()
        reader.click(*ACTION_BUTTON)
        self.wait_for_sheet(3)
        reader.click(*sheet_button(3, 2))  # "Settings"
        reader.wait_until_screen(
            lambda shot: close_to(shot.pixel(*LEFT_BUTTON_IS_NEXT_SWITCH), WHITE, 40),
            "the settings screen")
        reader.click(*LEFT_BUTTON_IS_NEXT_SWITCH)
        reader.click(*DONE_BUTTON)
        self.wait_for_list()
        pref = reader.state_file("Pref.dat")
        self.assertEqual(len(pref), 32)
        self.assertEqual(pref, bytes.fromhex(
            "01000000 01000000 55000000 01010100 3C000000 01010000 00000000 00010100"))

        self.open_sheet_button(0, 4, 1)  # Alpha.zip
        self.wait_for_page(0)
        reader.click(*PREVIOUS_BUTTON)  # the left button now turns forwards
        self.wait_for_page(1)
        self.assertEqual(reader.terminate(), 0)
        self.assertIn((crc_code(logical("Alpha.zip").encode()), 1), self.positions()[1])


if __name__ == "__main__":
    unittest.main()
