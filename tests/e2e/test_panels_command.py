"""`zizarir --panels BOOK`: each page's panels as JSON lines on standard output, without any
window, for a book anywhere on disk."""

import json
import os
import struct
import subprocess
import tempfile
import unittest
import zipfile
import zlib

from harness import BINARY, TIMEOUT, png_bytes

WHITE, BLACK = b"\xff\xff\xff", b"\x00\x00\x00"


def framed_page(width, height, frames):
    """A white PNG page with a 3-pixel black frame around each (x, y, w, h) of `frames`."""
    pixels = [bytearray(WHITE * width) for _ in range(height)]
    for x, y, w, h in frames:
        for row in range(y, y + h):
            for column in range(x, x + w):
                if min(row - y, y + h - 1 - row, column - x, x + w - 1 - column) < 3:
                    pixels[row][3 * column:3 * column + 3] = BLACK
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) +
            chunk(b"IEND", b""))


def run(*args):
    """The reader with no display at all: anything that reached for a window would fail."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    return subprocess.run([BINARY] + list(args), env=env, capture_output=True, timeout=TIMEOUT)


class PanelsCommandTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        self.book = os.path.join(self.tmp.name, "book.cbz")
        # Two panels side by side over one across the page; a member that is no page; a blank page.
        with zipfile.ZipFile(self.book, "w", zipfile.ZIP_STORED) as book:
            book.writestr("1.png", framed_page(400, 600, [(20, 20, 170, 270), (210, 20, 170, 270),
                                                          (20, 310, 360, 270)]))
            book.writestr("2.txt", b"notes\n")
            book.writestr("3.png", png_bytes(200, 300, (250, 250, 250)))

    def lines(self, *args):
        result = run("--panels", self.book, *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"")
        return [json.loads(line) for line in result.stdout.decode().splitlines()]

    def test_each_page_in_reading_order_in_its_pixels(self):
        first = [[210, 20, 170, 270], [20, 20, 170, 270], [20, 310, 360, 270]]
        self.assertEqual(self.lines(), [
            {"page": 0, "width": 400, "height": 600, "panels": first},
            {"page": 2, "width": 200, "height": 300, "panels": [[0, 0, 200, 300]]},
        ])
        self.assertEqual(self.lines("--left-to-right")[0]["panels"],
                         [first[1], first[0], first[2]])

    def test_a_file_that_is_no_book_gets_one_line_and_status_two(self):
        other = os.path.join(self.tmp.name, "notes.txt")
        with open(other, "wb") as f:
            f.write(b"no zip\n")
        result = run("--panels", other)
        self.assertEqual(result.returncode, 2)
        self.assertEqual(result.stderr.decode(), "zizarir: %s: not a book\n" % other)
        self.assertEqual(result.stdout, b"")


if __name__ == "__main__":
    unittest.main()
