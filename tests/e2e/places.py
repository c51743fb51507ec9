# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

"""A Linux player's profile in three actions: a click on Unlock!, a click on the place the file
dialog offers for the profile found in a Proton prefix, and a double-click on the file. Each is a
real pointer action at the place the program shows on the screen, which AT-SPI only locates; the
made-up home keeps a place of its own in Qt's shared settings, which must be the same after the
window closes. A second profile, in Steam Cloud's folder of a game Steam has installed, is
offered by the name that Steam gives the game.

Run by at-spi-session.sh inside a private D-Bus session, on Xvfb with a window manager; the home
is the session's own ($HOME).
Usage: places.py PROGRAM WORK_DIR
"""

import os
import subprocess
from pathlib import Path

import pyatspi

from atspi import Failure, Session, close_with_alt_f4, descendants, eventually, has_state, run
from profiles import make_profile, unlocked

STEAM = ".local/share/Steam"
PREFIX_USER = STEAM + "/steamapps/compatdata/228980/pfx/drive_c/users/steamuser"
CLOUD_APP = "1473350"

# appmanifest_<appid>.acf as Steam writes it, the part that names the game and its folder.
APP_MANIFEST = """"AppState"
{
\t"appid"\t\t"1473350"
\t"Universe"\t\t"1"
\t"name"\t\t"(the) Gnorp Apologue"
\t"StateFlags"\t\t"4"
\t"installdir"\t\t"Gnorp"
}
"""


# The roles of an entry in the sidebar or the file list.
ITEM_ROLES = (pyatspi.ROLE_LIST_ITEM, pyatspi.ROLE_TABLE_CELL, pyatspi.ROLE_TREE_ITEM)


def on_screen(accessible, root):
    """True when the entry's view is shown: the dialog keeps a hidden view for its other view
    mode, and the filter's box a closed list, whose entries still call themselves showing."""
    while accessible is not None and accessible != root:
        if (accessible.getRole() == pyatspi.ROLE_COMBO_BOX
                or not has_state(accessible, pyatspi.STATE_VISIBLE)):
            return False
        accessible = accessible.parent
    return True


def showing(root, name):
    """The entry named name below root, as the screen shows it."""
    for accessible in descendants(root):
        if (accessible.name == name and accessible.getRole() in ITEM_ROLES
                and on_screen(accessible, root)):
            return accessible
    return None


def x_window(title):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                           capture_output=True, text=True).stdout.split()
    if not found:
        raise Failure(f"no X window titled {title}")
    return found[0]


def click(accessible, top_level, window, count=1):
    """Moves the pointer to the middle of the object in the X window of its top level and clicks
    count times. Placed by its offset in the top level, which the toolkit knows for sure: where
    the window manager has put the top level, it may not have learnt yet."""
    box = accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    top = top_level.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = box.x - top.x + box.width // 2, box.y - top.y + box.height // 2
    subprocess.run(["xdotool", "mousemove", "--sync", "--window", window, str(x), str(y),
                    "click", "--repeat", str(count), "--delay", "100", "1"], check=True)


def stored_places(settings):
    """The person's places and sidebar width, as Qt's dialog stores them for every Qt program."""
    lines = settings.read_text().splitlines() if settings.exists() else []
    return [line for line in lines if line.startswith(("shortcuts=", "sidebarWidth="))]


def main(program, work):
    work = Path(work)
    home = Path(os.environ["HOME"])
    profile = home / PREFIX_USER / "Documents" / "My Games" / "Rally" / "profiles.db3"
    make_profile(profile)
    make_profile(home / STEAM / "userdata" / "81234567" / CLOUD_APP / "remote" / "profiles.db3")
    (home / STEAM / "steamapps" / f"appmanifest_{CLOUD_APP}.acf").write_text(APP_MANIFEST)
    (home / STEAM / "steamapps" / "compatdata" / CLOUD_APP / "pfx").mkdir(parents=True)
    # A place the person keeps in Qt's dialog, in the file that every Qt program shares.
    (home / "Saves").mkdir()
    settings = home / ".config" / "QtProject.conf"
    settings.parent.mkdir()
    # As Qt writes it: Qt takes the places only together with the sidebar's width.
    settings.write_text(f"[FileDialog]\nqtVersion=6.4.2\nshortcuts=file:, file://{home}/Saves\n"
                        "sidebarWidth=120\nviewMode=Detail\n")
    stored = stored_places(settings)

    process = subprocess.Popen([program], cwd=work)
    try:
        session = Session(process)
        eventually(lambda: has_state(session.window, pyatspi.STATE_ACTIVE),
                   "the window to be active")

        click(session.button, session.window, x_window("Quendrill"))  # one
        dialog = eventually(session.dialog, "the file dialog after the click")
        dialog_window = x_window("Open")
        place = eventually(lambda: showing(dialog, "Rally"), "the place Rally in the sidebar")
        eventually(lambda: showing(dialog, "remote ((the) Gnorp Apologue)"),
                   "Steam Cloud's place named by its game in the sidebar")
        names = [a.name for a in place.parent]
        if "Saves" not in names or names.index("Saves") > names.index("Rally"):
            raise Failure(f"the places found come before the person's own: {names}")
        click(place, dialog, dialog_window)  # two
        found = eventually(lambda: showing(dialog, "profiles.db3"), "profiles.db3 in the list")
        click(found, dialog, dialog_window, 2)  # three

        session.wait_until_gone(session.dialog, "the dialog after the double-click")
        eventually(lambda: unlocked(profile), "the profile to be unlocked")
        print(f"places: {profile} unlocked in three actions")

        close_with_alt_f4(process)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()
    # Qt writes the dialog's places and sidebar width as it goes: the person's own, nothing of
    # what this run found and widened.
    if stored_places(settings) != stored:
        raise Failure(f"the stored places changed from {stored!r} to {stored_places(settings)!r}")
    print("places: the person's own places and sidebar width stored as they were")


if __name__ == "__main__":
    run(main)
