#!/usr/bin/env python3
"""Panel steps of the real reader, measured as bench/turns_under_xvfb.py measures page turns:
under a private Xvfb, key presses sent through XTEST, the screen read back from the X server.

usage: bench/panel_steps_under_xvfb.py [--build DIR] [--scale N] [--runs N]

Each run starts the reader on a book of 8 pages of 1600 x 2400 PNG pages, each a grid of four
panels, opens it at its first page, turns panel view on with P and then, one key a second:
  1. steps through the panels: the time from each key press to the first frame whose pixels
     differ from the panel before (3 panel steps a page);
  2. the turns past a page's last panel: the same time for the page turn that shows the next
     page's first panel;
then turns panel view off with P and turns 4 pages: the same time for a plain page turn, in the
same run. Then reads the reader's peak memory (VmHWM), quits and checks the page stored in
Page.dat. Figures are medians over the runs, the memory the largest.
Needs a build with the reader (scripts/build), Xvfb and xdotool.
"""

import argparse
import os
import statistics
import sys
import tempfile
import time
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "tests", "e2e"))
from library import crc_code, panel_page, read_page_dat  # noqa: E402
from turns_under_xvfb import XK_RIGHT, Bench, median_ms, memory_kib  # noqa: E402

XK_P = 0x70
PAGES = 8
COLOURS = [(220, 40, 40), (40, 180, 60), (40, 80, 220), (230, 200, 40)]
# A right-to-left grid: top right, top left, bottom right, bottom left.
GRID = [(820, 40, 740, 1140), (40, 40, 740, 1140), (820, 1220, 740, 1140), (40, 1220, 740, 1140)]


def make_book(path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as book:
        for page in range(PAGES):
            panels = [rect + (COLOURS[(page + i) % 4],) for i, rect in enumerate(GRID)]
            book.writestr("%02d.png" % (page + 1), panel_page(1600, 2400, panels, frame=8))


def run(bench):
    bench.open_book()
    steps, turns, plain = [], [], []

    def paced(keysym, into):
        start = time.monotonic()
        into.append(bench.turn_latency(keysym))
        bench.wait_for_rest()
        time.sleep(max(0.0, start + 1.0 - time.monotonic()))

    bench.x.keys(XK_P)
    bench.wait_for_rest(still=0.5)
    for page in range(3):
        for _ in range(3):
            paced(XK_RIGHT, steps)
        paced(XK_RIGHT, turns)
    bench.x.keys(XK_P)
    bench.wait_for_rest(still=0.5)
    for _ in range(4):
        paced(XK_RIGHT, plain)
    peak = memory_kib(bench.reader.process.pid, "VmHWM")
    assert bench.reader.terminate() == 0
    _, entries = read_page_dat(bench.reader.state_file("Page.dat"))
    stored = dict(entries).get(crc_code(b"/var/mobile/Media/Comic/Bench.zip"))
    return {"steps": steps, "turns": turns, "plain": plain, "stored": stored, "peak": peak}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    parser.add_argument("--scale", type=int, default=1)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    book = os.path.join(tempfile.gettempdir(), "zizarir-bench-panels.zip")
    if not os.path.exists(book):
        make_book(book)

    runs = []
    for i in range(args.runs):
        bench = Bench(build, book, args.scale)
        try:
            runs.append(run(bench))
        finally:
            bench.close()
        print("run %d: stored page %s" % (i + 1, runs[-1]["stored"]), file=sys.stderr)

    def all_of(name):
        return [value for result in runs for value in result[name]]

    print("window scale %d, %d runs, medians (max)" % (args.scale, len(runs)))
    print("| measure | figure |")
    print("|---|---|")
    for name, label in (("steps", "key to first changed frame, panel step"),
                        ("turns", "key to first changed frame, page turn to the first panel"),
                        ("plain", "key to first changed frame, page turn, panel view off")):
        print("| %s | %s (%.1f ms) |" % (label, median_ms(all_of(name)),
                                         max(all_of(name)) * 1000))
    print("| peak memory (VmHWM) | %.1f MiB |" % (max(r["peak"] for r in runs) / 1024.0))
    print("| page stored (expected 7) | %s |" % sorted(set(r["stored"] for r in runs)))


if __name__ == "__main__":
    main()
