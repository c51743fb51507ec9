# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

"""Qt's own texts in the desktop's language: the file dialog and the error box, read through
AT-SPI from the running program, for each language a desktop may ask for.

Run by at-spi-session.sh inside a private D-Bus session, on Xvfb with a window manager.
Usage: translations.py PROGRAM WORK_DIR
"""

import os
import subprocess
from pathlib import Path

import pyatspi

from atspi import Failure, descendants, eventually, find, has_state, press, run, top_level
from profiles import EXPECTED_ERROR, make_broken_profile

# What each desktop asks for, and what Qt's translations make of the dialog's title, its Cancel
# button and its file name box (named by its label), and of the error box's button. The
# program's own texts (the title, Unlock!, the error message) are the same in every language.
CASES = [
    ("German", {"LANG": "de_DE.UTF-8", "LANGUAGE": "de"},
     {"dialog": "Öffnen", "cancel": "Abbrechen", "file name": "Dateiname:", "box": "OK"}),
    ("French", {"LANG": "fr_FR.UTF-8", "LANGUAGE": "fr"},
     {"dialog": "Ouvrir", "cancel": "Annuler", "file name": "Nom de fichier :", "box": "OK"}),
    ("the C locale", {"LANG": "C"},
     {"dialog": "Open", "cancel": "Cancel", "file name": "File name:", "box": "OK"}),
    # Qt has no translation into Icelandic: its own English texts, not another language's.
    ("Icelandic", {"LANG": "is_IS.UTF-8", "LANGUAGE": "is"},
     {"dialog": "Open", "cancel": "Cancel", "file name": "File name:", "box": "OK"}),
]


def texts(root, role):
    return sorted(a.name for a in descendants(root) if a.getRole() == role)


def read_texts(program, work, language, environment, broken):
    """Runs the program as the desktop asks, opens the dialog and the error box, and returns
    what they read."""
    # Everything that chooses a language is cleared before the case sets its own.
    env = {k: v for k, v in os.environ.items()
           if k not in ("LANGUAGE", "LANG") and not k.startswith("LC_")}
    env.update(environment)
    process = subprocess.Popen([program], cwd=work, env=env)
    try:
        desktop = pyatspi.Registry.getDesktop(0)
        application = eventually(
            lambda: next((a for a in desktop
                          if a is not None and a.name == "Quendrill"
                          and a.get_process_id() == process.pid), None),
            f"the program in {language} on the accessibility bus", 20)
        window = eventually(lambda: top_level(application, pyatspi.ROLE_FILLER, "Quendrill"),
                            f"the window Quendrill in {language}")
        button = eventually(lambda: find(window, pyatspi.ROLE_PUSH_BUTTON, "Unlock!"),
                            f"the button Unlock! in {language}")
        press(button)
        dialog = eventually(
            lambda: next((c for c in application if c is not None
                          and c.getRole() == pyatspi.ROLE_DIALOG
                          and has_state(c, pyatspi.STATE_SHOWING)), None),
            f"the file dialog in {language}")
        buttons = texts(dialog, pyatspi.ROLE_PUSH_BUTTON)
        name_box = eventually(lambda: next((a for a in descendants(dialog)
                                            if a.getRole() == pyatspi.ROLE_TEXT
                                            and a.name.endswith(":")), None),
                              f"the dialog's file name box in {language}")
        read = {"dialog": dialog.name, "file name": name_box.name, "buttons": buttons}

        # The accept button is named as the dialog is: the name box takes the broken profile
        # and that button's action opens it.
        name_box.queryEditableText().setTextContents(str(broken))
        accept = find(dialog, pyatspi.ROLE_PUSH_BUTTON, read["dialog"])
        if accept is None:
            raise Failure(f"no button {read['dialog']!r} in the {language} dialog: {buttons}")
        eventually(lambda: has_state(accept, pyatspi.STATE_ENABLED),
                   f"{read['dialog']} to be enabled")
        press(accept)
        box = eventually(lambda: top_level(application, pyatspi.ROLE_ALERT, "Quendrill"),
                         f"the error box in {language}")
        if EXPECTED_ERROR not in texts(box, pyatspi.ROLE_LABEL):
            raise Failure(f"the error box in {language} does not read {EXPECTED_ERROR!r}")
        box_buttons = texts(box, pyatspi.ROLE_PUSH_BUTTON)
        read["box"] = box_buttons[0] if len(box_buttons) == 1 else f"buttons {box_buttons}"
        return read
    finally:
        process.kill()
        process.wait()


def mismatches(read, expected):
    found = [f"{what} {read[what]!r}, not {expected[what]!r}"
             for what in ("dialog", "file name", "box") if read[what] != expected[what]]
    if expected["cancel"] not in read["buttons"]:
        found.append(f"buttons {read['buttons']}, without {expected['cancel']!r}")
    return found


def main(program, work):
    work = Path(work)
    broken = work / "broken" / "profiles.db3"
    make_broken_profile(broken)

    failures = []
    for language, environment, expected in CASES:
        read = read_texts(program, work, language, environment, broken)
        print(f"{language}: {read}")
        failures += [f"{language}: {m}" for m in mismatches(read, expected)]
    if failures:
        raise Failure("; ".join(failures))
    print("translations: all languages read as expected")


if __name__ == "__main__":
    run(main)
