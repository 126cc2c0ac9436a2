"""The device's orientation from iio-sensor-proxy: a stand-in for the service on a private bus
publishes it, and the open page turns with it."""

import os
import subprocess
import unittest
import zipfile

from harness import TIMEOUT, Reader, close_to, png_bytes, wait_until

BUS_CONFIG = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support",
                          "private-bus.conf")
STANDIN = os.environ.get("ZIZARIR_SENSOR_PROXY_STANDIN", "")
TOP, BOTTOM = (220, 40, 40), (40, 80, 220)


class Child:
    """A program whose output is read line by line."""

    def __init__(self, args, env=None):
        self.process = subprocess.Popen(args, env=env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, text=True)

    def line(self):
        return self.process.stdout.readline().strip()

    def write(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()

    def close(self):
        self.process.terminate()
        self.process.wait(timeout=TIMEOUT)


class OrientationTest(unittest.TestCase):
    def start_service(self, folder):
        bus = Child(["dbus-daemon", "--config-file=" + BUS_CONFIG, "--address=unix:dir=" + folder,
                     "--print-address", "--nofork", "--nopidfile"])
        self.addCleanup(bus.close)
        address = bus.line()
        self.assertTrue(address, "dbus-daemon did not start")
        proxy = Child([STANDIN, "normal"], env=dict(os.environ, DBUS_SYSTEM_BUS_ADDRESS=address))
        self.addCleanup(proxy.close)
        self.assertEqual(proxy.line(), "ready")
        return address, proxy

    def test_the_page_turns_with_the_published_orientation(self):
        reader = Reader()
        self.addCleanup(reader.close)
        with zipfile.ZipFile(os.path.join(reader.comics, "Alpha.zip"), "w") as book:
            book.writestr("01.png", png_bytes(320, 480, TOP, BOTTOM))
        address, proxy = self.start_service(reader.tmp)
        reader.env = {"DBUS_SYSTEM_BUS_ADDRESS": address}

        reader.launch()
        self.assertEqual(proxy.line(), "claimed")
        reader.open_first_book()
        reader.wait_for_pixel(160, 400, BOTTOM, tolerance=12, what="the page upright")

        proxy.write("right-up")
        self.assertEqual(proxy.line(), "right-up")
        reader.wait_until_screen(lambda shot: not close_to(shot.pixel(160, 400), BOTTOM, 12),
                                 what="the page to turn with the device")
        reader.save_screenshot(os.path.join(reader.tmp, "turned.png"))
        proxy.write("normal")
        self.assertEqual(proxy.line(), "normal")
        reader.wait_for_pixel(160, 400, BOTTOM, tolerance=12, what="the page upright again")

        self.assertEqual(reader.terminate(), 0)
        self.assertEqual(proxy.line(), "released")
        # The service has no accelerometer to offer here: the set-up says so, as without it.
        self.assertEqual(reader.output(), "failed: CFArrayGetCount(srvs)==1\n")


if __name__ == "__main__":
    unittest.main()
