#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Reads the program as a screen reader does, through AT-SPI, and drives it the same way.

    screen_reader.py PROGRAM

Runs inside a session bus with the AT-SPI bus. Starts the program with Qt's accessibility
bridge on, prints each window's accessible tree, holds it
to the table of what a sighted user reads, presses Launch! through its action, listens to
the countdown's announcements and ends the run with Exit. Prints ok or FAILED per check
and ends with status 1 when one failed."""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

SPLASH = "Talvor Launch"
LAUNCH = "Talvor Launch: countdown"
COUNTDOWN = [" %d" % n for n in range(10, 0, -1)]
# Per window: (role, name, the parent's name, access key) for every text a sighted user
# reads and every picture; the window itself first, with no parent. None: no key asked.
# A name may be a set: the countdown's label reads what it shows when it is read, the
# stored "10" or a step, however long reading the tree takes on a loaded machine.
# Labels are listed in the order the eye reads them, which is the order they must be read.
EXPECTED = {
    SPLASH: [
        ("frame", SPLASH, None, None),
        ("panel", "Credits", SPLASH, None),
        ("label", "Arlen Vostrick", "Credits", None),
        ("label", "QVAN 2730: Section 601", "Credits", None),
        ("label", "March 25th, 1999", "Credits", None),
        ("push button", "Launch!", SPLASH, ""),
    ],
    LAUNCH: [
        ("frame", LAUNCH, None, None),
        ("image", "Lunar landscape", LAUNCH, None),
        ("panel", "Ground Zero", LAUNCH, None),
        ("label", frozenset(["10"] + COUNTDOWN), "Ground Zero", None),
        ("image", "Spacecraft", LAUNCH, None),
        ("image", "Flame", LAUNCH, None),
        ("image", "Exhaust cloud", LAUNCH, None),
        ("image", "Exhaust cloud", LAUNCH, None),
        ("push button", "Exit", LAUNCH, "Alt+X"),
    ],
}

failures = 0


def check(what, passed):
    global failures
    print(("ok: " if passed else "FAILED: ") + what, flush=True)
    if not passed:
        failures += 1
    return passed


def pump(seconds, until=lambda: False):
    """Runs the main loop for up to `seconds`, or until `until()` holds. Every limit
    allows for a loaded machine: the countdown's timeline stretches there (a tick that
    comes a period late counts the next period from then on) and starts are slow."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if until():
            return True
        if not context.iteration(False):
            time.sleep(0.01)
    return until()


def key_of(node):
    try:
        action = node.queryAction()
    except NotImplementedError:
        return None
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.getKeyBinding(i)
    return None


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) == "Press":
            return action.doAction(i)
    return False


def states(node):
    return {pyatspi.stateToString(s) for s in node.getState().getStates()}


def walk(node, parent=None, depth=0, rows=None, lines=None):
    """Every node under `node` as (role, name, parent's name, key, node), and the tree as
    a screen reader's user would have it read, one line a node."""
    rows = [] if rows is None else rows
    lines = [] if lines is None else lines
    role, name, key = node.getRoleName(), node.name, key_of(node)
    rows.append((role, name, parent, key, node))
    shown = "" if "showing" in states(node) else " (hidden)"
    text = "  " * depth + "%s %r" % (role, name)
    if node.description:
        text += " description %r" % node.description
    if key:
        text += " key %s" % key
    lines.append(text + shown)
    for child in node:
        walk(child, name, depth + 1, rows, lines)
    return rows, lines


def hold_to_table(window, title):
    rows, lines = walk(window)
    print("tree of the %s:" % title)
    print("\n".join("  " + line for line in lines), flush=True)
    expected = EXPECTED[title]
    check("the %s's window is a %s named %r (is a %s named %r)" %
          (title, expected[0][0], expected[0][1], rows[0][0], rows[0][1]),
          rows[0][:2] == expected[0][:2])
    left = [row[:4] for row in rows[1:]]
    read_at = {}  # where each expected label was read, per parent
    for role, name, parent, key in expected[1:]:
        names = name if isinstance(name, frozenset) else {name}
        found = next((row for row in left if row[0] == role and row[1] in names and row[2] == parent), None)
        told = name if not isinstance(name, frozenset) else "10 or a step of the countdown"
        check("%s %s in %r%s" % (role, repr(told) if told == name else told, parent,
                                 " (%r)" % found[1] if found and told != name else ""), found is not None)
        if found is None:
            continue
        if role == "label":
            read_at.setdefault(parent, []).append(rows.index(next(r for r in rows if r[:4] == found)))
        left.remove(found)
        if key is not None:
            check("%r's access key is %r (is %r)" % (name, key, found[3]), found[3] == key)
    for parent, places in read_at.items():
        check("the labels in %r are read as they are seen" % parent, places == sorted(places))
    for role, name, parent, _ in left:
        check("nothing unnamed: %s %r in %r" % (role, name, parent), name != "")
    return rows


def find_app(name, seconds):
    found = []

    def look():
        desktop = pyatspi.Registry.getDesktop(0)
        found[:] = [app for app in desktop if app is not None and app.name == name]
        return bool(found)

    pump(seconds, look)
    return found[0] if found else None


def shown_windows(app):
    return [window for window in app if "showing" in states(window)]


def main():
    program = sys.argv[1]
    # The program is started as a desktop starts it; only the bridge is asked for.
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    app_process = subprocess.Popen([program], env=env)
    try:
        return run(app_process)
    finally:
        if app_process.poll() is None:
            app_process.kill()
            app_process.wait()


def run(app_process):
    announced = []

    def on_name_changed(event):
        if event.source is not None and event.source.getRoleName() == "label":
            announced.append(event.source.name)

    pyatspi.Registry.registerEventListener(on_name_changed, "object:property-change:accessible-name")

    app = find_app(os.path.basename(sys.argv[1]), 60)
    if not check("the program is on the accessibility bus", app is not None):
        return 1
    windows = []
    pump(60, lambda: bool(windows.extend(shown_windows(app)) or windows))
    if not check("the splash is shown", len(windows) == 1):
        return 1
    splash = windows[0]
    rows = hold_to_table(splash, SPLASH)
    launch_button = next((row[4] for row in rows if row[0] == "push button" and row[1] == "Launch!"), None)
    if launch_button is not None:
        check("Launch! has the keyboard focus within 30 s (%s)" % ", ".join(sorted(states(launch_button))),
              pump(30, lambda: "focused" in states(launch_button)))
    if not check("Launch! is pressed through its action",
                 launch_button is not None and press(launch_button)):
        return 1

    launch = []
    pump(60, lambda: bool(launch.extend(w for w in shown_windows(app) if w != splash) or launch))
    if not check("Launch! opens the launch window", len(launch) == 1):
        return 1
    check("the splash is hidden", "showing" not in states(splash))
    rows = hold_to_table(launch[0], LAUNCH)

    pump(120, lambda: COUNTDOWN[-1] in announced)
    print("announced: %r" % announced, flush=True)
    check("the countdown is announced from %r down to %r" % (COUNTDOWN[0], COUNTDOWN[-1]),
          announced[:len(COUNTDOWN)] == COUNTDOWN)

    exit_button = next((row[4] for row in rows if row[0] == "push button" and row[1] == "Exit"), None)
    if not check("the launch window has its Exit button", exit_button is not None):
        return 1
    check("Exit is shown after the ascent", pump(120, lambda: "showing" in states(exit_button)))
    # Shown, it can be given the focus (Tab, a click); it is pressed by Alt+X wherever
    # the focus is.
    check("Exit can take the keyboard focus once shown (%s)" % ", ".join(sorted(states(exit_button))),
          "focusable" in states(exit_button))
    check("Exit is pressed through its action", press(exit_button))
    try:
        status = app_process.wait(30)
    except subprocess.TimeoutExpired:
        status = None
    check("Exit ends the program with status 0 (was %r)" % status, status == 0)
    return 1 if failures else 0


if __name__ == "__main__":
    code = main()
    print("%d failed" % failures)
    sys.exit(code or (1 if failures else 0))
