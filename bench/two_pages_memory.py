#!/usr/bin/env python3
"""The real reader's peak memory with two pages side by side, beside one page at a time: under a
private Xvfb, the reader turned sideways (--orientation 3) at scale 2 on a book of 200 pages of
1600 x 2400 JPEG scans (made once by make-bench-book), with "Two pages in landscape" on and off
in turn. Each run opens the book at its first page, turns 30 times a third of a second apart,
zooms in by six steps of Ctrl + mouse wheel, turns 10 times more, sends 40 key presses at once,
turns 10 times back, and reads the reader's peak resident memory (VmHWM). Figures are medians
over the runs; with the switch on every turn moves by two pages.

usage: bench/two_pages_memory.py [--build DIR] [--runs N] [--book FILE]
Needs a build with the reader and the benchmarks (scripts/build -DZZ_BENCH=ON), Xvfb, xdotool.
"""

import argparse
import os
import shutil
import statistics
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
import harness  # noqa: E402
from harness import Reader, sheet_button  # noqa: E402

SCALE = 2
PAGES = 200


def peak_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmHWM:"):
                return int(line.split()[1])
    raise KeyError("VmHWM")


def run(book, two_pages):
    reader = Reader(args=["--orientation", "3"], scale=SCALE, screen="1280x1024")
    try:
        shutil.copy(book, os.path.join(reader.comics, "Bench.zip"))
        os.makedirs(reader.state)
        with open(os.path.join(reader.state, "Reader.ini"), "w") as f:
            f.write("[Reading]\ntwoPages=%s\n" % ("on" if two_pages else "off"))
        reader.launch()
        point = lambda x, y: (x * SCALE, y * SCALE)  # noqa: E731
        time.sleep(1.5)  # the start-up sheet rises
        reader.click(*point(*sheet_button(3, 3)))  # "Cancel"
        reader.click(*point(160, 70))  # the first row
        time.sleep(1.0)
        reader.click(*point(*sheet_button(4, 2)))  # "Start new book"
        time.sleep(1.5)
        for _ in range(30):
            reader.key("Right")
            time.sleep(0.3)
        reader.xdotool("mousemove", "--window", reader.window, *map(str, point(160, 240)),
                       "keydown", "ctrl", *["click", "4"] * 6, "keyup", "ctrl")
        time.sleep(2.0)  # the zoom at rest, decoded again for it
        for _ in range(10):
            reader.key("Right")
            time.sleep(0.3)
        reader.key(*["Right"] * 40)
        time.sleep(3.0)
        for _ in range(10):
            reader.key("Left")
            time.sleep(0.3)
        time.sleep(1.0)
        return peak_kib(reader.process.pid)
    finally:
        reader.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--book", help="the book's file; made with make-bench-book when missing")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    harness.BINARY = os.path.join(build, "zizarir")
    book = args.book or os.path.join(tempfile.gettempdir(), "zizarir-bench-book.zip")
    if not os.path.exists(book):
        tool = os.path.join(build, "bench", "make-bench-book")
        if os.spawnv(os.P_WAIT, tool, ["make-bench-book", book, str(PAGES)]) != 0:
            sys.exit("make-bench-book failed")
    peaks = {True: [], False: []}
    for _ in range(args.runs):
        for two_pages in (True, False):
            peaks[two_pages].append(run(book, two_pages))
    print("| mode | peak resident (VmHWM), median of %d |" % args.runs)
    print("|---|---|")
    for two_pages, label in ((False, "one page at a time"), (True, "Two pages in landscape")):
        print("| %s | %.1f MiB |" % (label, statistics.median(peaks[two_pages]) / 1024))


if __name__ == "__main__":
    main()
