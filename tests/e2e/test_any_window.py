"""The reader's screen follows its window: a phone's screen filled at the scale that keeps 320 x 480
points, and a desktop window resized by the window system. Positions are in points, turned into
window pixels at the scale the window shows."""

import os
import unittest

from harness import Reader, close_to, wait_until
from library import PAGE_COLOURS, make_book

BAR = 48  # the navigation bar above the folder list
ROW = 44  # a folder list row
SHEET = 240  # a sheet's height, at the bottom of the screen
BOOKS = 14  # more rows than 480 points show
CORNER = 15  # a tap this far from two edges lands in a corner square
PAGE_MIDDLE = 106  # the middle of a page fitted to a 320-point height


class Screen:
    """The reader's screen in a window of `pixels` at the filling scale, or at `scale`; on a
    phone's screen turned to landscape (`turned`), the filling scale keeps 480 x 320 points."""

    def __init__(self, reader, scale=None, turned=False):
        self.reader = reader
        geometry = reader.xdotool("getwindowgeometry", "--shell", reader.window)
        size = dict(line.split("=") for line in geometry.split())
        self.pixels = int(size["WIDTH"]), int(size["HEIGHT"])
        least = (480, 320) if turned else (320, 480)
        self.scale = scale or min(self.pixels[0] / least[0], self.pixels[1] / least[1])
        self.points = tuple(round(side / self.scale) for side in self.pixels)

    def at(self, x, y):
        return int(x * self.scale), int(y * self.scale)

    def click(self, x, y):
        self.reader.click(*self.at(x, y))

    def pixel(self, shot, x, y):
        return shot.pixel(*self.at(x, y))

    def sheet_button(self, count, number):
        """The centre of button `number` of a sheet of `count` buttons at the screen's bottom:
        42 points high (38 for four), 6 apart, inside a 10-point margin."""
        button = 42 if count <= 3 else 38
        bottom = self.points[1] - 10
        return self.points[0] / 2, bottom - (count - number) * (button + 6) - button // 2

    def wait_for_sheet(self, count):
        first = self.sheet_button(count, 1)[1]
        last = self.sheet_button(count, count)[1]
        self.reader.wait_until_screen(
            lambda shot: close_to(self.pixel(shot, 14, first), (234, 235, 238), 20) and
            close_to(self.pixel(shot, 14, last), (63, 67, 74), 20), "a sheet")

    def open_book_in_row(self, row):
        self.click(self.points[0] / 2, BAR + ROW * row + ROW / 2)
        self.wait_for_sheet(4)
        self.click(*self.sheet_button(4, 1))  # "Start with saved position"

    def wait_for_page(self, colour, what, column=None):
        """Waits for the page of `colour` fitted to the page area: the point at `column` (the
        screen's middle unless given) halfway down in the colour, and the page reaching both ends
        of the area's width or of its height there. A page narrower than the screen rests at its
        left edge."""
        w, h = self.points
        x = w / 2 if column is None else column

        def fitted(shot):
            def on_page(x, y):
                return close_to(self.pixel(shot, x, y), colour, 12)
            across = on_page(2, h / 2) and on_page(w - 3, h / 2)
            down = on_page(2, h / 2) and on_page(x, 2) and on_page(x, h - 3)
            return on_page(x, h / 2) and (across or down)

        self.reader.wait_until_screen(fitted, what)


def page(book):
    return PAGE_COLOURS[book % len(PAGE_COLOURS)]


class AnyWindowTest(unittest.TestCase):
    def reader(self, screen, scale):
        reader = Reader(screen=screen, scale=scale)
        self.addCleanup(reader.close)
        # Book n's first page has colour n, its second colour n + 1.
        for n in range(BOOKS):
            colours = [page(n), page(n + 1)]
            make_book(os.path.join(reader.comics, "Book %02d.zip" % n), pages=2, colours=colours)
        return reader.launch()

    def check_corners(self, screen, book, column=None):
        """The corner squares at the screen's corners: bottom right turns on, bottom left back,
        top left leaves the book."""
        w, h = screen.points
        screen.click(w - CORNER, h - CORNER)
        screen.wait_for_page(page(book + 1), "the next page", column)
        screen.click(CORNER, h - CORNER)
        screen.wait_for_page(page(book), "the page before", column)
        screen.click(CORNER, CORNER)
        # The folder list again: its bar across the top is light, the page is gone.
        screen.reader.wait_until_screen(
            lambda shot: not close_to(screen.pixel(shot, w / 2, h / 2), page(book), 12),
            "the folder list")

    def test_a_phone_screen_is_filled_and_shows_more_rows(self):
        reader = self.reader("360x720", None)
        screen = Screen(reader)
        self.assertEqual(screen.pixels, (360, 720))
        self.assertEqual(screen.points, (320, 640))
        screen.wait_for_sheet(3)
        self.save("phone-list.png", reader)
        screen.click(*screen.sheet_button(3, 3))  # "Cancel"
        # Row 12 lies below what 480 points show.
        screen.open_book_in_row(12)
        screen.wait_for_page(page(12), "book 12's first page fitted")
        self.save("phone-page.png", reader)
        self.check_corners(screen, 12)

    def test_a_turned_phone_screen_shows_the_phone_turned(self):
        """A phone whose compositor turned its screen to landscape: the screen is filled at the
        phone's scale, the phone's screen turned, 480 x 320 points at least."""
        for pixels, scale in (("720x360", 1.125), ("1080x540", 1.6875)):
            with self.subTest(screen=pixels):
                reader = self.reader(pixels, None)
                screen = Screen(reader, turned=True)
                self.assertEqual(screen.pixels, tuple(map(int, pixels.split("x"))))
                self.assertEqual(screen.scale, scale)
                self.assertEqual(screen.points, (640, 320))
                screen.wait_for_sheet(3)
                self.save("turned-phone-%s-list.png" % pixels, reader)
                screen.click(*screen.sheet_button(3, 3))  # "Cancel"
                # The fifth row is the last that 320 points show whole.
                screen.open_book_in_row(4)
                # A 320 x 480 page fitted to the height is 213 points wide, at the left.
                screen.wait_for_page(page(4), "book 4's first page fitted", PAGE_MIDDLE)
                self.save("turned-phone-%s-page.png" % pixels, reader)
                self.check_corners(screen, 4, PAGE_MIDDLE)
                reader.close()

    def test_a_desktop_window_follows_its_size(self):
        for scale in (None, 1):
            with self.subTest(scale=scale):
                self.resized_window(scale)

    def resized_window(self, scale):
        reader = self.reader("1280x1024", scale)
        screen = Screen(reader, scale)
        self.assertEqual(screen.points, (320, 480))
        screen.wait_for_sheet(3)
        screen.click(*screen.sheet_button(3, 3))  # "Cancel"
        screen.open_book_in_row(1)
        screen.wait_for_page(page(1), "the page in the first window")

        reader.xdotool("windowsize", reader.window, "900", "700")
        wait_until(lambda: Screen(reader, scale).pixels == (900, 700), what="the new size")
        screen = Screen(reader, scale)
        self.assertEqual(screen.points, (617, 480) if scale is None else (900, 700))
        screen.wait_for_page(page(1), "the page fitted to the resized window")
        self.save("desktop-%s-900x700.png" % (scale or "auto"), reader)
        self.check_corners(screen, 1)
        if scale == 1:
            # 700 points show the rows that 480 do not.
            screen.open_book_in_row(12)
            screen.wait_for_page(page(12), "book 12's first page")
            screen.click(CORNER, CORNER)

        reader.xdotool("windowsize", reader.window, "640", "960")
        wait_until(lambda: Screen(reader, scale).pixels == (640, 960), what="the first size")
        screen = Screen(reader, scale)
        self.assertEqual(screen.points, (320, 480) if scale is None else (640, 960))
        screen.open_book_in_row(1)
        screen.wait_for_page(page(1), "the page fitted to the window again")
        self.check_corners(screen, 1)

    def save(self, name, reader):
        folder = os.environ.get("ZIZARIR_E2E_ARTIFACTS")
        if folder:
            os.makedirs(folder, exist_ok=True)
            reader.save_screenshot(os.path.join(folder, name))


if __name__ == "__main__":
    unittest.main()
