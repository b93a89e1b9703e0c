#!/usr/bin/env python3
"""Subsets the CJK fallback face to the characters the game can show.

usage: subset_fallback.py PYFTSUBSET SOURCE_ROOT FONT OUT [FONT_NUMBER]

The characters are those of the tables (assets/refdata/*.txt), of every template and listing under
assets/ (*.json) and of the string literals of the game's code (game/, app/), plus printable ASCII,
Latin-1, general and CJK punctuation and the full-width forms, so a text a designer adds to a table
is covered by the next build. The output is a TrueType face with only those glyphs, made by
PYFTSUBSET (fontTools' subsetter, Debian package fonttools). Exits 1, naming the file, when an input
cannot be read or the subsetter fails.
"""
import pathlib
import re
import subprocess
import sys

BASE_RANGES = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]
STRING_LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def text_of(path):
    try:
        return path.read_text(encoding="utf-8")
    except (OSError, UnicodeDecodeError) as e:
        sys.exit(f"subset_fallback.py: {path}: {e}")


def wanted_codepoints(root):
    points = set()
    for lo, hi in BASE_RANGES:
        points.update(range(lo, hi + 1))
    assets = root / "assets"
    files = sorted((assets / "refdata").glob("*.txt")) + sorted(assets.rglob("*.json"))
    for path in files:
        points.update(ord(c) for c in text_of(path) if ord(c) >= 0x20)
    for folder in ("game", "app"):
        for path in sorted((root / folder).rglob("*")):
            if path.suffix in (".cpp", ".h"):
                for literal in STRING_LITERAL.findall(text_of(path)):
                    points.update(ord(c) for c in literal if ord(c) > 0x7E)
    return points


def main(argv):
    if len(argv) not in (5, 6):
        sys.exit(__doc__)
    tool, root, font, out = argv[1], pathlib.Path(argv[2]), pathlib.Path(argv[3]), pathlib.Path(argv[4])
    number = argv[5] if len(argv) == 6 else "0"
    points = wanted_codepoints(root)
    out.parent.mkdir(parents=True, exist_ok=True)
    unicodes = out.with_suffix(".unicodes")
    unicodes.write_text("\n".join(f"U+{p:04X}" for p in sorted(points)) + "\n", encoding="ascii")
    done = subprocess.run([tool, str(font), f"--font-number={number}", f"--unicodes-file={unicodes}",
                           "--layout-features=*", "--notdef-outline", f"--output-file={out}"])
    unicodes.unlink()
    if done.returncode != 0:
        sys.exit(f"subset_fallback.py: {tool} failed on {font} ({done.returncode})")
    print(f"subset_fallback.py: {len(points)} characters asked, {out.stat().st_size} bytes in {out.name}")


if __name__ == "__main__":
    main(sys.argv)
