#!/usr/bin/env python3
"""Writes platform/common/font_tables.cpp: the 8 x 16 and 8 x 8 glyphs of the
256 code page 437 characters, taken by Unicode value from Debian's
public-domain VGA console fonts (package console-setup-linux).

Usage: tools/make_font_tables.py [output] (default: the file in the tree)."""

import gzip
import os
import sys

FONT_FOLDER = "/usr/share/consolefonts"
# Searched in this order for each character; later files fill the gaps.
FONTS_16 = ["Uni2-VGA16", "Uni1-VGA16", "Lat15-VGA16", "Lat2-VGA16", "Lat7-VGA16", "Lat38-VGA16",
            "FullGreek-VGA16", "FullCyrSlav-VGA16", "CyrSlav-VGA16", "Hebrew-VGA16", "Arabic-VGA16"]
FONTS_8 = ["Uni2-VGA8", "Uni1-VGA8", "Lat15-VGA8", "Lat2-VGA8", "Lat7-VGA8", "Lat38-VGA8",
           "FullGreek-VGA8", "FullCyrSlav-VGA8", "CyrSlav-VGA8", "Hebrew-VGA8", "Arabic-VGA8"]

# The graphic symbols that code page 437 shows for the control bytes.
CONTROL_GLYPHS = [
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640,
    0x266A, 0x266B, 0x263C, 0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191, 0x2193,
    0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
]
# Characters the fonts carry under a near-identical code point only; several
# fonts draw those as the plain arrow, which is then passed over.
ALTERNATIVES = {0x25BA: ([0x25B6, 0x25B8], 0x2192), 0x25C4: ([0x25C0, 0x25C2], 0x2190)}


def cp437_unicode(byte):
    if byte < 32:
        return CONTROL_GLYPHS[byte]
    if byte == 127:
        return 0x2302
    return ord(bytes([byte]).decode("cp437"))


def read_psf(path):
    """The font's glyph height and a map from Unicode value to glyph rows."""
    data = gzip.open(path).read()
    glyphs = {}
    if data[:2] == b"\x36\x04":
        mode, height = data[2], data[3]
        count = 512 if mode & 1 else 256
        offset = 4
        rows = [data[offset + i * height: offset + (i + 1) * height] for i in range(count)]
        table = offset + count * height
        if mode & 2:
            # Single characters, then sequences after 0xFFFE (not used), up to 0xFFFF.
            index, position, in_sequence = 0, table, False
            while index < count and position + 1 < len(data):
                value = data[position] | (data[position + 1] << 8)
                position += 2
                if value == 0xFFFF:
                    index += 1
                    in_sequence = False
                elif value == 0xFFFE:
                    in_sequence = True
                elif not in_sequence:
                    glyphs.setdefault(value, rows[index])
        return height, glyphs
    if data[:4] == b"\x72\xb5\x4a\x86":
        header = [int.from_bytes(data[i:i + 4], "little") for i in range(0, 32, 4)]
        _, _, size, flags, count, per_glyph, height, width = header
        if width != 8:
            return height, {}
        rows = [data[size + i * per_glyph: size + (i + 1) * per_glyph] for i in range(count)]
        if flags & 1:
            position, index = size + count * per_glyph, 0
            entry = bytearray()
            while index < count and position < len(data):
                byte = data[position]
                position += 1
                if byte in (0xFF, 0xFE):
                    # Only single characters before any sequence are used.
                    for character in bytes(entry).decode("utf-8", "ignore"):
                        glyphs.setdefault(ord(character), rows[index])
                    entry = bytearray()
                    if byte == 0xFF:
                        index += 1
                    else:
                        while position < len(data) and data[position] != 0xFF:
                            position += 1
                else:
                    entry.append(byte)
        return height, glyphs
    raise ValueError(path + ": not a PSF font")


def build(fonts, height):
    # Some fonts give two characters one glyph (the triangle drawn as the arrow,
    # for instance); such a shared glyph is taken only when no font has one of
    # its own for the character.
    table = [None] * 256
    shared = [None] * 256
    for name in fonts:
        path = os.path.join(FONT_FOLDER, name + ".psf.gz")
        if not os.path.exists(path):
            continue
        font_height, glyphs = read_psf(path)
        if font_height != height:
            continue
        found = {}
        for byte in range(256):
            wanted = cp437_unicode(byte)
            if wanted in glyphs:
                found[byte] = bytes(glyphs[wanted])
                continue
            others, arrow = ALTERNATIVES.get(wanted, ([], None))
            for value in others:
                if value in glyphs and glyphs[value] != glyphs.get(arrow):
                    found[byte] = bytes(glyphs[value])
                    break
        uses = {}
        for byte, glyph in found.items():
            if byte not in (0, 32, 255):
                uses[glyph] = uses.get(glyph, 0) + 1
        for byte, glyph in found.items():
            if uses.get(glyph, 0) > 1:
                shared[byte] = shared[byte] or glyph
            elif table[byte] is None:
                table[byte] = glyph
    return table, shared


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "platform", "common", "font_tables.cpp")
    large, large_shared = build(FONTS_16, 16)
    small, _ = build(FONTS_8, 8)
    for byte in range(256):
        if large[byte] is None and large_shared[byte] is not None:
            large[byte] = large_shared[byte]
            print("8 x 16 glyph of byte %d is shared with another character" % byte, file=sys.stderr)
    for blank in (0, 32, 255):
        large[blank] = bytes(16)
        small[blank] = bytes(8)
    missing = [byte for byte in range(256) if large[byte] is None]
    if missing:
        sys.exit("no 8 x 16 glyph for bytes " + ", ".join(map(str, missing)))
    def shrunk(byte):
        # Each pair of rows of the tall glyph becomes one row.
        tall = large[byte]
        return bytes(tall[2 * i] | tall[2 * i + 1] for i in range(8))

    def distance(glyph, byte):
        return sum(bin(a ^ b).count("1") for a, b in zip(glyph, shrunk(byte)))

    # A small glyph that two characters still share stays with the one it
    # resembles most; the other takes its shrunk tall glyph.
    users = {}
    for byte in range(256):
        if small[byte] is not None and byte not in (0, 32, 255):
            users.setdefault(small[byte], []).append(byte)
    for glyph, bytes_ in users.items():
        if len(bytes_) > 1:
            keeper = min(bytes_, key=lambda byte: distance(glyph, byte))
            for byte in bytes_:
                if byte != keeper:
                    small[byte] = None
    for byte in range(256):
        if small[byte] is None:
            small[byte] = shrunk(byte)
            print("8 x 8 glyph of byte %d made from the 8 x 16 one" % byte, file=sys.stderr)

    def rows(table, name, height):
        lines = ["const std::uint8_t %s[256][%d] = {" % (name, height)]
        for byte in range(256):
            values = ", ".join("0x%02X" % value for value in table[byte])
            lines.append("    {%s},  // %d" % (values, byte))
        lines.append("};")
        return lines

    text = [
        "// Generated by tools/make_font_tables.py from Debian's public-domain VGA",
        "// console fonts (console-setup-linux); do not edit. The glyphs of the 256",
        "// code page 437 characters, top row first, bit 7 the leftmost pixel.",
        "#include \"platform/common/font_tables.h\"",
        "",
    ] + rows(large, "font8x16", 16) + [""] + rows(small, "font8x8", 8)
    with open(output, "w") as out:
        out.write("\n".join(text) + "\n")


if __name__ == "__main__":
    main()
