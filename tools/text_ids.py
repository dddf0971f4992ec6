"""Writes a C++ header of text ids for each file of content/text/.

Usage: text_ids.py CONTENT_TEXT_FOLDER HEADER_FOLDER

A header holds ids only and is rewritten only when it changes, so rewording a text recompiles nothing.
pelmora-pack checks the rows in full; this stops only at a row it cannot read.
"""

import json
import re
import sys
from pathlib import Path

FIELD = r"((?:[^|\\]|\\.)*)"
ROW = re.compile(rf"(k\w+)\s*\|{FIELD}\|{FIELD}\|{FIELD}", re.ASCII)
ESCAPES = {"n": "\n", "s": " "}
SPACE = " \t\r"


def derive_id(name):
    """The same as pack::DeriveTextId."""
    digest = 0xCBF29CE484222325  # FNV-1a
    for byte in name.encode():
        digest = (digest ^ byte) * 0x100000001B3 % 2**64
    return f"9{digest % 10**10:010}"


def constants(source):
    for number, line in enumerate(source.read_text("utf-8", "replace").split("\n"), 1):
        line = line.strip(SPACE)
        if not line or line.startswith("#"):
            continue
        row = ROW.fullmatch(line)
        if not row:
            sys.exit(f"{source}:{number}: error: expected: kName | id | 中文 | English")
        name, text_id, chinese, _ = (field.strip(SPACE) for field in row.groups())
        if text_id == "=":
            text_id = re.sub(r"\\(.)", lambda escape: ESCAPES.get(escape[1], escape[1]), chinese)
        literal = json.dumps(text_id or derive_id(name), ensure_ascii=False)
        yield f"inline constexpr const char* {name} = {literal};\n"


def header(source):
    return (
        f"// Generated from content/text/{source.name}.\n#pragma once\n\n"
        f"namespace text {{\n\n{''.join(constants(source))}\n}}  // namespace text\n"
    )


def main(sources, headers):
    headers.mkdir(parents=True, exist_ok=True)
    wanted = {headers / f"{source.stem}.h": header(source) for source in sources.glob("*.txt")}
    for stale in set(headers.glob("*.h")) - wanted.keys():
        stale.unlink()
    for path, code in wanted.items():
        if not path.exists() or path.read_text("utf-8") != code:
            path.write_text(code, "utf-8")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(Path(sys.argv[1]), Path(sys.argv[2]))
