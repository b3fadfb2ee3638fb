#!/usr/bin/env python3
"""The layer check finds each kind of violation in a small tree of its own, and passes a sound one."""

import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


def write(root, path, text=""):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        f.write(text)


def run(root, manifest_lines):
    manifest = os.path.join(root, "layers.tsv")
    with open(manifest, "w", encoding="utf-8") as f:
        for name, kind, folder, qt, links in manifest_lines:
            f.write(f"{name}\t{kind}\t{os.path.join(root, folder)}\t{qt}\t{links}\n")
    result = subprocess.run([sys.executable, os.path.join(HERE, "check_layers.py"), "--manifest", manifest,
                             "--root", root], capture_output=True, text=True)
    return result.returncode, result.stdout


def sound_tree(root):
    write(root, "platform/base/Base.h")
    write(root, "src/Model/Thing.h", '#include "platform/base/Base.h"\n')
    write(root, "src/server/Client.cpp", '#include "Model/Thing.h"\n#include "server/Client.h"\n')
    write(root, "src/server/Client.h")
    return [
        ("platform_base", "library", "platform/base", "Core", ""),
        ("model", "library", "src/Model", "Core,Gui,Widgets", "platform_base,Qt6::Core"),
        ("server", "library", "src/server", "Core", "model,::@(0x1),platform_base"),
    ]


CASES = [
    # (what is wrong, change to the sound tree, expected text of the finding); the sound tree's
    # server names QtWidgets, so that only the case's own change is wrong.
    ("an include from the layer above",
     lambda root, m: write(root, "src/Model/Thing.cpp", '#include "server/Client.h"\n'),
     "src/Model/Thing.cpp: includes server/Client.h of server"),
    ("platform including src",
     lambda root, m: write(root, "platform/base/Base.cpp", '#include "Model/Thing.h"\n'),
     "platform/ never includes src/"),
    ("a link to the layer above",
     lambda root, m: m.__setitem__(1, ("model", "library", "src/Model", "Core,Gui,Widgets", "server")),
     "model (src/Model) links server (src/server), a layer above it"),
    ("a UI-free library linking a widget library",
     lambda root, m: m.__setitem__(2, ("server", "library", "src/server", "Core", "model")),
     "server names no QtWidgets but links model"),
    ("a template family reaching the report screen",
     lambda root, m: (write(root, "src/report/Dispatch.h"),
                      write(root, "src/templates/lists/Lists.cpp", '#include "report/Dispatch.h"\n'),
                      m.extend([("report", "library", "src/report", "Core,Gui,Widgets", "model"),
                                ("templates_lists", "library", "src/templates/lists", "Core,Gui,Widgets", "model,report")])),
     "templates_lists (src/templates/lists) links report (src/report), a layer above it"),
    ("a template family including the report screen without linking it",
     lambda root, m: (write(root, "src/report/Dispatch.h"),
                      write(root, "src/templates/lists/Lists.cpp", '#include "report/Dispatch.h"\n'),
                      m.extend([("report", "library", "src/report", "Core,Gui,Widgets", "model"),
                                ("templates_lists", "library", "src/templates/lists", "Core,Gui,Widgets", "model")])),
     "src/templates/lists/Lists.cpp: includes report/Dispatch.h of report"),
    ("a cycle inside one layer",
     lambda root, m: m.extend([("a", "library", "src/Model/A", "Core", "b"), ("b", "library", "src/Model/B", "Core", "a")]),
     "a reaches itself through its links"),
]


def main():
    failures = 0
    with tempfile.TemporaryDirectory() as root:
        manifest = sound_tree(root)
        manifest[2] = ("server", "library", "src/server", "Core,Gui,Widgets", "model,::@(0x1),platform_base")
        code, out = run(root, manifest)
        if code != 0:
            print(f"sound tree: expected no finding, got:\n{out}")
            failures += 1
    for what, change, expected in CASES:
        with tempfile.TemporaryDirectory() as root:
            manifest = sound_tree(root)
            manifest[2] = ("server", "library", "src/server", "Core,Gui,Widgets", "model,::@(0x1),platform_base")
            change(root, manifest)
            code, out = run(root, manifest)
            if code == 0 or expected not in out:
                print(f"{what}: expected a finding with {expected!r}, got exit {code}:\n{out}")
                failures += 1
    print(f"{len(CASES) + 1 - failures} of {len(CASES) + 1} cases hold")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
