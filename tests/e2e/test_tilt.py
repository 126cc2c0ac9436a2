"""Tilt page turning: a replayed accelerometer, or a Linux one, turns the page of an open book."""

import os
import threading
import time
import unittest

from harness import Reader, wait_until
from library import PAGE_COLOURS, crc_code, logical, make_book, read_page_dat

REPORTS_PER_SECOND = 30
# Pref.dat with every default but "Gravity page slide" on.
PREFS_WITH_TILT = bytes.fromhex(
    "01000000 01000000 55000000 01010000 3C000000 01010000 00000000 01010100")


class IioDevice:
    """An accelerometer as Linux shows it under /sys/bus/iio/devices, made of plain files. Its
    chip is mounted turned a quarter: the chip's x is the device's y and the chip's y is the
    device's x, which the mount matrix tells."""

    SCALE = "0.00980665"  # m/s^2 a count: 1000 counts are 1 g

    def __init__(self, root):
        self.folder = os.path.join(root, "iio:device0")
        os.makedirs(self.folder)
        self._write("name", "fake-accel")
        self._write("in_accel_scale", self.SCALE)
        self._write("in_accel_mount_matrix", "0, 1, 0; 1, 0, 0; 0, 0, 1")
        self.set_gravity(0.0, -1.0, 0.0)

    def set_gravity(self, x, y, z):
        """Gravity in g along the device's axes, as the chip will next read it."""
        for axis, value in (("x", y), ("y", x), ("z", z)):
            self._write("in_accel_%s_raw" % axis, str(round(value * 1000)))

    def _write(self, name, text):
        path = os.path.join(self.folder, name)
        with open(path + ".new", "w") as f:
            f.write(text + "\n")
        os.replace(path + ".new", path)


class Tilter(threading.Thread):
    """Holds the device upright long enough for the reader to learn its rest, then tilts it to the
    right and holds the tilt until the page turns; upright again, and so on, until stopped (still
    tilted, so that no return turns the page back)."""

    UPRIGHT_SECONDS = 3.0
    TILTED_SECONDS = 5.0

    def __init__(self, device):
        super().__init__(daemon=True)
        self.device = device
        self.stopped = threading.Event()

    def run(self):
        while True:
            self.device.set_gravity(0.0, -1.0, 0.0)
            if self.stopped.wait(self.UPRIGHT_SECONDS):
                return
            self.device.set_gravity(0.3, -0.95, 0.0)
            if self.stopped.wait(self.TILTED_SECONDS):
                return

    def stop(self):
        self.stopped.set()
        self.join()


class TiltTest(unittest.TestCase):
    def reader_with_tilt_on(self, pages=3):
        reader = Reader()
        self.addCleanup(reader.close)
        make_book(os.path.join(reader.comics, "Alpha.zip"), pages=pages)
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Pref.dat"), "wb") as f:
            f.write(PREFS_WITH_TILT)
        return reader

    def open_book(self, reader):
        reader.launch()
        reader.open_first_book()
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[0], tolerance=12, what="the first page")

    def test_a_held_tilt_turns_to_the_next_page(self):
        reader = self.reader_with_tilt_on()
        # Upright and still long enough to open the book and settle, then tilted and held.
        replay = os.path.join(reader.tmp, "tilt.txt")
        with open(replay, "w") as f:
            f.write("0 -1 0\n" * (12 * REPORTS_PER_SECOND))
            f.write("0.2 -1 0\n" * (10 * REPORTS_PER_SECOND))
        reader.args = ["--accel", replay]

        self.open_book(reader)
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[1], tolerance=12, timeout=30,
                              what="the tilt to turn the page")
        self.assertEqual(reader.output(), "")
        self.assertEqual(reader.terminate(), 0)

    def test_a_linux_accelerometer_turns_the_page_until_it_vanishes(self):
        reader = self.reader_with_tilt_on()
        devices = os.path.join(reader.tmp, "iio")
        device = IioDevice(devices)
        reader.env = {"ZIZARIR_IIO_DEVICES": devices}

        self.open_book(reader)
        tilter = Tilter(device)
        tilter.start()
        try:
            reader.wait_for_pixel(160, 240, PAGE_COLOURS[1], tolerance=12, timeout=30,
                                  what="the tilt to turn the page")
        finally:
            tilter.stop()
        self.assertEqual(reader.output(), "")

        # The device goes at once, as when it is unplugged: a read never finds half of its files.
        os.rename(device.folder, os.path.join(reader.tmp, "unplugged"))
        expected = "failed: %s/in_accel_x_raw: No such file or directory\n" % device.folder
        wait_until(lambda: reader.output() == expected, what="the failure line")
        reader.key("Right")
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[2], tolerance=12, what="a turn by key")
        self.assertEqual(reader.terminate(), 0)

    def test_each_keyboard_tilt_turns_one_page_whatever_the_hold(self):
        reader = self.reader_with_tilt_on(pages=8)
        self.open_book(reader)
        page = 0
        for hold in (0.05, 2.0):
            reader.xdotool("keydown", "--window", reader.window, "ctrl+Right")
            time.sleep(hold)
            reader.xdotool("keyup", "--window", reader.window, "ctrl+Right")
            page += 1
            self.wait_for_settled_page(reader, page)
        # Ctrl let go before the arrow ends the press all the same.
        reader.xdotool("keydown", "--window", reader.window, "ctrl+Right")
        reader.xdotool("keyup", "--window", reader.window, "ctrl")
        time.sleep(0.5)
        reader.xdotool("keyup", "--window", reader.window, "Right")
        page += 1
        self.wait_for_settled_page(reader, page)
        for _ in range(3):  # three quick presses, three pages
            reader.key("ctrl+Right")
        page += 3
        self.wait_for_settled_page(reader, page)
        reader.key("ctrl+Left")
        page -= 1
        self.wait_for_settled_page(reader, page)
        self.assertEqual(reader.terminate(), 0)
        _, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertIn((crc_code(logical("Alpha.zip").encode()), page), entries)

    def wait_for_settled_page(self, reader, number):
        """The page the tilts lead to, at rest: a turn too many would show the next colour
        before the next press, or leave another page in Page.dat at the end."""
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[number], tolerance=12, timeout=5,
                              what="the tilt to show page %d" % number)
        reader.wait_for_rest()


if __name__ == "__main__":
    unittest.main()
