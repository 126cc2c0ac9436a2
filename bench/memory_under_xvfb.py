#!/usr/bin/env python3
"""The real reader's peak memory in each reading mode, window and orientation: under a private
Xvfb, on a book of 200 pages of 1600 x 2400 JPEG scans (made once by make-bench-book), opened
straight from the command line with the mode's switches written in Reader.ini.

Each run opens the book at its first page and then, with xdotool: turns 30 times a third of a
second apart, zooms in by six steps of Ctrl + mouse wheel, turns 10 times, zooms again with a
right-button drag, sends 100 key presses at once, rotates the device with Ctrl+R, turns 10
times, rotates back and turns 10 times back; then reads the reader's peak resident memory
(VmHWM from /proc/PID/status). A mode's turns step panels in panel view and pairs with two
pages. Figures are the largest and the median over the runs.

Windows: "small" is the reader's own window (320 x 480 points at the scale) on a 1280 x 1024
screen; "large" is --fullscreen on a 2560 x 1600 screen. Orientations: "upright" (--orientation
1) and "sideways" (--orientation 3).

usage: bench/memory_under_xvfb.py [--build DIR] [--runs N] [--book FILE] [--scale N ...]
                                  [--window small|large ...] [--orientation upright|sideways ...]
                                  [--mode NAME ...]
Modes: off, panels, two-pages, crop, split, all. Every run goes through each case in turn, so
that the machine's load falls alike on all. Needs a build with the reader and the benchmarks
(scripts/build -DZZ_BENCH=ON), Xvfb, xdotool.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import Reader  # noqa: E402
from turns_under_xvfb import memory_kib  # noqa: E402

PAGES = 200
MODES = {
    "off": [],
    "panels": ["panelByPanel"],
    "two-pages": ["twoPages"],
    "crop": ["cropMargins"],
    "split": ["splitWidePages"],
    "all": ["panelByPanel", "twoPages", "cropMargins", "splitWidePages"],
}
WINDOWS = {"small": ("1280x1024", []), "large": ("2560x1600", ["--fullscreen"])}
ORIENTATIONS = {"upright": "1", "sideways": "3"}


def run(book, scale, window, orientation, mode):
    screen, window_args = WINDOWS[window]
    reader = Reader(args=["--orientation", ORIENTATIONS[orientation]] + window_args + [book],
                    scale=scale, screen=screen)
    try:
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Reader.ini"), "w") as f:
            f.write("[Reading]\n" + "".join("%s=on\n" % key for key in MODES[mode]))
        reader.launch()
        time.sleep(2.0)  # the book opens on its first page

        def turns(count, key="Right"):
            for _ in range(count):
                reader.key(key)
                time.sleep(0.3)

        geometry = reader.xdotool("getwindowgeometry", "--shell", reader.window)
        size = dict(line.split("=") for line in geometry.split())
        middle = (int(size["WIDTH"]) // 2, int(size["HEIGHT"]) // 2)
        turns(30)
        reader.xdotool("mousemove", "--window", reader.window, *map(str, middle),
                       "keydown", "ctrl", *["click", "4"] * 6, "keyup", "ctrl")
        time.sleep(2.0)  # the zoom at rest, decoded again for it
        turns(10)
        reader.xdotool("mousemove", "--window", reader.window, *map(str, middle), "mousedown", "3")
        for step in range(1, 9):
            reader.xdotool("mousemove", "--window", reader.window, str(middle[0]),
                           str(middle[1] - step * 10 * scale))
        reader.xdotool("mouseup", "3")
        time.sleep(2.0)
        reader.key(*["Right"] * 100)
        time.sleep(3.0)
        reader.key("ctrl+r")
        time.sleep(2.0)
        turns(10)
        reader.key("ctrl+r")
        time.sleep(2.0)
        turns(10, "Left")
        time.sleep(1.0)
        if reader.process.poll() is not None:
            raise AssertionError("the reader exited with %s" % reader.process.returncode)
        return memory_kib(reader.process.pid, "VmHWM")
    finally:
        reader.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--book", help="the book's file; made with make-bench-book when missing")
    parser.add_argument("--scale", type=int, action="append", help="default: 1 and 2")
    parser.add_argument("--window", action="append", choices=WINDOWS, help="default: both")
    parser.add_argument("--orientation", action="append", choices=ORIENTATIONS,
                        help="default: both")
    parser.add_argument("--mode", action="append", choices=MODES, help="default: all six")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    harness.BINARY = os.path.join(build, "zizarir")
    book = os.path.abspath(args.book or
                           os.path.join(tempfile.gettempdir(), "zizarir-bench-book.zip"))
    if not os.path.exists(book):
        tool = os.path.join(build, "bench", "make-bench-book")
        if os.spawnv(os.P_WAIT, tool, ["make-bench-book", book, str(PAGES)]) != 0:
            sys.exit("make-bench-book failed")
    cases = [(scale, window, orientation, mode)
             for scale in args.scale or [1, 2]
             for window in args.window or list(WINDOWS)
             for orientation in args.orientation or list(ORIENTATIONS)
             for mode in args.mode or list(MODES)]
    peaks = {case: [] for case in cases}
    for i in range(args.runs):
        for case in cases:
            peaks[case].append(run(book, *case))
            print("run %d, scale %d, %s window, %s, %s: %.1f MiB" % (
                (i + 1,) + case + (peaks[case][-1] / 1024,)), file=sys.stderr, flush=True)
    print("| scale | window | orientation | mode | peak VmHWM, largest of %d | median |" % args.runs)
    print("|---|---|---|---|---|---|")
    for case in cases:
        print("| %d | %s | %s | %s | %.1f MiB | %.1f MiB |" % (
            case + (max(peaks[case]) / 1024, statistics.median(peaks[case]) / 1024)))


if __name__ == "__main__":
    main()
