#!/usr/bin/python3
"""Writes a C++ source holding the program icon's pictures as premultiplied
ARGB32 pixels (one 32-bit 0xAARRGGBB value a pixel, rows top to bottom), so
that the program makes its icon without reading or decoding an image file at
every start.

Usage: tools/icon_pixels.py OUTPUT.cpp PNG...
Each PNG must be 8-bit RGBA, non-interlaced (as resources/icons/*.png are);
its size comes from its header. The output defines
    const TIconPicture kIconPictures[]; const int kIconPictureCount;
as declared in resources/IconPictures.h."""

import struct
import sys
import zlib


def decode_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit RGBA non-interlaced PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG file")
    offset, idat, header = 8, b"", None
    while offset < len(data):
        (length,) = struct.unpack(">I", data[offset:offset + 4])
        kind = data[offset + 4:offset + 8]
        body = data[offset + 8:offset + 8 + length]
        offset += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour != 6 or interlace != 0:
        raise SystemExit(f"{path}: only 8-bit RGBA non-interlaced PNG files are read")
    raw = zlib.decompress(idat)
    stride, bpp = width * 4, 4
    rows, previous, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind = raw[pos]
        line = bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = line[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - upper_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - upper_left)
                predictor = left if pa <= pb and pa <= pc else (up if pb <= pc else upper_left)
                line[i] = (line[i] + predictor) & 0xFF
            elif kind != 0:
                raise SystemExit(f"{path}: unknown filter {kind}")
        rows.append(bytes(line))
        previous = line
    return width, height, rows


def premultiply(c, a):
    """c * a / 255 rounded, as Qt's qPremultiply computes it."""
    v = c * a
    return (v + (v >> 8) + 0x80) >> 8


def main():
    output, pngs = sys.argv[1], sys.argv[2:]
    out = ["// Made by tools/icon_pixels.py from the icon's PNG files; do not edit.",
           '#include "IconPictures.h"', "", "namespace {"]
    sizes = []
    for n, path in enumerate(pngs):
        width, height, rows = decode_png(path)
        sizes.append((width, height))
        out.append(f"const unsigned int kPixels{n}[] = {{")
        for row in rows:
            values = []
            for x in range(width):
                r, g, b, a = row[4 * x:4 * x + 4]
                values.append((a << 24) | (premultiply(r, a) << 16) | (premultiply(g, a) << 8) | premultiply(b, a))
            out.append(",".join(f"0x{v:08x}u" for v in values) + ",")
        out.append("};")
    out.append("} // namespace")
    out.append("")
    out.append("const TIconPicture kIconPictures[] = {")
    for n, (width, height) in enumerate(sizes):
        out.append(f"    {{{width}, {height}, kPixels{n}}},")
    out.append("};")
    out.append(f"const int kIconPictureCount = {len(sizes)};")
    with open(output, "w", encoding="ascii") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
