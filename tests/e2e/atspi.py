# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

"""What the end-to-end tests that reach the program through AT-SPI share: the running program's
objects on the accessibility bus, waiting for them, the keyboard, and the run of a test's main.
Imported by accessibility.py, translations.py and places.py, which at-spi-session.sh runs.
"""

import subprocess
import sys
import time

import pyatspi


class Failure(Exception):
    pass


def eventually(find, what, seconds=10.0):
    """Polls find() until it returns something true, and returns that."""
    deadline = time.monotonic() + seconds
    error = None
    while True:
        try:
            found = find()
        except Exception as e:  # an object that went away while it was read
            found, error = None, e
        if found:
            return found
        if time.monotonic() > deadline:
            raise Failure(f"timed out waiting for {what}"
                          + (f" (last error: {error})" if error else ""))
        time.sleep(0.05)


def has_state(accessible, state):
    return accessible.getState().contains(state)


def descendants(accessible):
    for child in accessible:
        if child is not None:
            yield child
            yield from descendants(child)


def find(root, role, name=None):
    for accessible in descendants(root):
        if accessible.getRole() == role and (name is None or accessible.name == name):
            return accessible
    return None


def top_level(application, role, name):
    for child in application:
        if child is not None and child.getRole() == role and child.name == name:
            if has_state(child, pyatspi.STATE_SHOWING):
                return child
    return None


def press(accessible):
    """Runs the object's "Press" action, as a screen reader's activate command does."""
    action = accessible.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{accessible.name!r} offers no Press action, only {names}")
    action.doAction(names.index("Press"))


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def close_with_alt_f4(process):
    """Closes the window from the keyboard through the window manager: the program ends with 0."""
    key("alt+F4")
    try:
        status = process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        raise Failure("the program did not end after Alt+F4") from None
    if status != 0:
        raise Failure(f"exit status {status} after Alt+F4")


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "15", text], check=True)


class Session:
    """The running program's objects on the accessibility bus."""

    def __init__(self, process):
        self.process = process
        desktop = pyatspi.Registry.getDesktop(0)
        self.application = eventually(
            lambda: next((a for a in desktop if a is not None and a.name == "Quendrill"), None),
            "the program on the accessibility bus", 20)
        # Qt gives a plain top-level widget the role of a filler; its name is the window title.
        self.window = eventually(
            lambda: top_level(self.application, pyatspi.ROLE_FILLER, "Quendrill"),
            "the window Quendrill")
        self.button = eventually(
            lambda: find(self.window, pyatspi.ROLE_PUSH_BUTTON, "Unlock!"), "the button Unlock!")

    def dialog(self):
        return top_level(self.application, pyatspi.ROLE_DIALOG, "Open")

    def error_box(self):
        return top_level(self.application, pyatspi.ROLE_ALERT, "Quendrill")

    def wait_for_dialog(self, how):
        dialog = eventually(self.dialog, f"the file dialog after {how}")
        name_box = eventually(lambda: find(dialog, pyatspi.ROLE_TEXT, "File name:"),
                              "the dialog's file name box")
        eventually(lambda: has_state(name_box, pyatspi.STATE_FOCUSED),
                   "the focus in the file name box")
        return dialog, name_box

    def wait_until_gone(self, find_it, what):
        eventually(lambda: find_it() is None, f"{what} to close")

    def wait_for_focus_on_button(self, when):
        eventually(lambda: has_state(self.button, pyatspi.STATE_FOCUSED),
                   f"the focus back on Unlock! {when}")


def run(main):
    """Runs main with the command line's arguments; a failure ends the process with status 1."""
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)
