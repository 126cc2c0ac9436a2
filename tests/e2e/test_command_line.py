"""The command line: faults answered before any window, help and version, a book named as a file,
and the window's size and placement chosen for the screen."""

import os
import subprocess
import unittest

from harness import BINARY, TIMEOUT, Reader, close_to, wait_until
from library import PAGE_COLOURS, logical, make_book, read_page_dat

BLACK = (0, 0, 0)


def run(*args):
    """Runs the reader with no display at all: anything that reached for a window would fail."""
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    env.update(QT_QPA_PLATFORM="xcb", LC_ALL="C.UTF-8")
    return subprocess.run([BINARY] + list(args), env=env, capture_output=True, timeout=TIMEOUT)


class CommandLineTest(unittest.TestCase):
    def setUp(self):
        self.reader = Reader()
        self.addCleanup(self.reader.close)
        self.book = make_book(os.path.join(self.reader.comics, "Sub", "Vol 1.zip"), pages=3)

    def test_faults_get_one_line_and_status_two_before_any_window(self):
        missing = os.path.join(self.reader.tmp, "none.zip")
        cases = [
            (["--bogus"], "zizarir: Unknown option 'bogus'."),
            (["--accel", "/nonexistent/tilt.txt"], "zizarir: --accel /nonexistent/tilt.txt: no such file"),
            (["--scale", "9"], "zizarir: --scale 9: takes a number from 0.25 to 8 in steps of 0.25"),
            ([missing], "zizarir: %s: no such book" % missing),
        ]
        for args, line in cases:
            with self.subTest(args=args):
                result = run(*args)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(), line + "\n")
                self.assertEqual(result.stdout, b"")

    def test_state_folder_that_cannot_hold_the_state_files_is_refused(self):
        a_file = os.path.join(self.reader.tmp, "a-file")
        open(a_file, "wb").close()
        cases = [
            ([""], 'zizarir: --state "": names no folder'),
            ([a_file], "zizarir: --state %s: not a folder" % a_file),
            ([a_file + "/below"], "zizarir: --state %s/below: cannot be created: Not a directory"
             % a_file),
        ]
        for value, line in cases:
            with self.subTest(state=value):
                result = run("--comics", self.reader.comics, "--state", *value)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(), line + "\n")
        self.assertEqual(sorted(os.listdir(self.reader.tmp)), ["Comics", "a-file"])

    def test_replay_file_that_is_a_pipe_or_has_a_long_line_is_refused_at_once(self):
        pipe = os.path.join(self.reader.tmp, "tilt-pipe")
        os.mkfifo(pipe)
        long_line = os.path.join(self.reader.tmp, "tilt-long")
        with open(long_line, "wb") as f:
            f.write(b"0 -1 0\n\x1b[2J" + b"9" * (1 << 20) + b"\n")
        cases = [
            (pipe, "--accel %s: cannot be read: not a regular file" % pipe),
            (long_line, '--accel %s: line 2 is not three numbers: "\\x1b[2J%s"'
             % (long_line, "9" * 36)),
        ]
        for path, line in cases:
            with self.subTest(path=path):
                result = run("--comics", self.reader.comics, "--accel", path)
                self.assertEqual(result.returncode, 2)
                self.assertEqual(result.stderr.decode(), "zizarir: " + line + "\n")

    def test_state_folder_named_in_bytes_that_are_not_utf8_keeps_them(self):
        state = os.path.join(self.reader.tmp, "s-\udcef").encode("utf-8", "surrogateescape")
        self.reader.state = state.decode("utf-8", "surrogateescape")
        self.reader.launch()
        self.assertEqual(self.reader.terminate(), 0)
        self.assertIn(b"s-\xef", os.listdir(self.reader.tmp.encode()))
        self.assertTrue(os.path.exists(os.path.join(state, b"Page.dat")))
        self.assertNotIn("s-\ufffd", os.listdir(self.reader.tmp))

    def test_book_path_through_a_link_and_dotdot_opens_the_file_the_kernel_reaches(self):
        # Comics/out leads outside the comics folder: Comics/out/../Sub/Vol 1.zip is the file
        # beside the link's target, not the book in Comics/Sub.
        elsewhere = os.path.join(self.reader.tmp, "elsewhere", "inner")
        os.makedirs(elsewhere)
        make_book(os.path.join(self.reader.tmp, "elsewhere", "Sub", "Vol 1.zip"),
                  colours=PAGE_COLOURS[3:])
        os.symlink(elsewhere, os.path.join(self.reader.comics, "out"))
        self.reader.args = [os.path.join(self.reader.comics, "out", "..", "Sub", "Vol 1.zip")]
        self.reader.launch()
        self.reader.wait_for_pixel(160, 240, PAGE_COLOURS[3], what="the outside book's page")
        self.assertEqual(self.reader.terminate(), 0)

    def test_help_and_version_answer_on_standard_output(self):
        help_ = run("--help")
        self.assertEqual(help_.returncode, 0)
        self.assertIn(b"--comics <DIR>", help_.stdout)
        self.assertEqual(help_.stderr, b"")
        version = run("--version")
        self.assertEqual(version.returncode, 0)
        self.assertRegex(version.stdout.decode(), r"^zizarir \d+\.\d+\n$")

    def test_book_named_on_the_command_line_opens_at_its_saved_page(self):
        reader = self.reader
        reader.args = [self.book]
        reader.launch()
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[0], what="the book's first page")
        reader.key("Right")
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[1], what="the second page")
        self.assertEqual(reader.terminate(), 0)
        last, entries = read_page_dat(reader.state_file("Page.dat"))
        self.assertEqual(last, logical("Sub/Vol 1.zip"))
        self.assertIn(1, [page for _, page in entries])

        reader.launch()
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[1], what="the saved page")
        self.assertEqual(reader.terminate(), 0)


    def test_leaving_a_book_from_the_command_line_shows_its_folder(self):
        reader = self.reader
        reader.args = [self.book]
        reader.launch()
        reader.wait_for_pixel(160, 240, PAGE_COLOURS[0], what="the book's first page")
        reader.key("Escape")
        reader.wait_for_rest()
        # In Sub the first row is the book, which offers its sheet; at the top it would be the
        # folder Sub, which opens without one.
        reader.click(160, 70)
        reader.wait_for_sheet(4)
        self.assertEqual(reader.terminate(), 0)


class WindowPlacementTest(unittest.TestCase):
    def placed(self, screen, args=()):
        reader = Reader(screen=screen, scale=None, args=args)
        self.addCleanup(reader.close)
        make_book(os.path.join(reader.comics, "Alpha.zip"))
        reader.launch()
        return reader

    def wait_for_size(self, reader, size):
        return wait_until(lambda: (lambda s: s if (s.width, s.height) == size else None)(
            reader.screenshot()), what="a window of %s" % (size,))

    def test_desktop_window_takes_the_largest_scale_that_fits(self):
        reader = self.placed("1280x1024")
        self.wait_for_size(reader, (640, 960))

    def assert_filled(self, shot):
        """No black band: the bar across the top, the list and the sheet at the bottom reach
        the window's edges."""
        w, h = shot.width, shot.height
        for x, y in ((2, 2), (w - 3, 2), (w // 2, h // 2), (w - 3, h // 2), (2, h - 3),
                     (w - 3, h - 3)):
            self.assertFalse(close_to(shot.pixel(x, y), BLACK, 8), (x, y))

    def test_phone_screen_is_filled_at_the_scale_that_keeps_the_phone_screen(self):
        reader = self.placed("360x720")
        reader.wait_for_rest()
        self.assert_filled(self.wait_for_size(reader, (360, 720)))

    def test_full_screen_asked_on_a_desktop(self):
        reader = self.placed("1280x1024", args=["--fullscreen"])
        reader.wait_for_rest()
        self.assert_filled(self.wait_for_size(reader, (1280, 1024)))

if __name__ == "__main__":
    unittest.main()
