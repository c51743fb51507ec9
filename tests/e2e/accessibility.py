# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

"""The program as a screen reader and a keyboard-only user meet it, through AT-SPI.

Run by at-spi-session.sh inside a private D-Bus session, on Xvfb with a window manager.
Usage: accessibility.py PROGRAM WORK_DIR
"""

import subprocess
import sys
import time
from pathlib import Path

import pyatspi

# What the database layer reports for a settings table without a Name column; the box shows a
# line feed where the message has a carriage return.
EXPECTED_ERROR = (
    "Error executing SQL.\n"
    "Error [1]: SQL error or missing database.\n"
    '"SELECT Name FROM ProfileSettings": no such column: Name.'
)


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


def sqlite(path, sql):
    return subprocess.run(["sqlite3", str(path), sql], check=True, capture_output=True,
                          text=True).stdout.strip()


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


def keyboard_only(session, profile):
    """Space opens the dialog, Escape cancels it, Return opens it again, and a typed path with
    Return unlocks the profile, with no pointer at all."""
    # The window manager activates the new window a moment after it appears; from then on the
    # keys go to the button.
    eventually(lambda: has_state(session.window, pyatspi.STATE_ACTIVE), "the window to be active")
    eventually(lambda: has_state(session.button, pyatspi.STATE_FOCUSED),
               "the focus on Unlock! at start")

    key("space")
    session.wait_for_dialog("Space")
    key("Escape")
    session.wait_until_gone(session.dialog, "the dialog after Escape")
    session.wait_for_focus_on_button("after Escape")

    key("Return")
    session.wait_for_dialog("Return")
    type_text(str(profile))
    key("Return")
    session.wait_until_gone(session.dialog, "the dialog after the path and Return")
    eventually(lambda: sqlite(profile, "SELECT group_concat(Value) FROM ProfileSettings")
               == "true,7", "the profile to be unlocked")
    session.wait_for_focus_on_button("after the unlock")


def screen_reader(session, broken):
    """Presses Unlock! through its action, fills in the dialog through its editable text and
    its Open button's action, and reads the error box as a screen reader reads it."""
    press(session.button)
    dialog, name_box = session.wait_for_dialog("the Press action")
    name_box.queryEditableText().setTextContents(str(broken))
    open_button = find(dialog, pyatspi.ROLE_PUSH_BUTTON, "Open")
    eventually(lambda: has_state(open_button, pyatspi.STATE_ENABLED), "Open to be enabled")
    press(open_button)

    box = eventually(session.error_box, "the error box titled Quendrill")
    # A screen reader reads a plain text label by its accessible name.
    texts = [a.name for a in descendants(box) if a.getRole() == pyatspi.ROLE_LABEL]
    if EXPECTED_ERROR not in texts:
        raise Failure(f"the error box reads {texts}, not {EXPECTED_ERROR!r}")
    ok = find(box, pyatspi.ROLE_PUSH_BUTTON, "OK")
    if ok is None:
        raise Failure("the error box has no OK button")
    press(ok)
    session.wait_until_gone(session.error_box, "the error box")
    if session.process.poll() is not None:
        raise Failure("the program ended after the error box")
    session.wait_for_focus_on_button("after the error box")


def main(program, work):
    work = Path(work)
    profile = work / "saves" / "profiles.db3"
    broken = work / "broken" / "profiles.db3"
    for path in (profile, broken):
        path.parent.mkdir()
    sqlite(profile, "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);"
           "INSERT INTO ProfileSettings VALUES ('CarUnlocked_Falcon', 'false'), ('Volume', '7')")
    sqlite(broken, "CREATE TABLE ProfileSettings (Key TEXT, Value TEXT)")

    # The dialog opens in the working folder: the test's own, never the caller's.
    process = subprocess.Popen([program], cwd=work)
    try:
        session = Session(process)
        keyboard_only(session, profile)
        screen_reader(session, broken)
        close_with_alt_f4(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    print("accessibility: all steps passed")


def run(main):
    """Runs main with the command line's arguments; a failure ends the process with status 1."""
    try:
        main(*sys.argv[1:])
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    run(main)
