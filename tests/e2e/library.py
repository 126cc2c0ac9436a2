"""Builds small comics libraries for the end-to-end tests, and reads the state files."""

import os
import struct
import zipfile
import zlib

from harness import png_bytes

# One colour per page, so a test tells the pages apart on screen.
PAGE_COLOURS = [(220, 40, 40), (40, 180, 60), (40, 80, 220), (230, 200, 40), (160, 60, 200),
                (40, 200, 200), (240, 130, 30), (120, 120, 120)]


def make_book(path, pages=3, size=(320, 480), first_member_text=False, colours=PAGE_COLOURS):
    """A zip of solid-colour PNG pages named 01.png, 02.png, ...; optionally a text member that
    sorts before them."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w", zipfile.ZIP_STORED) as book:
        if first_member_text:
            book.writestr("00-notes.txt", b"not an image\n")
        for i in range(pages):
            book.writestr("%02d.png" % (i + 1), png_bytes(size[0], size[1], colours[i % len(colours)]))
    return path


def crc_code(data):
    r = 0
    for b in data:
        r = (r * 256 + b) % 34943
    r = (r * 65536) % 34943
    return 0 if r == 0 else 34943 - r


def read_page_dat(data):
    """(last book path, [(key, page), ...]) from the bytes of Page.dat."""
    (tail,) = struct.unpack_from("<i", data, 0)
    tail = max(tail, 0)
    path = ""
    if tail:
        path = "/var/mobile/Media/Comi" + data[4:4 + tail].decode("utf-8")
    rest = data[4 + tail:]
    entries = [struct.unpack_from("<ii", rest, i) for i in range(0, len(rest) - len(rest) % 8, 8)]
    return path, entries


def logical(relative):
    return "/var/mobile/Media/Comic/" + relative


def panel_page(width, height, panels, frame=4):
    """A white PNG page with solid panels (x, y, w, h, (r, g, b)) in black frames."""
    white, black = b"\xff\xff\xff", b"\x00\x00\x00"
    rows = []
    for y in range(height):
        row = bytearray(white * width)
        for x, top, w, h, colour in panels:
            if top <= y < top + h:
                row[3 * x:3 * (x + w)] = black * w
                if frame <= y - top < h - frame:
                    row[3 * (x + frame):3 * (x + w - frame)] = bytes(colour) * (w - 2 * frame)
        rows.append(b"\x00" + bytes(row))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(b"".join(rows))) + chunk(b"IEND", b""))
