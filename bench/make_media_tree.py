"""Writes a tree of phone and camera files for the media-dates benchmark: HEIC photos, raw photos and films of
a given size whose movie header ('moov') comes after their media data, as a camera writes it. The films are
sparse: their media data is a hole, so a 100 MB film costs a few KB of disk.

    make_media_tree.py TREE [--files N] [--folders N] [--film-mb MB]
"""
import argparse
import os
import struct

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "fixtures", "media")


def read(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def boxes(data):
    """The top-level boxes of an ISO base media file as (type, bytes)."""
    at = 0
    while at + 8 <= len(data):
        size, kind = struct.unpack(">I4s", data[at:at + 8])
        size = len(data) - at if size == 0 else size
        yield kind, data[at:at + size]
        at += size


def write_film(path, sample, megabytes):
    """`sample` with its media data grown to `megabytes` as a hole and its movie header after it."""
    parts = dict(boxes(sample))
    mdat_size = megabytes * 1024 * 1024
    with open(path, "wb") as f:
        f.write(parts[b"ftyp"])
        f.write(struct.pack(">I4sQ", 1, b"mdat", mdat_size))  # 64-bit size: the form of large films
        f.seek(mdat_size - 16, os.SEEK_CUR)
        f.write(parts[b"moov"])


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("tree")
    parser.add_argument("--files", type=int, default=1000)
    parser.add_argument("--folders", type=int, default=40)
    parser.add_argument("--film-mb", type=int, default=100)
    args = parser.parse_args()
    photos = {"heic": read("exif-dates-offset.heic"), "raw": read("exif-dates.tif")}
    films = {"mp4": read("movie-moov-at-end.mp4"), "mov": read("apple-creation-date.mov")}
    for i in range(args.files):
        folder = os.path.join(args.tree, f"{2000 + i % args.folders}")
        os.makedirs(folder, exist_ok=True)
        kind = ("heic", "raw", "mp4", "mov", "raw")[i % 5]
        if kind in films:
            write_film(os.path.join(folder, f"CLIP{i:05}.{kind.upper()}"), films[kind], args.film_mb)
        else:
            name = f"IMG{i:05}.HEIC" if kind == "heic" else f"DSC{i:05}.NEF"
            with open(os.path.join(folder, name), "wb") as f:
                f.write(photos[kind])


if __name__ == "__main__":
    main()
