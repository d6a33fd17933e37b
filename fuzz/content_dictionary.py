#!/usr/bin/env python3
"""Prints a libFuzzer dictionary for fuzz_content: every key and short text of the content files
under the folder given (component types, field names, resource paths, enumeration values), the
loader names of the input's first line and the names of the fuzzer's own files, so mutations
swap in words the readers know instead of waiting to guess them byte by byte.

    python3 fuzz/content_dictionary.py assets > content.dict
"""
import json
import pathlib
import sys

LOADERS = ["template", "scene", "scenes", "layers", "check", "format",
           "SettingsData", "Palette", "FontSettings", "TextSettingsData", "SoundBank",
           "material", "animator"]


def words(value, found):
    if isinstance(value, dict):
        for key, member in value.items():
            found.add(key)
            words(member, found)
    elif isinstance(value, list):
        for member in value:
            words(member, found)
    elif isinstance(value, str) and len(value) <= 64:
        found.add(value)


def quoted(token):
    out = []
    for byte in token.encode("utf-8"):
        char = chr(byte)
        if char in '\\"':
            out.append("\\" + char)
        elif 32 <= byte < 127:
            out.append(char)
        else:
            out.append("\\x%02X" % byte)
    return '"' + "".join(out) + '"'


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "assets")
    found = set()
    for file in sorted(root.rglob("*.json")):
        try:
            words(json.loads(file.read_text(encoding="utf-8")), found)
        except (ValueError, UnicodeDecodeError):
            continue
    tokens = {'"' + word + '"' for word in found if word}
    tokens |= {"#" + loader + "\n" for loader in LOADERS}
    tokens |= {'"Fuzz/%d"' % i for i in range(4)} | {"\0"}
    tokens |= {"1e39", "1e400", "-0", "2147483648", "18446744073709551616", "NaN", "Infinity"}
    for token in sorted(tokens):
        print(quoted(token))


if __name__ == "__main__":
    main()
