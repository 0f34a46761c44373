#!/usr/bin/env python3
"""walk.py PROBE [DICT]: reads the editor's windows as a screen reader does, through AT-SPI.

The probe opens each window in turn and says "READY <name>"; for each, every control a user can
reach (focusable and showing) must have a non-empty name and a role. What a screen reader would
read is printed as an indented tree. The category editor DICT, when given, is read the same way.
Exit status 1 when a control has no name or no role.
"""
import os
import subprocess
import sys
import time

import pyatspi

BOUND = 30  # seconds to wait for a window to show in the tree

# The window each stop of the probe shows, by a part of its accessible name.
WINDOWS = {
    "main": "Tessarin - (Untitled)",
    "Category Type": "Category Type",
    "Directories": "Directories",
    "Categories": "Categories",
    "Auto Merge words": "Auto Merge",
    "Auto Merge categories": "Auto Merge",
    "Find": "Find",
    "Replace": "Replace",
    "Help": "Tessarin Help",
    "About": "A creativity editor",
}

faults = []


def app_of(pid):
    """The accessible application of process pid, once it is on the bus."""
    deadline = time.monotonic() + BOUND
    while time.monotonic() < deadline:
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                pass
        time.sleep(0.1)
    return None


def showing(acc):
    try:
        return acc.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def window_named(app, part):
    deadline = time.monotonic() + BOUND
    while time.monotonic() < deadline:
        for i in range(app.childCount):
            w = app.getChildAtIndex(i)
            if w is not None and showing(w) and part in (w.name or ""):
                return w
        time.sleep(0.1)
    return None


def walk(acc, where, depth, lines):
    """Checks acc and the showing part of its subtree; the reading goes into lines."""
    try:
        role = acc.getRole()
        role_name = acc.getRoleName()
        name = acc.name or ""
        state = acc.getState()
    except Exception as e:
        faults.append(f"{where}: an object that cannot be read ({e})")
        return
    lines.append(f"{'  ' * depth}{role_name} \"{name}\"")
    if state.contains(pyatspi.STATE_FOCUSABLE) and state.contains(pyatspi.STATE_SHOWING):
        if not name.strip():
            faults.append(f"{where}: a focusable {role_name} without a name")
        if role in (pyatspi.ROLE_INVALID, pyatspi.ROLE_UNKNOWN):
            faults.append(f"{where}: \"{name}\" without a role")
    # A long list's items say the same as its first ones.
    count = acc.childCount
    if role in (pyatspi.ROLE_LIST, pyatspi.ROLE_TABLE, pyatspi.ROLE_TREE) and count > 12:
        count = 12
    for i in range(count):
        child = acc.getChildAtIndex(i)
        if child is not None and showing(child):
            walk(child, f"{where} > {child.name or child.getRoleName()}", depth + 1, lines)


def read_window(app, stop, part):
    w = window_named(app, part)
    if w is None:
        faults.append(f"{stop}: no window named like \"{part}\" showed in the tree")
        return
    lines = []
    walk(w, stop, 0, lines)
    print(f"== {stop}")
    print("\n".join(lines), flush=True)


def main():
    probe = sys.argv[1]
    dict_program = sys.argv[2] if len(sys.argv) > 2 else ""
    p = subprocess.Popen([probe], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    app = None
    for line in p.stdout:
        line = line.strip()
        if line == "DONE":
            break
        if not line.startswith("READY "):
            continue
        stop = line[len("READY "):]
        if app is None:
            app = app_of(p.pid)
            if app is None:
                faults.append("the editor never showed on the accessibility bus")
                p.kill()
                break
        read_window(app, stop, WINDOWS.get(stop, stop))
        p.stdin.write("next\n")
        p.stdin.flush()
    try:
        p.wait(timeout=BOUND)
    except subprocess.TimeoutExpired:
        p.kill()
        faults.append("the editor did not end")

    if dict_program:
        d = subprocess.Popen([dict_program, "GEN1"])
        dapp = app_of(d.pid)
        if dapp is None:
            faults.append("the category editor never showed on the accessibility bus")
        else:
            read_window(dapp, "category editor", "GEN1")
        d.terminate()
        try:
            d.wait(timeout=BOUND)
        except subprocess.TimeoutExpired:
            d.kill()

    for f in faults:
        print("FAULT:", f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
