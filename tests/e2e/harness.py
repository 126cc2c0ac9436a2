"""Runs the real reader in a private X server and acts on it with real input events.

Each Reader gets its own Xvfb, a temporary comics folder and a temporary state folder. Tests act
through xdotool in window points (the window has scale 1 unless asked), read the screen through
ImageMagick's `import`, and read the state files once the reader has quit.
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import zlib

BINARY = os.environ.get("ZIZARIR_BINARY", "")
TIMEOUT = 20.0
DOUBLE_CLICK_INTERVAL = 0.45


def wait_until(predicate, timeout=TIMEOUT, what="condition"):
    """Polls `predicate` until it answers something true; fails after `timeout` seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError("timed out waiting for " + what)
        time.sleep(0.05)


# ---------------------------------------------------------------------------------------------
# Images

def png_bytes(width, height, rgb, lower_rgb=None):
    """A solid-colour PNG, so that a page is recognised on screen by its colour; with
    `lower_rgb`, its lower half has that colour, so that its way up shows too."""
    row = b"\x00" + bytes(rgb) * width
    lower_row = b"\x00" + bytes(lower_rgb or rgb) * width
    return png_of_rows(width, height, row * (height // 2) + lower_row * (height - height // 2))


def png_of_rows(width, height, raw):
    """An RGB PNG of `raw`: `height` rows of a zero filter byte then `width` RGB pixels."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


class Screenshot:
    """An RGB screenshot of the reader's window, in window points."""

    def __init__(self, width, height, pixels):
        self.width, self.height, self.pixels = width, height, pixels

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self.pixels[i:i + 3])


SHEET_BUTTON_LIGHT = (234, 235, 238)
SHEET_CANCEL_DARK = (63, 67, 74)


def sheet_button(count, number, top=240, height=240):
    """The centre, in window points, of button `number` (from 1) of a sheet with `count`
    buttons: they are stacked at the sheet's bottom, 42 points high (less when four need the
    room), 6 apart, inside a 10-point margin."""
    button = 42 if count <= 3 else 38
    bottom = top + height - 10
    below = count - number
    return 160, bottom - below * (button + 6) - button // 2


def close_to(rgb, expected, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(rgb, expected))


# ---------------------------------------------------------------------------------------------
# The reader under test

class Reader:
    def __init__(self, comics=None, state=None, args=(), scale=1, screen="640x960"):
        """`screen` is the X server's screen size; `scale` None lets the reader choose its own."""
        self.tmp = tempfile.mkdtemp(prefix="zizarir-e2e-")
        self.comics = comics or os.path.join(self.tmp, "Comics")
        self.state = state or os.path.join(self.tmp, "state", "zizarir")
        os.makedirs(self.comics, exist_ok=True)
        self.args = list(args)
        self.scale = scale
        self.env = {}  # extra environment of the reader
        self.name_comics = True  # False: no --comics, the reader finds its folder itself
        self.screen = screen
        self.xvfb = None
        self.process = None
        self.window = None
        self.display = None
        self._last_press = 0.0

    # -- lifecycle ------------------------------------------------------------------------------
    def start_display(self):
        read_fd, write_fd = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_fd), "-screen", "0", self.screen + "x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_fd,), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write_fd)
        number = b""
        with os.fdopen(read_fd, "rb") as pipe:
            while not number.endswith(b"\n"):
                byte = pipe.read(1)
                if not byte:
                    raise AssertionError("Xvfb did not start")
                number += byte
        self.display = ":" + number.decode().strip()

    def launch(self):
        if self.xvfb is None:
            self.start_display()
        env = dict(os.environ, DISPLAY=self.display, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8",
                   LANGUAGE="", LC_ALL="C.UTF-8", XDG_CACHE_HOME=os.path.join(self.tmp, "cache"))
        env.pop("QT_SCALE_FACTOR", None)
        env.update(self.env)
        self.stdout_path = os.path.join(self.tmp, "stdout.txt")
        self.stderr_path = os.path.join(self.tmp, "stderr.txt")
        if self.process:
            self.stdout.close()
            self.stderr.close()
        self.stdout = open(self.stdout_path, "ab")
        self.stderr = open(self.stderr_path, "ab")
        self.process = subprocess.Popen(
            [BINARY] + (["--comics", self.comics] if self.name_comics else []) +
            ["--state", self.state] +
            (["--scale", str(self.scale)] if self.scale else []) + self.args,
            env=env, stdout=self.stdout, stderr=self.stderr)
        self.window = wait_until(self._find_window, what="the reader's window")
        return self

    def _find_window(self):
        if self.process.poll() is not None:
            raise AssertionError("the reader exited with %s" % self.process.returncode)
        found = self.xdotool("search", "--onlyvisible", "--name", "^Zizarir$", check=False)
        ids = found.split()
        return ids[0] if ids else None

    def terminate(self, sig=signal.SIGTERM):
        """Ends the reader as the desktop would, and waits for it to finish saving."""
        self.process.send_signal(sig)
        return self.process.wait(timeout=TIMEOUT)

    def close(self):
        if self.process and self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.process:
            self.stdout.close()
            self.stderr.close()
        if self.xvfb:
            self.xvfb.terminate()
            self.xvfb.wait()
            self.xvfb = None
        shutil.rmtree(self.tmp, ignore_errors=True)

    def output(self):
        """What the reader printed on its standard output."""
        with open(self.stdout_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def errors(self):
        """What the reader printed on its standard error."""
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    # -- input ----------------------------------------------------------------------------------
    def xdotool(self, *args, check=True):
        env = dict(os.environ, DISPLAY=self.display)
        result = subprocess.run(["xdotool"] + list(args), env=env, capture_output=True, text=True)
        if check and result.returncode != 0:
            raise AssertionError("xdotool %s failed: %s" % (args, result.stderr))
        return result.stdout

    def click(self, x, y):
        self._pace()
        self.xdotool("mousemove", "--window", self.window, str(x), str(y), "click", "1")

    def _pace(self):
        """Keeps presses further apart than the double-click interval, as a person's separate
        clicks are: two quick presses would be one double click to the toolkit."""
        wait = self._last_press + DOUBLE_CLICK_INTERVAL - time.monotonic()
        if wait > 0:
            time.sleep(wait)
        self._last_press = time.monotonic()

    def drag(self, start, end, steps=8):
        self._pace()
        self.xdotool("mousemove", "--window", self.window, str(start[0]), str(start[1]),
                     "mousedown", "1")
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.xdotool("mousemove", "--window", self.window, str(x), str(y))
        self.xdotool("mouseup", "1")

    def key(self, *keys):
        self.xdotool("key", "--window", self.window, *keys)

    def ask_to_close(self):
        """Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW);
        X delivers it after every event sent before it."""
        x11 = ctypes.cdll.LoadLibrary(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XInternAtom.restype = ctypes.c_ulong
        x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long,
                                   ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]

        class ClientMessage(ctypes.Structure):
            _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong),
                        ("send_event", ctypes.c_int), ("display", ctypes.c_void_p),
                        ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                        ("format", ctypes.c_int), ("data", ctypes.c_long * 5),
                        ("pad", ctypes.c_long * 12)]  # an XEvent is 24 longs

        display = x11.XOpenDisplay(self.display.encode())
        assert display, "cannot open the display"
        message = ClientMessage()
        message.type = 33  # ClientMessage
        message.window = int(self.window)
        message.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        message.format = 32
        message.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        x11.XSendEvent(display, int(self.window), 0, 0, ctypes.byref(message))
        x11.XCloseDisplay(display)  # flushes, and waits for the server to take it

    # -- output ---------------------------------------------------------------------------------
    def screenshot(self):
        env = dict(os.environ, DISPLAY=self.display)
        geometry = self.xdotool("getwindowgeometry", "--shell", self.window)
        size = dict(line.split("=") for line in geometry.split())
        width, height = int(size["WIDTH"]), int(size["HEIGHT"])
        data = subprocess.run(["import", "-window", self.window, "-depth", "8", "RGB:-"],
                              env=env, capture_output=True, check=True).stdout
        assert len(data) == width * height * 3, "unexpected screenshot size"
        return Screenshot(width, height, data)

    def save_screenshot(self, path):
        env = dict(os.environ, DISPLAY=self.display)
        subprocess.run(["import", "-window", self.window, path], env=env, check=True)

    def wait_until_screen(self, predicate, what, timeout=TIMEOUT):
        """Waits until `predicate` holds for a screenshot; on a time-out keeps the last screen
        in the folder named by $ZIZARIR_E2E_ARTIFACTS, if set, for the failure's reader."""
        try:
            return wait_until(lambda: predicate(self.screenshot()), timeout, what)
        except AssertionError:
            folder = os.environ.get("ZIZARIR_E2E_ARTIFACTS")
            if folder:
                os.makedirs(folder, exist_ok=True)
                self.save_screenshot(os.path.join(folder, "timeout-%d.png" % time.time_ns()))
            raise

    def wait_for_pixel(self, x, y, rgb, tolerance=40, what=None, timeout=TIMEOUT):
        return self.wait_until_screen(lambda shot: close_to(shot.pixel(x, y), rgb, tolerance),
                                      what or "pixel (%d, %d) to be %s" % (x, y, rgb), timeout)

    def wait_for_rest(self):
        """Waits until two screenshots in a row are the same: nothing is moving."""
        last = [None]

        def still(shot):
            same = shot.pixels == last[0]
            last[0] = shot.pixels
            return same

        self.wait_until_screen(still, "the screen to rest")

    def wait_for_sheet(self, buttons):
        """Waits for a sheet of `buttons` buttons to rest in its place: its first button light,
        its last ("Cancel") dark, where they are once it has risen."""
        first, last = sheet_button(buttons, 1)[1], sheet_button(buttons, buttons)[1]
        self.wait_until_screen(
            lambda shot: close_to(shot.pixel(14, first), SHEET_BUTTON_LIGHT, 20) and
            close_to(shot.pixel(14, last), SHEET_CANCEL_DARK, 20), "a sheet")

    def open_first_book(self):
        """Once launched: cancels the start-up sheet, taps the list's first row and opens that
        book at its saved position."""
        self.wait_for_sheet(3)
        self.click(*sheet_button(3, 3))  # "Cancel"
        self.click(160, 70)  # the first row
        self.wait_for_sheet(4)
        self.click(*sheet_button(4, 1))  # "Start with saved position"

    def set_switches(self, **switches):
        """Writes Reader.ini before launch: each reading switch named, on or off."""
        os.makedirs(self.state, exist_ok=True)
        with open(os.path.join(self.state, "Reader.ini"), "w") as f:
            f.write("[Reading]\n" + "".join("%s=%s\n" % (name, "on" if on else "off")
                                             for name, on in switches.items()))

    def state_file(self, name):
        path = os.path.join(self.state, name)
        with open(path, "rb") as f:
            return f.read()
