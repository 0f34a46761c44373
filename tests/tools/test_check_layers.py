"""The layer check on small source trees: a tree that keeps the layers passes, and each kind of
include the check exists for is caught and named."""

import os
import subprocess
import sys
import tempfile
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                      "check-layers.py")

# Files every tree holds: each layer includes one it may use.
CLEAN = {
    "platform/core/Paths.h": "#pragma once\n#include <string>\n",
    "platform/Window.h": '#include "platform/core/Paths.h"\n#include <QWidget>\n',
    "categories/Loaders.cpp": '#include "platform/core/Paths.h"\n#include "state/ProgramState.h"\n',
    "state/ProgramState.h": "#pragma once\n",
    "app/TestApp.cpp": '#include "window/TestWindow.h"\n#include "categories/Loaders.h"\n',
    "window/TestWindow.h": '#include "platform/Window.h"\n',
}


# The tree's own layer table, so that the planted trees keep the layers the tree keeps.
with open(os.path.join(os.path.dirname(SCRIPT), "..", "cmake", "layers.txt"),
          encoding="utf-8") as table:
    CLEAN["cmake/layers.txt"] = table.read()

# A few of Qt's headers, in folders of the modules they belong to.
QT = {"QtCore/QString": "", "QtCore/Qt": "", "QtWidgets/QWidget": "", "QtGui/QPixmap": ""}

# ARCHITECTURE.md's layer tables, in the form of the tree's page, for two layers of a smaller
# table.
SMALL_TABLE = "platform/core | | Core\nplatform | platform/core | Core Widgets\n"
SMALL_PAGE = """| Folder | Target | Uses | What it holds |
|---|---|---|---|
| `platform/core/` | `core` | Qt Core | files |
| `platform/` | `platform` | `platform/core`, Qt Core and Widgets | widgets |
"""
SMALL = {"cmake/layers.txt": SMALL_TABLE, "ARCHITECTURE.md": SMALL_PAGE,
         "platform/Window.h": '#include "platform/core/Paths.h"\n#include <QWidget>\n'}


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for rel, text in {**files, **{f"qt/{h}": t for h, t in QT.items()}}.items():
            path = os.path.join(root, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        done = subprocess.run([sys.executable, SCRIPT, "--qt-include", os.path.join(root, "qt"),
                               root], capture_output=True, text=True)
        return done.returncode, done.stderr


class CheckLayers(unittest.TestCase):
    def test_a_tree_that_keeps_the_layers_passes(self):
        code, err = run(CLEAN)
        self.assertEqual((code, err), (0, ""))

    def test_each_fault_is_caught_and_named(self):
        cases = [
            # (planted file, its text, what the report names)
            ("platform/core/TextCodec.cpp", '#include "platform/Window.h"\n',
             'platform/core/TextCodec.cpp:1: platform/core may not include "platform/Window.h"'),
            ("categories/Loaders.h", '#pragma once\n#include "window/TestWindow.h"\n',
             'categories/Loaders.h:2: categories may not include "window/TestWindow.h"'),
            ("state/State.cpp", '#include <app/TestApp.h>\n',
             'state/State.cpp:1: state may not include "app/TestApp.h"'),
            ("merge/Merge.cpp", '#include "../app/TestApp.h"\n',
             'merge/Merge.cpp:1: "../app/TestApp.h" climbs folders'),
            ("merge/Merge.cpp", '#include "Merge.h"\n',
             'merge/Merge.cpp:1: "Merge.h" has no folder'),
            ("merge/Merge.cpp", '#include "newfolder/Thing.h"\n',
             '"newfolder/Thing.h" is in a folder that is not in the layer table'),
            ("newfolder/Thing.cpp", "int x;\n",
             "newfolder/Thing.cpp: its folder is not in the layer table"),
            ("categories/Loaders.cpp", "#include <QtWidgets/QWidget>\n",
             "categories/Loaders.cpp:1: categories may not include <QtWidgets/QWidget> (Qt Widgets)"),
            ("categories/Loaders.cpp", "#include <QWidget>\n",
             "categories/Loaders.cpp:1: categories may not include <QWidget> (Qt Widgets)"),
            ("categories/Loaders.cpp", "#include <QtWidgets>\n",
             "categories/Loaders.cpp:1: categories may not include <QtWidgets> (Qt Widgets)"),
            ("state/ProgramState.h", "#include <Qt>\n",
             "state/ProgramState.h:1: state may not include <Qt> (Qt Core)"),
            ("substitute/Marks.cpp", "#include <QPixmap>\n",
             "substitute/Marks.cpp:1: substitute may not include <QPixmap> (Qt Gui)"),
            ("categories/Loaders.cpp", "#include <QNoSuchThing>\n",
             "<QNoSuchThing> looks like Qt's but is in no Qt module found"),
        ]
        for rel, text, reported in cases:
            with self.subTest(rel=rel, text=text):
                code, err = run({**CLEAN, rel: text})
                self.assertEqual(code, 1)
                self.assertIn(reported, err)

    def test_qt_headers_of_the_layers_own_modules_pass(self):
        code, err = run({**CLEAN, "platform/qtcore/Codec.cpp": "#include <QString>\n#include <vector>\n",
                         "tests/T.cpp": "#include <QtWidgets/QWidget>\n#include <gtest/gtest.h>\n"})
        self.assertEqual((code, err), (0, ""))

    def test_architecture_tables_are_held_to_the_layer_table(self):
        self.assertEqual(run(SMALL), (0, ""))
        cases = [
            # (what the page says instead, what the report names)
            (("| `core` | Qt Core |", "| `core` | `platform`, Qt Core |"),
             "ARCHITECTURE.md:3: platform/core/ uses platform here, nothing in"),
            (("Qt Core and Widgets", "Qt Core, Gui and Widgets"),
             "ARCHITECTURE.md:4: platform/ includes Qt Core, Gui, Widgets here, Core, Widgets in"),
            (("| `platform/` | `platform` | `platform/core`, Qt Core and Widgets | widgets |\n", ""),
             "ARCHITECTURE.md: platform/ has no row in its layer tables"),
            (("`platform/` |", "`platform/`, `app/` |"),
             "ARCHITECTURE.md:4: app/ is not in the layer table"),
        ]
        for (old, new), reported in cases:
            with self.subTest(page=new):
                code, err = run({**SMALL, "ARCHITECTURE.md": SMALL_PAGE.replace(old, new)})
                self.assertEqual(code, 1)
                self.assertIn(reported, err)

    def test_build_trees_are_not_read(self):
        for tree in ("build-asan", "cmake-build-debug"):
            with self.subTest(tree=tree):
                code, err = run({**CLEAN, f"{tree}/CMakeCache.txt": "",
                                 f"{tree}/app/Generated.cpp": '#include "../x.h"\n'})
                self.assertEqual((code, err), (0, ""))


if __name__ == "__main__":
    unittest.main()
