"""Reading panel by panel in the real program: turned on with P and with a two-finger tap (a
right-button click), each key and tap on the corner button moves to the next panel, which fills
the screen, in reading order, then to the next page's first panel; judged by the screen and by
Page.dat and Reader.ini after a clean quit."""

import os
import unittest
import zipfile

from harness import Reader, close_to
from library import crc_code, logical, panel_page, read_page_dat

WIDTH, HEIGHT = 640, 960
RED, GREEN, BLUE, YELLOW = (220, 40, 40), (40, 180, 60), (40, 80, 220), (230, 200, 40)
PURPLE, CYAN = (160, 60, 200), (40, 200, 200)
# Each page's panels, (x, y, w, h, colour), in the order a right-to-left book reads them.
PAGES = [
    [(330, 20, 290, 450, RED), (20, 20, 290, 450, GREEN), (330, 490, 290, 450, BLUE),
     (20, 490, 290, 450, YELLOW)],
    [(20, 20, 600, 440, PURPLE), (20, 490, 600, 450, CYAN)],
]
NEXT_BUTTON = (300, 470)
SCREEN = (320, 480)  # points; a page of 640 x 960 pixels is fitted at 320 x 480 points
MAX_ZOOM = 2.0


def panel_on_screen(x, y, w, h):
    """Where a panel shows once it fills the screen: as large as fits, at most at twice the
    fitted size, centred, but never past the page's edges; (left, top, right, bottom)."""
    x, y, w, h = x / 2, y / 2, w / 2, h / 2
    zoom = min(max(min(SCREEN[0] / w, SCREEN[1] / h), 1.0), MAX_ZOOM)
    offset = [min(max((c * zoom) - side / 2, 0), page * zoom - side)
              for c, side, page in ((x + w / 2, SCREEN[0], 320), (y + h / 2, SCREEN[1], 480))]
    return (x * zoom - offset[0], y * zoom - offset[1],
            (x + w) * zoom - offset[0], (y + h) * zoom - offset[1])


def fill_points(panel):
    """The panel's middle on screen and points 10 points in from each edge it shows."""
    left, top, right, bottom = panel_on_screen(*panel[:4])
    left, top = max(left, 0) + 10, max(top, 0) + 10
    right, bottom = min(right, SCREEN[0]) - 10, min(bottom, SCREEN[1]) - 10
    middle = (int(left + right) // 2, int(top + bottom) // 2)
    return [middle, (int(left), middle[1]), (int(right), middle[1]), (middle[0], int(top)),
            (middle[0], int(bottom))]
ARTIFACTS = os.environ.get("ZIZARIR_E2E_ARTIFACTS")


class PanelViewTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        with zipfile.ZipFile(os.path.join(self.reader.comics, "Panels.zip"), "w") as book:
            for i, panels in enumerate(PAGES):
                book.writestr("%02d.png" % (i + 1), panel_page(WIDTH, HEIGHT, panels))
        self.shots = 0

    def keep(self, name):
        if ARTIFACTS:
            os.makedirs(ARTIFACTS, exist_ok=True)
            self.shots += 1
            self.reader.save_screenshot(
                os.path.join(ARTIFACTS, "panel-view-%02d-%s.png" % (self.shots, name)))

    def wait_for_panel(self, page, panel):
        colour = PAGES[page][panel][4]
        points = fill_points(PAGES[page][panel])
        what = "page %d panel %d filling the screen" % (page + 1, panel + 1)
        self.reader.wait_until_screen(
            lambda shot: all(close_to(shot.pixel(x, y), colour, 12) for x, y in points), what)
        self.reader.wait_for_rest()
        self.keep("page%d-panel%d" % (page + 1, panel + 1))

    def wait_for_whole_page(self, page):
        """The page fitted: every panel shows at once, each around its own middle."""
        def whole(shot):
            return all(close_to(shot.pixel((x + w // 2) // 2, (y + h // 2) // 2), colour, 12)
                       for x, y, w, h, colour in PAGES[page])

        self.reader.wait_until_screen(whole, "page %d whole" % (page + 1))
        self.reader.wait_for_rest()
        self.keep("page%d-whole" % (page + 1))

    def test_a_book_read_panel_by_panel_with_keys_and_taps(self):
        reader = self.reader
        reader.launch()
        reader.open_first_book()
        self.wait_for_whole_page(0)  # panel view is off at first
        reader.key("p")
        self.wait_for_panel(0, 0)
        reader.key("Right")
        self.wait_for_panel(0, 1)
        reader.click(*NEXT_BUTTON)
        self.wait_for_panel(0, 2)
        reader.key("space")
        self.wait_for_panel(0, 3)
        reader.key("Right")  # past the last panel: the next page, at its first panel
        self.wait_for_panel(1, 0)
        reader.key("Left")  # back: the page before, at its last panel
        self.wait_for_panel(0, 3)
        reader.xdotool("mousemove", "--window", reader.window, "160", "240", "click", "3")
        self.wait_for_whole_page(0)  # a two-finger tap: panel view off, the page fitted
        reader.key("Right")
        self.wait_for_whole_page(1)
        reader.key("Left")
        self.wait_for_whole_page(0)
        reader.xdotool("mousemove", "--window", reader.window, "160", "240", "click", "3")
        self.wait_for_panel(0, 0)  # on again, at the page's first panel
        for panel in range(1, 4):
            reader.key("Right")
            self.wait_for_panel(0, panel)
        reader.key("Right")
        self.wait_for_panel(1, 0)
        reader.key("Right")
        self.wait_for_panel(1, 1)
        self.assertEqual(reader.terminate(), 0)

        # Page.dat stores pages as ever: the book and its page, never a panel.
        last, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, logical("Panels.zip"))
        self.assertEqual(entries, [(crc_code(logical("Panels.zip").encode()), 1)])
        self.assertIn(b"panelByPanel=on\n", reader.state_file("Reader.ini"))


if __name__ == "__main__":
    unittest.main()
