# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

"""The files the AT-SPI end-to-end tests have the program choose, made and read with the sqlite3
shell, and what the program says of the broken one."""

import subprocess

# What the database layer reports for a settings table without a Name column; the box shows a
# line feed where the message has a carriage return.
EXPECTED_ERROR = (
    "Error executing SQL.\n"
    "Error [1]: SQL error or missing database.\n"
    '"SELECT Name FROM ProfileSettings": no such column: Name.'
)



def sqlite(path, sql):
    return subprocess.run(["sqlite3", str(path), sql], check=True, capture_output=True,
                          text=True).stdout.strip()


def make_profile(path):
    """A profile at path, and its folder: one progress setting still false, and another setting
    the program must leave alone."""
    path.parent.mkdir(parents=True, exist_ok=True)
    sqlite(path, "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);"
           "INSERT INTO ProfileSettings VALUES ('CarUnlocked_Falcon', 'false'), ('Volume', '7')")


def make_broken_profile(path):
    """A settings table without a Name column at path, and its folder: the unlock's query fails
    with EXPECTED_ERROR."""
    path.parent.mkdir(parents=True, exist_ok=True)
    sqlite(path, "CREATE TABLE ProfileSettings (Key TEXT, Value TEXT)")


def unlocked(path):
    """True once the profile made by make_profile has been unlocked."""
    return sqlite(path, "SELECT group_concat(Value) FROM ProfileSettings") == "true,7"
