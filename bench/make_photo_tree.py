#!/usr/bin/env python3
"""Generates a tree of camera-like JPEG photos for the photo-date benchmark.

Each photo is laid out as cameras write them: SOI, a JFIF APP0, an APP1 with EXIF data (IFD0, Exif, GPS and
Interoperability IFDs, a maker note, a thumbnail in IFD1), quantisation and Huffman tables, a frame header, and a
few hundred KB of filler standing in for the entropy-coded image. Every photo has its own DateTimeOriginal, a
later DateTime, and byte orders alternate between Intel and Motorola.

    bench/make_photo_tree.py OUTPUT [--files 2000] [--folders 80] [--seed 1]
"""

import argparse
import datetime
import os
import random
import struct

TYPE_SIZES = {1: 1, 2: 1, 3: 2, 4: 4, 5: 8, 7: 1, 9: 4, 10: 8}


def segment(marker, payload):
    return b"\xff" + bytes([marker]) + struct.pack(">H", len(payload) + 2) + payload


def filler(rng, size):
    # No 0xFF byte, so no marker appears inside the image data.
    return rng.randbytes(size).replace(b"\xff", b"\xfe")


class Tiff:
    """Lays out IFDs one after the other, each followed by its out-of-line values."""

    def __init__(self, big_endian):
        self.order = ">" if big_endian else "<"

    def pack(self, fmt, *values):
        return struct.pack(self.order + fmt, *values)

    def value_bytes(self, kind, values):
        if kind in (2, 7):
            return values
        fmt = {1: "B", 3: "H", 4: "I", 9: "i", 5: "II", 10: "ii"}[kind]
        out = b""
        for v in values:
            out += self.pack(fmt, *v) if isinstance(v, tuple) else self.pack(fmt, v)
        return out

    def ifd(self, start, entries, next_offset=0, extra=b""):
        """entries: (tag, type, values) sorted by tag; returns the bytes and the offset where `extra` lands."""
        table = self.pack("H", len(entries))
        data_offset = start + 2 + 12 * len(entries) + 4
        data = b""
        for tag, kind, values in entries:
            raw = self.value_bytes(kind, values)
            count = len(raw) // TYPE_SIZES[kind]
            table += self.pack("HHI", tag, kind, count)
            if len(raw) > 4:
                table += self.pack("I", data_offset + len(data))
                data += raw
                if len(data) % 2:
                    data += b"\0"
            else:
                table += raw.ljust(4, b"\0")
        table += self.pack("I", next_offset)
        return table + data, data_offset + len(data)

    @staticmethod
    def size(entries, tiff):
        return len(tiff.ifd(0, entries)[0])


def exif_tiff(rng, big_endian, shot, written, thumbnail):
    t = Tiff(big_endian)
    text = lambda s: s.encode("ascii") + b"\0"
    shot_text = text(shot.strftime("%Y:%m:%d %H:%M:%S"))
    written_text = text(written.strftime("%Y:%m:%d %H:%M:%S"))
    # Drawn once: both layout passes must see the same values.
    exposure = rng.choice([60, 125, 250, 500])
    aperture = rng.choice([18, 28, 40, 56])
    iso = rng.choice([100, 200, 400, 800])
    maker_note = filler(rng, rng.randint(2000, 6000))

    def layout(exif_at, gps_at, interop_at, ifd1_at, thumb_at):
        ifd0 = [
            (0x010F, 2, text("Quivet Camera Works")),
            (0x0110, 2, text("QC-2000")),
            (0x0112, 3, [1]),
            (0x011A, 5, [(72, 1)]),
            (0x011B, 5, [(72, 1)]),
            (0x0128, 3, [2]),
            (0x0131, 2, text("Firmware 1.02")),
            (0x0132, 2, written_text),
            (0x0213, 3, [2]),
            (0x8769, 4, [exif_at]),
            (0x8825, 4, [gps_at]),
        ]
        exif = [
            (0x829A, 5, [(1, exposure)]),
            (0x829D, 5, [(aperture, 10)]),
            (0x8822, 3, [2]),
            (0x8827, 3, [iso]),
            (0x9000, 7, b"0232"),
            (0x9003, 2, shot_text),
            (0x9004, 2, shot_text),
            (0x9101, 7, b"\x01\x02\x03\x00"),
            (0x9201, 10, [(7, 1)]),
            (0x9202, 5, [(5, 1)]),
            (0x9209, 3, [16]),
            (0x920A, 5, [(350, 10)]),
            (0x927C, 7, maker_note),
            (0x9286, 7, b"ASCII\0\0\0" + b" " * 64),
            (0xA000, 7, b"0100"),
            (0xA001, 3, [1]),
            (0xA002, 4, [6000]),
            (0xA003, 4, [4000]),
            (0xA005, 4, [interop_at]),
        ]
        gps = [(0x0000, 1, [2, 3, 0, 0]), (0x0001, 2, text("N")), (0x0002, 5, [(35, 1), (41, 1), (2230, 100)])]
        interop = [(0x0001, 2, text("R98")), (0x0002, 7, b"0100")]
        ifd1 = [
            (0x0103, 3, [6]),
            (0x011A, 5, [(72, 1)]),
            (0x011B, 5, [(72, 1)]),
            (0x0128, 3, [2]),
            (0x0201, 4, [thumb_at]),
            (0x0202, 4, [len(thumbnail)]),
        ]
        return ifd0, exif, gps, interop, ifd1

    # First pass for the sizes, second with the real offsets.
    sizes = [Tiff.size(e, t) for e in layout(0, 0, 0, 0, 0)]
    offsets = [8]
    for s in sizes[:-1]:
        offsets.append(offsets[-1] + s)
    thumb_at = offsets[-1] + sizes[-1]
    ifd0, exif, gps, interop, ifd1 = layout(offsets[1], offsets[2], offsets[3], offsets[4], thumb_at)
    out = (b"MM" if big_endian else b"II") + t.pack("HI", 42, 8)
    for entries, start, next_offset in zip(
        (ifd0, exif, gps, interop, ifd1), offsets, (offsets[4], 0, 0, 0, 0)
    ):
        out += t.ifd(start, entries, next_offset)[0]
    return out + thumbnail


def tables(rng):
    dqt = segment(0xDB, b"\x00" + bytes(rng.randint(1, 50) for _ in range(64)))
    dqt += segment(0xDB, b"\x01" + bytes(rng.randint(1, 99) for _ in range(64)))
    dht = segment(0xC4, b"\x00" + bytes([0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0]) + bytes(range(12)))
    return dqt, dht


def jpeg(rng, width, height, exif, image_bytes):
    dqt, dht = tables(rng)
    sof = segment(0xC0, b"\x08" + struct.pack(">HH", height, width) + b"\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01")
    sos = segment(0xDA, b"\x03\x01\x00\x02\x11\x03\x11\x00\x3f\x00")
    jfif = segment(0xE0, b"JFIF\0\x01\x01\x00\x00\x48\x00\x48\x00\x00")
    app1 = segment(0xE1, b"Exif\0\0" + exif)
    return b"\xff\xd8" + jfif + app1 + dqt + sof + dht + sos + filler(rng, image_bytes) + b"\xff\xd9"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("output")
    parser.add_argument("--files", type=int, default=2000)
    parser.add_argument("--folders", type=int, default=80)
    parser.add_argument("--seed", type=int, default=1)
    args = parser.parse_args()
    rng = random.Random(args.seed)
    start = datetime.datetime(2015, 3, 1, 9, 0, 0)
    for i in range(args.files):
        # Consecutive photos share a folder, ten folders to a parent, as an archive of camera imports would.
        index = i * args.folders // args.files
        folder = os.path.join(args.output, "import%02d" % (index // 10), "set%03d" % index)
        os.makedirs(folder, exist_ok=True)
        shot = start + datetime.timedelta(minutes=37 * i, seconds=i % 60)
        written = shot + datetime.timedelta(days=3, hours=i % 24)
        thumbnail = jpeg(rng, 160, 120, b"", rng.randint(4000, 9000))
        # The thumbnail has no APP1 of its own.
        thumbnail = thumbnail.replace(segment(0xE1, b"Exif\0\0"), b"")
        exif = exif_tiff(rng, i % 2 == 1, shot, written, thumbnail)
        photo = jpeg(rng, 6000, 4000, exif, rng.randint(200_000, 400_000))
        with open(os.path.join(folder, "IMG_%05d.JPG" % i), "wb") as f:
            f.write(photo)
    print("%d photos in %d folders under %s" % (args.files, args.folders, args.output))


if __name__ == "__main__":
    main()
