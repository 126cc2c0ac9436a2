#!/usr/bin/env python3
"""Page turns of the real reader, measured as a person meets them: under a private Xvfb, with
key presses sent through the XTEST extension, the screen read back from the X server and the
CPU and memory of the reader and of the X server read from /proc.

usage: bench/turns_under_xvfb.py [--build DIR ...] [--scale N ...] [--runs N] [--book FILE]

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
  5. turns 4 pages forward, reading the band without pause from each key press until the
     screen rests: the frames of a slide, each change of the band one frame; then 4 back;
  6. reads the reader's memory: resident at rest on the first page, its peak (VmHWM) after
     all the turns, and resident at rest at the end;
then quits and checks the position stored in Page.dat, and starts the reader again with
"Slide pages" off in Reader.ini, resumes the book and:
  7. turns one page back: the time to the first changed frame of the first turn back after
     reopening (the page before is prepared as the page ahead is);
  8. turns 10 pages forward, one a second: the reader's and the X server's CPU per turn with
     cuts for turns.
The CPU per frame of a slide, the reader's and the X server's, is what a slid turn costs
above a cut, over the frames of a slide. Figures are medians over the runs. Given several
builds (--build A --build B) and scales (--scale 1 --scale 2), every run goes through each
scale and each build in turn, so that the machine's load falls alike on all. Needs builds with
the reader and the benchmarks (scripts/build -DZZ_BENCH=ON), Xvfb, xdotool.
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
        self.xtst.XTestFakeButtonEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int,
                                                   ctypes.c_ulong]
        self.xtst.XTestFakeMotionEvent.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                                   ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(name.encode())
        if not self.dpy:
            raise RuntimeError("cannot open display " + name)

    def keys(self, keysym, count=1):
        code = self.x11.XKeysymToKeycode(self.dpy, keysym)
        for _ in range(count):
            self.xtst.XTestFakeKeyEvent(self.dpy, code, 1, 0)
            self.xtst.XTestFakeKeyEvent(self.dpy, code, 0, 0)
        self.x11.XFlush(self.dpy)

    def button(self, number, down):
        self.xtst.XTestFakeButtonEvent(self.dpy, number, 1 if down else 0, 0)
        self.x11.XFlush(self.dpy)

    def move_to(self, x, y):
        """Moves the pointer to screen pixel (x, y); the window lies at the screen's origin."""
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, x, y, 0)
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

    def slide_frames(self, keysym):
        """The frames a turn by `keysym` showed."""
        return self.frames_after(lambda: self.x.keys(keysym))

    def frames_after(self, act):
        """Reads the band without pause from `act` until it rests: how many times it changed,
        that is the frames the screen showed."""
        last = self.band()
        frames, changed = 0, time.monotonic()
        act()
        while time.monotonic() - changed < 0.25:
            band = self.band()
            if band != last:
                last, changed = band, time.monotonic()
                frames += 1
        return frames

    def paced_turns(self, count=10):
        """Turns `count` pages forward one a second: the reader's and the X server's CPU per
        turn, and each key's time to the first changed frame."""
        pid, xpid = self.reader.process.pid, self.reader.xvfb.pid
        latencies, cpu0, xcpu0 = [], cpu_seconds(pid), cpu_seconds(xpid)
        for _ in range(count):
            turn = time.monotonic()
            latencies.append(self.turn_latency(XK_RIGHT))
            time.sleep(max(0.0, turn + 1.0 - time.monotonic()))
        return ((cpu_seconds(pid) - cpu0) / count, (cpu_seconds(xpid) - xcpu0) / count,
                latencies)

    def launch(self):
        self.reader.launch()
        self.window = int(self.reader.window)
        self.x = Display(self.reader.display)
        self.wait_for_sheet(3)

    def settle_in_viewer(self):
        self.reader.xdotool("mousemove", "--window", str(self.window),
                            *map(str, self.point(160, 240)))
        time.sleep(1.0)  # the sheet and the slide to the viewer
        self.wait_for_rest(still=0.5)

    def open_book(self):
        reader = self.reader
        self.launch()
        self.click(*sheet_button(3, 3))  # no book to resume: to the list
        reader.wait_for_pixel(*self.point(160, 440), (255, 255, 255), tolerance=8,
                              what="the list")
        self.click(160, 70)  # the first row: Bench.zip
        self.wait_for_sheet(4)
        self.click(*sheet_button(4, 2))  # "Start new book"
        self.settle_in_viewer()

    def reopen_with_cuts(self):
        """Starts the reader again with "Slide pages" off and resumes the book."""
        with open(os.path.join(self.reader.state, "Reader.ini"), "w") as f:
            f.write("[Reading]\nslidePages=off\n")
        self.launch()
        self.click(*sheet_button(3, 1))  # "Start with saved position last"
        self.settle_in_viewer()

    def run(self):
        result = {}
        self.open_book()
        pid = self.reader.process.pid
        result["rss_open"] = memory_kib(pid, "VmRSS")

        result["cpu_turn"], result["xcpu_turn"], result["ready"] = self.paced_turns()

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
        self.wait_for_rest(still=0.5)
        result["frames"] = [self.slide_frames(XK_RIGHT) for _ in range(4)]
        for _ in range(4):  # back to page 109
            self.turn_latency(XK_LEFT)
            self.wait_for_rest()
        time.sleep(1.0)
        result["rss_rest"] = memory_kib(pid, "VmRSS")
        result["hwm"] = memory_kib(pid, "VmHWM")

        assert self.reader.terminate() == 0
        result["stored"] = self.stored_page()

        self.reopen_with_cuts()
        result["back_reopened"] = [self.turn_latency(XK_LEFT)]
        self.wait_for_rest(still=0.5)
        result["cut_cpu_turn"], result["cut_xcpu_turn"], _ = self.paced_turns()
        assert self.reader.terminate() == 0
        return result

    def stored_page(self):
        _, entries = read_page_dat(self.reader.state_file("Page.dat"))
        key = crc_code(b"/var/mobile/Media/Comic/Bench.zip")
        return dict(entries).get(key)

    def close(self):
        self.reader.close()


def median_ms(values):
    return "%.1f ms" % (statistics.median(values) * 1000)


class Comparison:
    """Builds and scales from the command line, measured in turn on one book, run after run, so
    that the machine's load falls alike on all; then a Markdown table of the runs' medians."""

    def __init__(self, parser):
        parser.add_argument("--build", action="append",
                            help="a build folder; repeat to compare builds (default: build)")
        parser.add_argument("--scale", type=int, action="append",
                            help="a window scale; repeat for several (default: 1)")
        parser.add_argument("--book",
                            help="the book's file; made with make-bench-book when missing")
        self.args = parser.parse_args()
        builds = [os.path.abspath(build)
                  for build in self.args.build or [os.path.join(HERE, "..", "build")]]
        self.columns = [(build, scale) for scale in self.args.scale or [1] for build in builds]
        self.book = os.path.abspath(self.args.book or os.path.join(
            tempfile.gettempdir(), "zizarir-bench-book.zip"))
        if not os.path.exists(self.book):
            print("making %s ..." % self.book, file=sys.stderr)
            tool = os.path.join(builds[0], "bench", "make-bench-book")
            if os.spawnv(os.P_WAIT, tool, ["make-bench-book", self.book, str(PAGES)]) != 0:
                sys.exit("make-bench-book failed")
        self.runs = {column: [] for column in self.columns}
        self.loads = []

    def measure(self, times, measure, describe):
        """`measure(bench)` `times` over for every column, each result `describe`d on stderr."""
        self.loads.append(open("/proc/loadavg").read().split()[0])
        for i in range(times):
            for column in self.columns:
                bench = Bench(column[0], self.book, column[1])
                try:
                    self.runs[column].append(measure(bench))
                finally:
                    bench.close()
                print("run %d, %s at scale %d: %s, load %s" % (
                    i + 1, column[0], column[1], describe(self.runs[column][-1]),
                    open("/proc/loadavg").read().split()[0]), file=sys.stderr)
        self.loads.append(open("/proc/loadavg").read().split()[0])

    def figure(self, column, name):
        """The median of `name` over the runs; of every value of all runs for "all:name"."""
        if name.startswith("all:"):
            return statistics.median([v for run in self.runs[column] for v in run[name[4:]]])
        return statistics.median([run[name] for run in self.runs[column]])

    def header(self, what):
        print("%s, medians; load average %s at the start, %s at the end" % (
            what, self.loads[0], self.loads[-1]))
        print("| measure | %s |" % " | ".join(
            "%s, scale %d" % (os.path.basename(build.rstrip("/")), scale)
            for build, scale in self.columns))
        print("|---|%s" % ("---|" * len(self.columns)))

    def row(self, label, render):
        print("| %s | %s |" % (label, " | ".join(render(column) for column in self.columns)))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=5)
    comparison = Comparison(parser)
    comparison.measure(comparison.args.runs, Bench.run,
                       lambda result: "stored page %s, burst %.3f s" % (result["stored"],
                                                                         result["burst"]))
    figure, row = comparison.figure, comparison.row

    def ms(name):
        return lambda column: "%.1f ms" % (figure(column, name) * 1000)

    def cpu_pair(reader, x):
        return lambda column: "%.1f + %.1f ms" % (figure(column, reader) * 1000,
                                                  figure(column, x) * 1000)

    def per_frame(slid, cut):
        return lambda column: "%.2f ms" % ((figure(column, slid) - figure(column, cut)) * 1000 /
                                           figure(column, "all:frames"))

    def mib(name):
        return lambda column: "%.1f MiB" % (figure(column, name) / 1024)

    comparison.header("%d runs" % comparison.args.runs)
    row("key to first changed frame, page ahead ready", ms("all:ready"))
    row("key to first changed frame, turning back to the page held", ms("all:held"))
    row("key to first changed frame, page neither ready nor held", ms("all:not_ready"))
    row("key to first changed frame, first turn back after reopening",
        ms("all:back_reopened"))
    row("100 queued turns to rest (last change on screen)",
        lambda column: "%.3f s" % figure(column, "burst"))
    row("reader CPU for the 100 queued turns",
        lambda column: "%.3f s" % figure(column, "burst_cpu"))
    row("CPU per turn at one a second, reader + X server", cpu_pair("cpu_turn", "xcpu_turn"))
    row("the same, \"Slide pages\" off", cpu_pair("cut_cpu_turn", "cut_xcpu_turn"))
    row("frames per slide", lambda column: "%.0f" % figure(column, "all:frames"))
    row("reader CPU per frame of a slide (a slid turn less a cut, over its frames)",
        per_frame("cpu_turn", "cut_cpu_turn"))
    row("X server CPU per frame of a slide (the same)", per_frame("xcpu_turn", "cut_xcpu_turn"))
    row("resident memory on the first page", mib("rss_open"))
    row("peak resident memory (VmHWM) after 125 turns", mib("hwm"))
    row("resident memory at rest after them", mib("rss_rest"))
    row("page stored after the turns (expected 109)",
        lambda column: str(sorted(set(run["stored"] for run in comparison.runs[column]))))


if __name__ == "__main__":
    main()
