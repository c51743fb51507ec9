# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

"""The program as a screen reader and a keyboard-only user meet it, through AT-SPI.

Run by at-spi-session.sh inside a private D-Bus session, on Xvfb with a window manager.
Usage: accessibility.py PROGRAM WORK_DIR
"""

import subprocess
from pathlib import Path

import pyatspi

from atspi import (Failure, Session, close_with_alt_f4, descendants, eventually, find, has_state, key,
                   press, run, type_text)
from profiles import EXPECTED_ERROR, make_broken_profile, make_profile, unlocked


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
    eventually(lambda: unlocked(profile), "the profile to be unlocked")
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
    make_profile(profile)
    make_broken_profile(broken)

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


if __name__ == "__main__":
    run(main)
