#!/usr/bin/env python3
"""Fails when a source file includes a header of a layer it may not use, or a Qt module's
header its layer does not include, or when ARCHITECTURE.md's layer tables say otherwise.

The layer table is kept once, in cmake/layers.txt: every folder of C++ in the tree, the layers
it uses directly and the Qt modules its own files may include. Every C++ file belongs to the
folder it is in, and every folder to a layer of the table (the longest folder of the table that
holds it). A layer may include its own headers and those of the layers it uses, directly or
through another layer; nothing else. Includes are written "folder/File.h" from the source root,
so a header's layer is read from its path the same way. Refused as well: includes that climb
("../"), a bare "File.h", files or headers of a folder that is not in the table (a new folder
gets its line there when it is made), and a Qt header (<QWidget> or <QtWidgets/QWidget>) of a
module the file's layer does not name. A bare Qt header's module is found in the Qt headers
(--qt-include, or where the system keeps them).

The CMakeLists.txt files link the same table as target dependencies: there each target sees
only the include roots of the targets it links, so most upward includes do not even compile;
this check also covers headers that happen to compile and folders the build does not see.
ARCHITECTURE.md explains the layers; its tables of folders must name the same uses and Qt
modules as the table, row by row.

Usage: check-layers.py [--qt-include DIR] [ROOT]
  ROOT: the source root (default: the folder above this script); DIR: Qt's include folder, the
  one that holds QtCore/ and QtWidgets/.
"""

import glob
import os
import re
import subprocess
import sys

TABLE = "cmake/layers.txt"


def read_table(root):
    """The table of ROOT/cmake/layers.txt: {layer: ([uses], {Qt modules})}."""
    table = {}
    with open(os.path.join(root, TABLE), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            cells = [cell.strip() for cell in line.split("|")]
            if len(cells) != 3 or not cells[0]:
                raise ValueError(f"{TABLE}:{number}: write 'folder | uses | Qt modules'")
            table[cells[0]] = (cells[1].split(), set(cells[2].split()))
    for layer, (used, _) in table.items():
        for other in used:
            if other not in table:
                raise ValueError(f"{TABLE}: {layer} uses {other}, which has no line")
    return table


LAYERS = {}
QT_MODULES = {}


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


def qt_include_dirs(given):
    """Where Qt's module folders are: the folder given, or where qmake says, or the usual ones."""
    if given:
        return [given]
    found = []
    for qmake in ("qmake6", "qmake"):
        try:
            done = subprocess.run([qmake, "-query", "QT_INSTALL_HEADERS"], capture_output=True,
                                  text=True, check=False)
        except OSError:
            continue
        if done.returncode == 0 and done.stdout.strip():
            found.append(done.stdout.strip())
            break
    found += glob.glob("/usr/include/*/qt6") + ["/usr/include/qt6"]
    return [d for d in found if os.path.isdir(d)]


class QtHeaders:
    """The Qt module of an include of a Qt header: "Widgets" for <QWidget> and
    <QtWidgets/QWidget>; None for a header that is not Qt's."""

    def __init__(self, dirs):
        self.dirs = dirs
        self.known = {}

    def module(self, name):
        first = name.split("/")[0]
        if not re.fullmatch(r"Q[A-Za-z0-9_]*", first):
            return None
        if "/" in name or re.fullmatch(r"Qt[A-Z][A-Za-z]*", name):
            # <QtWidgets/QWidget>, or a module's own header <QtWidgets>
            return first[2:] if first.startswith("Qt") and len(first) > 2 else None
        if name not in self.known:
            hits = [os.path.basename(os.path.dirname(h)) for d in self.dirs
                    for h in sorted(glob.glob(os.path.join(d, "Qt*", name)))]
            self.known[name] = hits[0][2:] if hits else "?"
        return self.known[name]


def check_file(root, rel, qt):
    """The faults of one file, as "file:line: text" strings."""
    faults = []
    layer = layer_of(rel)
    if layer is None:
        return [f"{rel}: its folder is not in the layer table ({TABLE})"]
    allowed = uses(layer)
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if m is None:
                continue
            quote, name = m.group(1), m.group(2)
            where = f"{rel}:{number}"
            if quote == "<" and name.split("/")[0] not in top_folders():
                module = qt.module(name)
                if module == "?":
                    faults.append(f"{where}: <{name}> looks like Qt's but is in no Qt module "
                                  f"found (pass --qt-include)")
                elif module is not None and module not in QT_MODULES[layer]:
                    may = ", ".join(sorted(QT_MODULES[layer])) or "none"
                    faults.append(f"{where}: {layer} may not include <{name}> (Qt {module}); "
                                  f"its Qt modules: {may}")
                continue  # otherwise a system header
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


ROW = re.compile(r"^\|\s*(`[^|]*/`(?:\s*,\s*`[^|]*/`)*)\s*\|")
QT_NAMES = re.compile(r"\bQt ((?:Core|Gui|Widgets|Test)(?:(?:, | and )(?:Core|Gui|Widgets|Test))*)")


def check_architecture(root):
    """The faults of ARCHITECTURE.md's layer tables against the table: a row of a folder of
    the table names its uses (the layers in backquotes in the "Uses" column) and its Qt modules
    ("Qt Core, Gui, Widgets") as the table does, and every layer has a row."""
    path = os.path.join(root, "ARCHITECTURE.md")
    if not os.path.exists(path):
        return []
    faults, rows = [], set()
    header = None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            cells = [c.strip() for c in line.strip().strip("|").split("|")]
            if line.startswith("|") and "Uses" in cells:
                header = cells
                continue
            if header is None or not ROW.match(line):
                if not line.startswith("|"):
                    header = None
                continue
            row = dict(zip(header, cells))
            for folder in re.findall(r"`([^`]*)/`", row.get("Folder", "")):
                where = f"ARCHITECTURE.md:{number}"
                if folder not in LAYERS:
                    faults.append(f"{where}: {folder}/ is not in the layer table ({TABLE})")
                    continue
                rows.add(folder)
                said = {u.rstrip("/") for u in re.findall(r"`([^`]*)`", row.get("Uses", ""))
                        if u.rstrip("/") in LAYERS}
                if said != set(LAYERS[folder]):
                    faults.append(f"{where}: {folder}/ uses {', '.join(sorted(said)) or 'nothing'}"
                                  f" here, {', '.join(sorted(LAYERS[folder])) or 'nothing'} "
                                  f"in {TABLE}")
                qt_said = set()
                for names in QT_NAMES.findall(row.get("Uses", "")):
                    qt_said |= set(re.split(r", | and ", names))
                if qt_said != QT_MODULES[folder]:
                    faults.append(f"{where}: {folder}/ includes Qt "
                                  f"{', '.join(sorted(qt_said)) or 'nothing'} here, "
                                  f"{', '.join(sorted(QT_MODULES[folder])) or 'nothing'} "
                                  f"in {TABLE}")
    for layer in LAYERS:
        if layer not in rows:
            faults.append(f"ARCHITECTURE.md: {layer}/ has no row in its layer tables")
    return faults


def check(root, qt_dirs=None):
    table = read_table(root)
    LAYERS.clear()
    QT_MODULES.clear()
    for layer, (used, modules) in table.items():
        LAYERS[layer] = used
        QT_MODULES[layer] = modules
    qt = QtHeaders(qt_include_dirs(qt_dirs))
    faults = []
    for rel in sources(root):
        faults.extend(check_file(root, rel, qt))
    return faults + check_architecture(root)


def main(argv):
    args = argv[1:]
    qt_dir = None
    if len(args) >= 2 and args[0] == "--qt-include":
        qt_dir, args = args[1], args[2:]
    root = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    try:
        faults = check(root, qt_dir)
    except (OSError, ValueError) as e:
        print(e, file=sys.stderr)
        return 1
    for fault in faults:
        print(fault, file=sys.stderr)
    if faults:
        print(f"{len(faults)} fault(s) against the layers", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
