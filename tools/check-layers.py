#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not use.

Every C++ file of the program belongs to the folder it is in, and every folder to a layer of the
table below (the longest folder of the table that holds it). A layer may include its own headers
and those of the layers it uses, directly or through another layer; nothing else. Includes are
written "folder/File.h" from the source root, so a header's layer is read from its path the same
way. Refused as well: includes that climb ("../"), a bare "File.h", and files or headers of a
folder that is not in the table (a new folder gets its line here when it is made).

The same table, written as target dependencies, is in the CMakeLists.txt files: there each
target sees only the include roots of the targets it links, so most upward includes do not even
compile; this check also covers headers that happen to compile and folders the build does not
see. ARCHITECTURE.md explains the layers.

Usage: check-layers.py [ROOT]   (ROOT: the source root; default: the folder above this script)
"""

import os
import re
import sys

# layer: the layers it uses directly (what they use may be used too).
LAYERS = {
    "platform/core": [],
    "platform": ["platform/core"],
    "state": [],
    "resources": ["platform"],
    "categories": ["platform/core", "state"],
    "categories/dialogs": ["categories", "platform", "resources"],
    "window": ["platform", "state"],
    "substitute": ["window", "categories", "resources"],
    "merge": ["substitute"],
    "automerge/core": ["platform/core", "state"],
    "automerge": ["automerge/core", "window", "categories", "resources"],
    "app": ["substitute", "merge", "automerge", "categories/dialogs"],
    "tools/cats": ["categories", "automerge/core"],
    "tools/dict": ["categories", "resources"],
    "tools/gallery": ["resources"],
    "packaging": ["resources"],
    "tests": ["app", "tools/dict", "tools/gallery", "tools/cats", "fuzz"],
    "bench": ["app"],
    "fuzz": ["app", "tools/cats"],
}

# Folders that hold no C++ of the program (data, scripts, build trees).
SKIPPED = {".git", "data", "man", "tools/catgen"}
SOURCE = re.compile(r".*\.(h|hpp|cpp|cc|xpm)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def uses(layer):
    """The layers a layer may include: itself and all it uses, directly or not."""
    seen, todo = set(), [layer]
    while todo:
        current = todo.pop()
        if current not in seen:
            seen.add(current)
            todo.extend(LAYERS[current])
    return seen


def layer_of(path):
    """The layer of a path from the source root, or None when its folder is not in the table."""
    best = None
    for layer in LAYERS:
        if path.startswith(layer + "/") and (best is None or len(layer) > len(best)):
            best = layer
    return best


def top_folders():
    return {layer.split("/")[0] for layer in LAYERS}


def check_file(root, rel):
    """The faults of one file, as "file:line: text" strings."""
    faults = []
    layer = layer_of(rel)
    if layer is None:
        return [f"{rel}: its folder is not in the layer table (tools/check-layers.py)"]
    allowed = uses(layer)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m is None:
                continue
            quote, name = m.group(1), m.group(2)
            where = f"{rel}:{number}"
            if quote == "<" and name.split("/")[0] not in top_folders():
                continue  # a system or Qt header
            if name.startswith("../") or "/../" in name or name.startswith("./"):
                faults.append(f'{where}: "{name}" climbs folders; write "folder/File.h"')
                continue
            if "/" not in name:
                faults.append(f'{where}: "{name}" has no folder; write "folder/File.h"')
                continue
            target = layer_of(name)
            if target is None:
                faults.append(f'{where}: "{name}" is in a folder that is not in the layer table')
            elif target not in allowed:
                faults.append(f'{where}: {layer} may not include "{name}" ({target}); '
                              f"it uses {', '.join(sorted(allowed))}")
    return faults


def sources(root):
    for dirpath, dirnames, filenames in os.walk(root):
        rel_dir = os.path.relpath(dirpath, root)
        rel_dir = "" if rel_dir == "." else rel_dir.replace(os.sep, "/")
        # Build trees (build, build-asan, an IDE's) hold generated and copied files. Links are
        # not followed, so the include roots of a build tree are never read either.
        dirnames[:] = sorted(
            d for d in dirnames
            if not d.startswith("build") and not d.startswith(".")
            and not os.path.exists(os.path.join(dirpath, d, "CMakeCache.txt"))
            and (f"{rel_dir}/{d}" if rel_dir else d) not in SKIPPED)
        for name in sorted(filenames):
            if SOURCE.match(name):
                yield f"{rel_dir}/{name}" if rel_dir else name


def check(root):
    faults = []
    for rel in sources(root):
        faults.extend(check_file(root, rel))
    return faults


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    faults = check(root)
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} include(s) break the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
