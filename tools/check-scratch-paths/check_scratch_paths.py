#!/usr/bin/env python3
"""Finds test sources that name a fixed scratch path: a literal folder under the system's
temporary directory, or a fixed name right under QDir::tempPath().

Such a path works only on the machine where an earlier run left the folder behind, and two runs
side by side write into each other's files. Tests write under their own data folder
(tests::dataRoot()), a unique QTemporaryDir, or the grab folder the test support makes.

A line that only compares against such a path (it writes nothing) says so with a comment
containing "scratch-path: read only". Exit status 1 with one line per finding.
"""

import argparse
import os
import re
import sys

SOURCE_ENDINGS = (".cpp", ".h", ".hpp", ".cc")
# A string literal whose text starts at a shared temporary folder.
LITERAL = re.compile(r'"(?:/tmp|/var/tmp|/dev/shm)(?:/|")')
# A literal appended to another path ("root + "/tmp/x"") is a part of that path, not a folder of its own.
APPENDED = re.compile(r'\+\s*(?:QStringLiteral|QLatin1String|QString)?\(?\s*$')
# A fixed name under the temporary directory: tempPath() + "/name" without a unique template.
UNDER_TEMP = re.compile(r'tempPath\(\)\s*\+\s*(?:QStringLiteral|QLatin1String|QString)?\(?\s*"(/[^"]*)"')
WAIVER = "scratch-path: read only"


def findings(root):
    for folder, _, files in os.walk(root):
        for name in sorted(files):
            if not name.endswith(SOURCE_ENDINGS):
                continue
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    if WAIVER in line:
                        continue
                    if any(not APPENDED.search(line[:m.start()]) for m in LITERAL.finditer(line)):
                        yield f"{path}:{number}: a literal path under the shared temporary folder: {line.strip()}"
                        continue
                    for match in UNDER_TEMP.finditer(line):
                        if "XXXXXX" not in match.group(1):
                            yield f"{path}:{number}: a fixed name under QDir::tempPath(): {line.strip()}"


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--root", required=True, help="the folder of test sources to read")
    args = parser.parse_args()
    found = list(findings(args.root))
    for line in found:
        print(line)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
