"""The reader's aids beside the phone's behaviour, in the real program: the page number over the
page, the next book offered past the last page, and the screen kept on while a book is shown
(against a stand-in for the desktop's screen saver on a private bus)."""

import os
import subprocess
import unittest

from harness import (SHEET_BUTTON_LIGHT, SHEET_CANCEL_DARK, TIMEOUT, Reader, close_to,
                     sheet_button)
from library import PAGE_COLOURS, logical, make_book, read_page_dat, crc_code

BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                          "private-bus.conf")
STANDIN = os.environ.get("ZIZARIR_DESKTOP_SERVICES_STANDIN", "")
CENTRE = (160, 240)
NEXT_BUTTON = (300, 470)
HOME_CORNER = (20, 20)
NUMBER = (160, 457)  # the middle of the page number's pill, upright
ARTIFACTS = os.environ.get("ZIZARIR_E2E_ARTIFACTS")


class Child:
    """A program whose output is read line by line."""

    def __init__(self, args, env=None):
        self.process = subprocess.Popen(args, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def line(self):
        return self.process.stdout.readline().strip()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=TIMEOUT)


def darker(rgb, than):
    return sum(rgb) < sum(than) - 150


class ReadingAidsTest(unittest.TestCase):
    def reader(self, scale=1):
        reader = Reader(scale=scale)
        self.addCleanup(reader.close)
        return reader

    def keep(self, reader, name):
        if ARTIFACTS:
            os.makedirs(ARTIFACTS, exist_ok=True)
            reader.save_screenshot(os.path.join(ARTIFACTS, name))

    def open_first_book(self, reader, scale):
        """As the harness's step, with every point at the window's scale."""
        def at(point):
            return point[0] * scale, point[1] * scale

        def wait_for_sheet(buttons):
            first, last = at(sheet_button(buttons, 1)), at(sheet_button(buttons, buttons))
            reader.wait_until_screen(
                lambda shot: close_to(shot.pixel(14 * scale, first[1]), SHEET_BUTTON_LIGHT, 20)
                and close_to(shot.pixel(14 * scale, last[1]), SHEET_CANCEL_DARK, 20), "a sheet")

        wait_for_sheet(3)
        reader.click(*at(sheet_button(3, 3)))
        reader.click(*at((160, 70)))
        wait_for_sheet(4)
        reader.click(*at(sheet_button(4, 1)))

    def test_page_number_shows_over_the_page_then_fades(self):
        for scale in (1, 2):
            with self.subTest(scale=scale):
                reader = self.reader(scale)
                make_book(os.path.join(reader.comics, "Alpha.zip"), pages=3)
                reader.launch()
                self.open_first_book(reader, scale)
                page = PAGE_COLOURS[0]
                centre = (CENTRE[0] * scale, CENTRE[1] * scale)
                number = (NUMBER[0] * scale, NUMBER[1] * scale)
                shot = reader.wait_until_screen(
                    lambda s: close_to(s.pixel(*centre), page, 12) and
                    darker(s.pixel(*number), page), "the first page with its number")
                self.keep(reader, "page-number-scale-%d.png" % scale)
                reader.wait_until_screen(lambda s: close_to(s.pixel(*number), page, 12),
                                         "the number to fade")
                self.assertEqual(reader.terminate(), 0)

    def test_next_book_is_offered_past_the_last_page(self):
        reader = self.reader()
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=1)
        make_book(os.path.join(reader.comics, "Beta.zip"), pages=2,
                  colours=[PAGE_COLOURS[3], PAGE_COLOURS[4]])
        reader.launch()
        reader.open_first_book()
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], tolerance=12, what="Alpha's page")
        reader.click(*NEXT_BUTTON)
        reader.wait_for_sheet(2)
        self.keep(reader, "next-book-sheet.png")
        reader.click(*sheet_button(2, 1))  # "Read next"
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[3], tolerance=12, what="Beta's first page")
        self.assertEqual(reader.terminate(), 0)
        last, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, logical("Beta.zip"))
        self.assertIn((crc_code(logical("Alpha.zip").encode()), -1), entries)

    def test_no_sheet_past_the_last_book(self):
        reader = self.reader()
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=1)
        reader.launch()
        reader.open_first_book()
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], tolerance=12, what="Alpha's page")
        reader.click(*NEXT_BUTTON)
        reader.wait_for_pixel(160, 440, (255, 255, 255), tolerance=8, what="the list, no sheet")
        reader.wait_for_rest()
        self.assertTrue(close_to(reader.screenshot().pixel(160, 440), (255, 255, 255), 8))

    def test_screen_stays_on_while_a_book_is_shown(self):
        reader = self.reader()
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=2)
        bus = Child(["dbus-daemon", "--config-file=" + BUS_CONFIG,
                     "--address=unix:dir=" + reader.tmp, "--print-address", "--nofork",
                     "--nopidfile"])
        self.addCleanup(bus.close)
        address = bus.line()
        self.assertTrue(address, "dbus-daemon did not start")
        services = Child([STANDIN, "on"], env=dict(os.environ, DBUS_SESSION_BUS_ADDRESS=address))
        self.addCleanup(services.close)
        self.assertEqual(services.line(), "ready")
        reader.env = {"DBUS_SESSION_BUS_ADDRESS": address}

        reader.launch()
        reader.open_first_book()
        self.assertEqual(services.line(), "inhibit zizarir Reading a book")
        reader.wait_for_pixel(*CENTRE, PAGE_COLOURS[0], tolerance=12, what="the page")
        reader.click(*HOME_CORNER)
        self.assertEqual(services.line(), "uninhibit 1")
        reader.click(160, 70)
        reader.wait_for_sheet(4)
        reader.click(*sheet_button(4, 1))
        self.assertEqual(services.line(), "inhibit zizarir Reading a book")
        self.assertEqual(reader.terminate(), 0)


if __name__ == "__main__":
    unittest.main()
