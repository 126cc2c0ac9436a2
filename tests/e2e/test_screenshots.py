"""The reader on the sample library, as the README shows it: a folder list with books in each
reading state, and a page. With ZIZARIR_UPDATE_SCREENSHOTS=1 the pictures replace docs/*.png."""

import os
import struct
import subprocess
import unittest

from harness import Reader, close_to, sheet_button
from library import crc_code, logical

SAMPLE_TOOL = os.environ.get("ZIZARIR_SAMPLE_TOOL", "")
DOCS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "docs")


def page_dat(entries):
    """Page.dat without a last book, holding (path under the comics folder, page) entries."""
    data = struct.pack("<i", 0)
    for path, page in entries:
        data += struct.pack("<ii", crc_code(logical(path).encode()), page)
    return data


class ScreenshotTest(unittest.TestCase):
    def test_folder_list_and_page(self):
        reader = Reader()
        self.addCleanup(reader.close)
        subprocess.run([SAMPLE_TOOL, reader.comics], check=True, stdout=subprocess.DEVNULL)
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Page.dat"), "wb") as f:
            f.write(page_dat([("Series/Volume 01.zip", -1), ("Series/Volume 02.zip", 4)]))

        reader.launch()
        reader.wait_for_sheet(3)
        reader.click(*sheet_button(3, 3))
        series = 48 + 44 * 4 + 22  # Broken, Limits, Long, Samples, Series
        reader.click(160, series)
        reader.wait_until_screen(lambda shot: not close_to(shot.pixel(26, 70), (255, 255, 255), 30),
                                 "the Series folder, with its Extras folder first")
        reader.wait_for_rest()
        folder_list = self.keep(reader, "folder-list.png")

        reader.click(160, 48 + 44 * 2 + 22)  # Volume 02
        reader.wait_for_sheet(4)
        reader.click(*sheet_button(4, 1))  # "Start with saved position"
        reader.wait_until_screen(lambda shot: not close_to(shot.pixel(160, 24), (255, 255, 255), 30)
                                 and not close_to(shot.pixel(160, 440), (255, 255, 255), 5),
                                 "a page instead of the list")
        reader.wait_for_rest()
        page = self.keep(reader, "page.png")
        self.assertTrue(os.path.getsize(folder_list) > 0 and os.path.getsize(page) > 0)
        self.assertEqual(reader.terminate(), 0)

    def keep(self, reader, name):
        folder = DOCS if os.environ.get("ZIZARIR_UPDATE_SCREENSHOTS") == "1" else reader.tmp
        path = os.path.join(folder, name)
        reader.save_screenshot(path)
        return path


if __name__ == "__main__":
    unittest.main()
