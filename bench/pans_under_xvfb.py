#!/usr/bin/env python3
"""Pans of a zoomed page in the real reader, measured as bench/turns_under_xvfb.py measures page
turns: under a private Xvfb, the pointer moved through XTEST, the screen read back from the X
server and the CPU of the reader and of the X server read from /proc.

usage: bench/pans_under_xvfb.py [--build DIR ...] [--scale N ...] [--runs N] [--pans N]

Each run starts the reader on the page-turn bench's book (1600 x 2400 JPEG scans), opens it at
its first page, zooms the page in with a right-button drag (a pinch) and then pans it: each pan
drags the page with the left button 200 points across and 300 up the screen in 0.2 s (a move
every 10 ms), lets go at speed and leaves it 2.5 s to glide and come to rest; the next pan goes
back the other way. It measures
  1. the reader's and the X server's CPU per pan, over --pans pans read by nothing but /proc;
  2. the frames of a pan: 4 more pans with a band across the page read without pause from the
     press until it rests, each change of the band one frame;
and the CPU per frame as the CPU per pan over those frames. Figures are medians over the runs;
with several builds and scales every run goes through each in turn, as the page-turn bench
does. Needs builds with the reader and the benchmarks (scripts/build -DZZ_BENCH=ON), Xvfb.
"""

import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from turns_under_xvfb import Comparison, cpu_seconds  # noqa: E402

DRAG_STEPS = 20
STEP_SECONDS = 0.01
GLIDE_SECONDS = 2.5


def zoom_in(bench):
    """A right-button drag up and to the right from the page's centre spreads the pinch."""
    x = bench.x
    start = bench.point(160, 240)
    x.move_to(*start)
    x.button(3, True)
    for i in range(1, 21):
        time.sleep(STEP_SECONDS)
        x.move_to(*bench.point(160 + 6 * i, 240 - 6 * i))
    x.button(3, False)
    bench.wait_for_rest(still=0.5)
    time.sleep(1.0)  # the page decoded again for its zoom


def drag(bench, forth):
    """One pan: a left-button drag released at speed."""
    x = bench.x
    (x0, y0), (x1, y1) = (260, 400), (60, 100)
    if not forth:
        (x0, y0), (x1, y1) = (x1, y1), (x0, y0)
    x.move_to(*bench.point(x0, y0))
    x.button(1, True)
    for i in range(1, DRAG_STEPS + 1):
        time.sleep(STEP_SECONDS)
        x.move_to(*bench.point(x0 + (x1 - x0) * i // DRAG_STEPS,
                               y0 + (y1 - y0) * i // DRAG_STEPS))
    x.button(1, False)


def run(bench, pans):
    bench.open_book()
    zoom_in(bench)
    pid, xpid = bench.reader.process.pid, bench.reader.xvfb.pid
    cpu0, xcpu0 = cpu_seconds(pid), cpu_seconds(xpid)
    for i in range(pans):
        drag(bench, i % 2 == 0)
        time.sleep(GLIDE_SECONDS)
    result = {"cpu": (cpu_seconds(pid) - cpu0) / pans, "xcpu": (cpu_seconds(xpid) - xcpu0) / pans}
    bench.wait_for_rest(still=0.5)
    result["frames"] = []
    for i in range(4):
        result["frames"].append(bench.frames_after(lambda: drag(bench, i % 2 == 0)))
        time.sleep(0.5)
    assert bench.reader.terminate() == 0
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--pans", type=int, default=8)
    comparison = Comparison(parser)
    pans = comparison.args.pans
    comparison.measure(comparison.args.runs, lambda bench: run(bench, pans), str)
    figure, row = comparison.figure, comparison.row
    comparison.header("%d runs of %d pans" % (comparison.args.runs, pans))
    row("frames per pan", lambda c: "%.0f" % figure(c, "all:frames"))
    row("reader CPU per pan", lambda c: "%.1f ms" % (figure(c, "cpu") * 1000))
    row("X server CPU per pan", lambda c: "%.1f ms" % (figure(c, "xcpu") * 1000))
    row("reader CPU per frame", lambda c: "%.2f ms" % (figure(c, "cpu") * 1000 /
                                                         figure(c, "all:frames")))
    row("X server CPU per frame", lambda c: "%.2f ms" % (figure(c, "xcpu") * 1000 /
                                                           figure(c, "all:frames")))

if __name__ == "__main__":
    main()
