#!/usr/bin/env python3
"""Generates libs/fonts/standard_tables.cpp: the advance widths of the standard 14
fonts, the three simple encodings (WinAnsi, MacRoman, Standard) as code -> Unicode,
and the glyph-name table used to read glyph names.

Inputs: the AFM files of Debian's fonts-urw-base35 (metric-compatible with the core 14
fonts), ICU's converters through `uconv` for the WinAnsi and MacRoman code pages, and
the Adobe Glyph List as carried by python3-fonttools. Run it with the system Python:

    /usr/bin/python3 tools/gen_standard_font_tables.py > libs/fonts/standard_tables.cpp
"""
import subprocess
import sys

from fontTools import agl

AFM_DIR = "/usr/share/fonts/type1/urw-base35"
# Font number -> AFM file, in the order of the width table.
FONTS = [
    ("Helvetica", "NimbusSans-Regular"),
    ("Helvetica-Bold", "NimbusSans-Bold"),
    ("Helvetica-Oblique", "NimbusSans-Italic"),
    ("Helvetica-BoldOblique", "NimbusSans-BoldItalic"),
    ("Times-Roman", "NimbusRoman-Regular"),
    ("Times-Bold", "NimbusRoman-Bold"),
    ("Times-Italic", "NimbusRoman-Italic"),
    ("Times-BoldItalic", "NimbusRoman-BoldItalic"),
    ("Courier", "NimbusMonoPS-Regular"),
    ("Courier-Bold", "NimbusMonoPS-Bold"),
    ("Courier-Oblique", "NimbusMonoPS-Italic"),
    ("Courier-BoldOblique", "NimbusMonoPS-BoldItalic"),
    ("Symbol", "StandardSymbolsPS"),
    ("ZapfDingbats", "D050000L"),
]

# The names whose Unicode values the glyph-name reader knows without a uniXXXX form.
GLYPH_NAMES = """A AE Aacute Acircumflex Adieresis Agrave Aring Atilde B C Ccedilla D E Eacute
Ecircumflex Edieresis Egrave Eth Euro F G H I Iacute Icircumflex Idieresis Igrave J K L Lslash M N
Ntilde O OE Oacute Ocircumflex Odieresis Ograve Oslash Otilde P Q R S Scaron T Thorn U Uacute
Ucircumflex Udieresis Ugrave V W X Y Yacute Ydieresis Z Zcaron a aacute acircumflex acute adieresis
ae agrave ampersand aring asciicircum asciitilde asterisk at atilde b backslash bar braceleft
braceright bracketleft bracketright breve brokenbar bullet c caron ccedilla cedilla cent circumflex
colon comma copyright currency d dagger daggerdbl degree dieresis divide dollar dotaccent dotlessi e
eacute ecircumflex edieresis egrave eight ellipsis emdash endash equal eth exclam exclamdown f fi
five fl florin four fraction g germandbls grave greater guillemotleft guillemotright guilsinglleft
guilsinglright h hungarumlaut hyphen i iacute icircumflex idieresis igrave j k l less logicalnot
lslash m macron minus mu multiply n nbspace nine ntilde numbersign o oacute ocircumflex odieresis oe
ogonek ograve one onehalf onequarter onesuperior ordfeminine ordmasculine oslash otilde p paragraph
parenleft parenright percent period periodcentered perthousand plus plusminus q question
questiondown quotedbl quotedblbase quotedblleft quotedblright quoteleft quoteright quotesinglbase
quotesingle r registered ring s scaron section semicolon seven sfthyphen six slash space sterling t
thorn three threequarters threesuperior tilde trademark two twosuperior u uacute ucircumflex
udieresis ugrave underscore v w x y yacute ydieresis yen z zcaron zero""".split()

WINANSI_UNASSIGNED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}


def glyph_unicode(name, dingbats=False):
    if dingbats and name in agl._AGL_ZAPF_DINGBATS:
        return ord(agl._AGL_ZAPF_DINGBATS[name])
    values = agl.LEGACY_AGL2UV.get(name)
    if values:
        return values[0]
    text = agl.toUnicode(name)
    if len(text) == 1:
        return ord(text)
    return None


def read_afm(stem):
    glyphs = []  # (code, width, name)
    with open(f"{AFM_DIR}/{stem}.afm", encoding="latin-1") as f:
        for line in f:
            if not line.startswith("C "):
                continue
            fields = {}
            for part in line.split(";"):
                bits = part.split()
                if len(bits) >= 2:
                    fields[bits[0]] = bits[1]
            glyphs.append((int(fields["C"]), int(float(fields["WX"])), fields["N"]))
    return glyphs


def code_page(converter):
    table = [0] * 256
    for code in range(0x20, 0x100):
        if code == 0x7F:
            continue
        out = subprocess.run(["uconv", "--from-callback", "stop", "-f", converter, "-t", "UTF-32BE"],
                             input=bytes([code]), capture_output=True)
        if out.returncode != 0 or len(out.stdout) != 4:
            continue
        value = int.from_bytes(out.stdout, "big")
        if 0x80 <= value <= 0x9F:  # C1 controls: ICU's fill-in for an unassigned code
            continue
        table[code] = value
    return table


def emit_u32_table(name, table):
    print(f"const char32_t {name}[256] = {{")
    for row in range(0, 256, 8):
        print("    " + ", ".join(f"0x{v:04X}" for v in table[row:row + 8]) + ",")
    print("};\n")


def main():
    winansi = code_page("windows-1252")
    for code in WINANSI_UNASSIGNED:
        winansi[code] = 0
    macroman = code_page("macintosh")

    standard = [0] * 256
    for code, _, name in read_afm("NimbusRoman-Regular"):
        if 0 <= code < 256:
            standard[code] = glyph_unicode(name) or 0

    widths = []
    char_widths = []
    for index, (_, stem) in enumerate(FONTS):
        glyphs = read_afm(stem)
        dingbats = index == 13
        by_char = {}
        for _, width, name in glyphs:
            cp = glyph_unicode(name, dingbats)
            if cp is not None and cp not in by_char:
                by_char[cp] = width
        row = [0] * 256
        if index >= 12:
            for code, width, _ in glyphs:
                if 0 <= code < 256:
                    row[code] = width
        else:
            # WinAnsi's no-break space and soft hyphen draw as space and hyphen.
            by_char.setdefault(0xA0, by_char.get(0x20, 0))
            by_char.setdefault(0xAD, by_char.get(0x2D, 0))
            for code in range(256):
                cp = winansi[code]
                if cp:
                    row[code] = by_char.get(cp, 0)
        widths.append(row)
        char_widths.append(sorted(by_char.items()))

    print("// Generated by tools/gen_standard_font_tables.py; do not edit.")
    print('#include "fonts/standard_tables.h"\n')
    print("namespace fonts {\n")
    print("const std::uint16_t kStandardFontWidths[14][256] = {")
    for index, row in enumerate(widths):
        print(f"    // {FONTS[index][0]}")
        print("    {")
        for r in range(0, 256, 16):
            print("        " + ", ".join(str(v) for v in row[r:r + 16]) + ",")
        print("    },")
    print("};\n")

    print("namespace {")
    for index, items in enumerate(char_widths):
        print(f"const CharWidth kCharWidths{index}[] = {{")
        line = []
        for cp, width in items:
            line.append(f"{{0x{cp:04X}, {width}}}")
            if len(line) == 6:
                print("    " + ", ".join(line) + ",")
                line = []
        if line:
            print("    " + ", ".join(line) + ",")
        print("};")
    print("}  // namespace\n")
    print("const std::span<const CharWidth> kStandardCharWidths[14] = {")
    for index in range(14):
        print(f"    kCharWidths{index},")
    print("};\n")

    emit_u32_table("kWinAnsiToUnicode", winansi)
    emit_u32_table("kMacRomanToUnicode", macroman)
    emit_u32_table("kStandardEncodingToUnicode", standard)

    names = sorted(GLYPH_NAMES, key=lambda n: n.encode())
    assert len(names) == 231, len(names)
    print(f"const GlyphNameEntry kGlyphNameTable[{len(names)}] = {{")
    for name in names:
        cp = glyph_unicode(name)
        assert cp is not None, name
        print(f'    {{"{name}", 0x{cp:04X}}},')
    print("};\n")
    print("}  // namespace fonts")


if __name__ == "__main__":
    sys.exit(main())
