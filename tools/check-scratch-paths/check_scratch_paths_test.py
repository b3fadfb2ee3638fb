#!/usr/bin/env python3
"""The scratch-path check finds each kind of fixed path in a small tree of its own, and passes a
sound one."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))

FAULTY = [
    ('QDir().mkpath(QStringLiteral("/tmp/nav-grabs"));', "literal"),
    ('harness.saveGrab(QStringLiteral("/tmp/x.png"));', "literal"),
    ('const char *p = "/var/tmp/zenlark";', "literal"),
    ('QFile f("/dev/shm/queue");', "literal"),
    ('const QString folder = QDir::tempPath() + QStringLiteral("/pager-grabs");', "tempPath"),
    ('QFile f(QDir::tempPath() + "/state.plist");', "tempPath"),
]

SOUND = [
    'QTemporaryDir root(QDir::tempPath() + QStringLiteral("/zenlark-test-XXXXXX"));',
    'EXPECT_TRUE(tests::saveGrab(harness.grab(), QStringLiteral("drilled-tablet")));',
    'labelWith("pixmap", "<pixmap>  /tmp/photo.png</pixmap>");',
    '{"file addresses have no host", "file:///tmp/a", "file:///tmp/a", false},',
    'EXPECT_FALSE(path.startsWith(QDir::tempPath() + QStringLiteral("/x"))); // scratch-path: read only',
    'const QString tmpdir = tests::dataRoot() + QStringLiteral("/tmp/cache");',
]


def run(lines):
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "SomeTest.cpp"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        result = subprocess.run([sys.executable, os.path.join(HERE, "check_scratch_paths.py"), "--root", root],
                                capture_output=True, text=True)
        return result.returncode, result.stdout


def main():
    failures = []
    for line, kind in FAULTY:
        code, out = run([line])
        if code != 1 or out.count("\n") != 1:
            failures.append(f"not found ({kind}): {line}\n{out}")
    code, out = run(SOUND)
    if code != 0:
        failures.append("sound lines reported:\n" + out)
    for failure in failures:
        print(failure)
    print(f"{len(FAULTY) + 1 - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
