#!/usr/bin/env python3
"""Checks the layers of the tree against the build's own record of its targets.

Rules:
  1. platform/ never includes from src/.
  2. Library links go downward only: platform < config < Model < server < import < ui <
     templates/base (with the other screens: every folder of src/ not named here) < the template
     families < report < opening, login, shell, settings < app, and no two libraries reach each other (no
     cycle). So a template family registers with the dispatch below it and never reaches the
     report screen that uses its pages.
  3. A source includes only headers of its own target or of a target it links (directly or
     through others), so an include from a layer above, or from a neighbour the target does not
     name, fails here even where the include path would let it compile.
  4. A library that does not name QtWidgets links no library that does.

The manifest is written by CMake (zenlark_write_layer_manifest): one line per target with its
kind, folder, Qt modules and direct links. Exit status 1 with one line per finding.
"""

import argparse
import os
import re
import sys

# The first prefix that holds a folder gives its rank.
RANKS = [
    ("platform", 0),
    ("src/config", 1),
    ("src/Model", 2),
    ("src/server", 3),
    ("src/import", 4),
    ("src/ui", 5),
    ("src/templates/base", 6),
    ("src/templates", 7),
    ("src/report", 8),
    ("src/opening", 9),
    ("src/login", 9),
    ("src/shell", 9),
    ("src/settings", 9),
    ("src/app", 10),
    ("src", 6),
]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".cpp", ".hpp", ".cc")


def rank_of(folder):
    for prefix, rank in RANKS:
        if folder == prefix or folder.startswith(prefix + "/"):
            return rank
    return None


def read_manifest(path, root):
    targets = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, kind, folder, modules, links = (line.split("\t") + [""] * 5)[:5]
            folder = os.path.relpath(folder, root)
            targets[name] = {
                "kind": kind,
                "folder": folder,
                "qt": set(filter(None, modules.split(","))),
                # Links made from another folder carry "::@" markers; the rest are names.
                "links": [l for l in links.split(",") if l and not l.startswith("::@")],
            }
    for t in targets.values():
        t["links"] = [l for l in t["links"] if l in targets]
    return targets


def closure(targets, name):
    seen, stack = set(), list(targets[name]["links"])
    while stack:
        n = stack.pop()
        if n not in seen:
            seen.add(n)
            stack.extend(targets[n]["links"])
    return seen


def owner_of(path, folders):
    """The target whose folder is the deepest one holding `path`."""
    best = None
    d = os.path.dirname(path)
    for name, folder in folders.items():
        if d == folder or d.startswith(folder + "/"):
            if best is None or len(folder) > len(folders[best]):
                best = name
    return best


def resolve(include, source, root):
    for base in (os.path.dirname(source), root, os.path.join(root, "src")):
        candidate = os.path.normpath(os.path.join(base, include))
        if os.path.isfile(candidate):
            return os.path.relpath(candidate, root)
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--manifest", required=True)
    parser.add_argument("--root", required=True)
    args = parser.parse_args()
    root = os.path.realpath(args.root)
    targets = read_manifest(args.manifest, root)
    product = {n: t for n, t in targets.items() if t["kind"] in ("library", "executable")
               and (t["folder"].startswith("src") or t["folder"].startswith("platform"))}
    folders = {n: t["folder"] for n, t in product.items() if t["kind"] == "library"}
    findings = []

    for name, t in product.items():
        if t["kind"] != "library":
            continue
        mine = rank_of(t["folder"])
        for link in t["links"]:
            other = targets[link]
            theirs = rank_of(other["folder"])
            if mine is not None and theirs is not None and theirs > mine:
                findings.append(f"{name} ({t['folder']}) links {link} ({other['folder']}), a layer above it")
            if "Widgets" not in t["qt"] and "Widgets" in other["qt"]:
                findings.append(f"{name} names no QtWidgets but links {link}, which does")
        if name in closure(targets, name):
            findings.append(f"{name} reaches itself through its links (a cycle)")

    for name, t in product.items():
        reach = closure(targets, name) | {name}
        folder = os.path.join(root, t["folder"])
        entries = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        for entry in entries:
            source = os.path.join(folder, entry)
            if not entry.endswith(SOURCE_SUFFIXES) or not os.path.isfile(source):
                continue
            with open(source, encoding="utf-8", errors="replace") as f:
                text = f.read()
            for include in INCLUDE.findall(text):
                header = resolve(include, source, root)
                if header is None:
                    continue  # generated, or outside the tree
                where = os.path.relpath(source, root)
                if t["folder"].startswith("platform") and header.startswith("src/"):
                    findings.append(f"{where}: includes {include}; platform/ never includes src/")
                    continue
                owner = owner_of(header, folders)
                if owner is None or owner in reach:
                    continue
                findings.append(f"{where}: includes {include} of {owner}, which {name} does not link")

    for line in findings:
        print(line)
    if findings:
        print(f"{len(findings)} layer finding(s)", file=sys.stderr)
        return 1
    print(f"layers hold for {len(product)} targets")
    return 0


if __name__ == "__main__":
    sys.exit(main())
