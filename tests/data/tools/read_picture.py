"""Reads a picture file with Pillow, independently of the program's own
readers, and reports what it found: a first line

    <format> <mode> <width> <height> <dpi x> <dpi y> <palette colours>

(dpi as read, 0 when the file names none; palette colours 0 without a
palette), then writes the pixels as RGB bytes, row by row from the top, to
the file named second."""
import sys

from PIL import Image


def main():
    with Image.open(sys.argv[1]) as im:
        im.load()
        dpi = im.info.get("dpi", (0, 0))
        colours = len(im.getpalette()) // 3 if im.mode == "P" and im.getpalette() else 0
        print(im.format, im.mode, im.width, im.height, round(dpi[0]), round(dpi[1]), colours)
        with open(sys.argv[2], "wb") as out:
            out.write(im.convert("RGB").tobytes())


if __name__ == "__main__":
    main()
