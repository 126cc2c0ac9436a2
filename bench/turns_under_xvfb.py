#!/usr/bin/env python3
"""Page turns of the real reader, measured as a person meets them: under a private Xvfb, with
key presses sent through the XTEST extension, the screen read back from the X server and the
CPU and memory of the reader and of the X server read from /proc.

usage: bench/turns_under_xvfb.py [--build DIR] [--scale N] [--runs N] [--book FILE]

Each run starts the reader on a comics folder holding one book of 200 pages of 1600 x 2400
JPEG scans (made once by make-bench-book), opens it at its first page and then:
  1. turns 10 pages forward, one a second: the reader's and the X server's CPU per turn, and
     the time from each key press to the first frame whose pixels differ from the page before
     (the page ahead is ready: the reader has rested on each page);
  2. turns 6 pages against the reading direction (back, forward, back, ...), half a second
     apart: the same time for a turn back to the page the other scroller still holds;
  3. sends 100 forward key presses at once (a held key, quick taps): the time from the first
     press to the last change on screen, that is until the page that stays has slid in and
     everything rests, and the reader's CPU for them;
  4. turns one page back: the same time with the page neither read ahead nor held (the pages
     in between were passed over, not decoded);
  5. reads the reader's memory: resident at rest on the first page, its peak (VmHWM) after
     all the turns, and resident at rest at the end;
then quits and checks the position stored in Page.dat. Figures are medians over the runs.
Needs a build with the reader and the benchmarks (scripts/build -DZZ_BENCH=ON), Xvfb, xdotool.
"""

import argparse
import ctypes
import os
import statistics
import struct
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import Reader, close_to, sheet_button, wait_until  # noqa: E402
from library import crc_code, read_page_dat  # noqa: E402

XK_RIGHT, XK_LEFT = 0xFF53, 0xFF51
TICKS = os.sysconf("SC_CLK_TCK")
PAGES = 200


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.c_void_p),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


class Display:
    """A client connection of its own: XTEST key presses and reads of the screen, each a few
    hundred microseconds, so that the clock is not the harness's."""

    def __init__(self, name):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XGetImage.restype = ctypes.POINTER(XImage)
        self.x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int,
                                       ctypes.c_int, ctypes.c_uint, ctypes.c_uint,
                                       ctypes.c_ulong, ctypes.c_int]
        self.x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)

    def keys(self, keysym, count=1):
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        for _ in range(count):
            self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def read(self, window, x, y, width, height):
        image = self.x11.XGetImage(self.dpy, window, x, y, width, height, 0xFFFFFFFF, 2)
        data = ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        self.x11.XDestroyImage(image)
        return data


def cpu_seconds(pid):
    """User plus system CPU of a process, all its threads, dead ones included."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def memory_kib(pid, field):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    raise KeyError(field)


class Bench:
    def __init__(self, build, book, scale):
        self.scale = scale
        harness.BINARY = os.path.join(build, "zizarir")
        self.reader = Reader(scale=scale)
        os.symlink(book, os.path.join(self.reader.comics, "Bench.zip"))

    def point(self, x, y):
        return x * self.scale, y * self.scale

    def click(self, x, y):
        self.reader.click(*self.point(x, y))

    def band(self):
        """A band of rows across the middle of the page: every slide moves them."""
        s = self.scale
        return self.x.read(self.window, 0, 230 * s, 320 * s, 20 * s)

    def wait_for_sheet(self, buttons):
        first, last = sheet_button(buttons, 1)[1], sheet_button(buttons, buttons)[1]
        self.reader.wait_until_screen(
            lambda shot: close_to(shot.pixel(*self.point(14, first)), harness.SHEET_BUTTON_LIGHT,
                                  20) and
            close_to(shot.pixel(*self.point(14, last)), harness.SHEET_CANCEL_DARK, 20),
            "a sheet")

    def wait_for_rest(self, still=0.25, timeout=20):
        """Waits until the band has not changed for `still` seconds; the time of its last
        change."""
        last, changed = self.band(), time.monotonic()
        deadline = changed + timeout
        while time.monotonic() - changed < still:
            if time.monotonic() > deadline:
                raise AssertionError("the screen did not come to rest")
            band = self.band()
            if band != last:
                last, changed = band, time.monotonic()
        return changed

    def turn_latency(self, keysym):
        """From the key press to the first frame that differs from the page before."""
        before = self.band()
        start = time.monotonic()
        self.x.keys(keysym)
        while self.band() == before:
            if time.monotonic() - start > 5:
                raise AssertionError("the page did not turn")
        return time.monotonic() - start

    def open_book(self):
        reader = self.reader
        reader.launch()
        self.window = int(reader.window)
        self.x = Display(reader.display)
        self.wait_for_sheet(3)
        self.click(*sheet_button(3, 3))  # no book to resume: to the list
        reader.wait_for_pixel(*self.point(160, 440), (255, 255, 255), tolerance=8,
                              what="the list")
        self.click(160, 70)  # the first row: Bench.zip
        self.wait_for_sheet(4)
        self.click(*sheet_button(4, 2))  # "Start new book"
        reader.xdotool("mousemove", "--window", str(self.window), *map(str, self.point(160, 240)))
        time.sleep(1.0)  # the sheet and the slide to the viewer
        self.wait_for_rest(still=0.5)

    def run(self):
        result = {}
        self.open_book()
        pid, xpid = self.reader.process.pid, self.reader.xvfb.pid
        result["rss_open"] = memory_kib(pid, "VmRSS")

        paced, cpu0, xcpu0 = [], cpu_seconds(pid), cpu_seconds(xpid)
        for _ in range(10):
            turn = time.monotonic()
            paced.append(self.turn_latency(XK_RIGHT))
            time.sleep(max(0.0, turn + 1.0 - time.monotonic()))
        result["cpu_turn"] = (cpu_seconds(pid) - cpu0) / 10
        result["xcpu_turn"] = (cpu_seconds(xpid) - xcpu0) / 10
        result["ready"] = paced

        against = []
        for i in range(6):
            self.wait_for_rest()
            against.append(self.turn_latency(XK_LEFT if i % 2 == 0 else XK_RIGHT))
        result["held"] = against

        self.wait_for_rest(still=0.5)
        cpu0, before = cpu_seconds(pid), self.band()
        start = time.monotonic()
        self.x.keys(XK_RIGHT, 100)
        wait_until(lambda: self.band() != before, what="the first turn on screen")
        last = self.wait_for_rest(still=0.6)
        result["burst"] = last - start
        result["burst_cpu"] = cpu_seconds(pid) - cpu0

        self.wait_for_rest(still=0.5)
        result["not_ready"] = [self.turn_latency(XK_LEFT)]
        time.sleep(1.0)
        result["rss_rest"] = memory_kib(pid, "VmRSS")
        result["hwm"] = memory_kib(pid, "VmHWM")

        assert self.reader.terminate() == 0
        _, entries = read_page_dat(self.reader.state_file("Page.dat"))
        key = crc_code(b"/var/mobile/Media/Comic/Bench.zip")
        result["stored"] = dict(entries).get(key)
        return result

    def close(self):
        self.reader.close()


def median_ms(values):
    return "%.1f ms" % (statistics.median(values) * 1000)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--book", help="the book's file; made with make-bench-book when missing")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    book = args.book or os.path.join(tempfile.gettempdir(), "zizarir-bench-book.zip")
    if not os.path.exists(book):
        print("making %s ..." % book, file=sys.stderr)
        if os.spawnv(os.P_WAIT, os.path.join(build, "bench", "make-bench-book"),
                     ["make-bench-book", book, str(PAGES)]) != 0:
            sys.exit("make-bench-book failed")
    book = os.path.abspath(book)

    runs = []
    for i in range(args.runs):
        bench = Bench(build, book, args.scale)
        try:
            runs.append(bench.run())
        finally:
            bench.close()
        print("run %d: stored page %s, burst %.3f s" % (i + 1, runs[-1]["stored"],
                                                        runs[-1]["burst"]), file=sys.stderr)

    def all_of(name):
        return [value for run in runs for value in run[name]]

    def each(name):
        return [run[name] for run in runs]

    print("window scale %d, %d runs, medians" % (args.scale, len(runs)))
    print("| measure | figure |")
    print("|---|---|")
    print("| key to first changed frame, page ahead ready | %s |" % median_ms(all_of("ready")))
    print("| key to first changed frame, turning back to the page held | %s |"
          % median_ms(all_of("held")))
    print("| key to first changed frame, page neither ready nor held | %s |"
          % median_ms(all_of("not_ready")))
    print("| 100 queued turns to rest (last change on screen) | %.3f s |"
          % statistics.median(each("burst")))
    print("| reader CPU for the 100 queued turns | %.3f s |"
          % statistics.median(each("burst_cpu")))
    print("| CPU per turn at one a second, reader + X server | %s + %s |"
          % (median_ms(each("cpu_turn")), median_ms(each("xcpu_turn"))))
    print("| resident memory on the first page | %.1f MiB |"
          % (statistics.median(each("rss_open")) / 1024))
    print("| peak resident memory (VmHWM) after 117 turns | %.1f MiB |"
          % (statistics.median(each("hwm")) / 1024))
    print("| resident memory at rest after them | %.1f MiB |"
          % (statistics.median(each("rss_rest")) / 1024))
    print("| page stored after the turns (expected 109) | %s |"
          % sorted(set(each("stored"))))


if __name__ == "__main__":
    main()
