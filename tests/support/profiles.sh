# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The files the end-to-end tests have the program choose, made and read with the sqlite3 shell;
# sourced, not run.

# Makes a profile at $1, and its folder: one progress setting still false, and another setting
# the program must leave alone.
make_profile() {
    mkdir -p "$(dirname "$1")"
    sqlite3 "$1" "CREATE TABLE ProfileSettings (Name TEXT, Value TEXT);
                  INSERT INTO ProfileSettings VALUES ('CarUnlocked_Falcon', 'false'),
                                                     ('MusicVolume', '7');"
}

# Makes a database at $1, and its folder, without the settings table: not a profile.
make_not_a_profile() {
    mkdir -p "$(dirname "$1")"
    sqlite3 "$1" "CREATE TABLE Other (x)"
}

# True when the profile at $1 has been unlocked: the progress setting true, the other one kept.
# Quiet while the program still holds the file.
unlocked() {
    [ "$(sqlite3 "$1" "SELECT group_concat(Value, ',') FROM ProfileSettings" 2>/dev/null)" = "true,7" ]
}
