# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# The desktop floor: every library the portable folder leaves to the machine, by the name the
# loader asks for, with the Debian 13 package that holds it and what brings that package into
# every fresh desktop. A library is on it only when Debian 13's GNOME, KDE, Xfce and Cinnamon
# desktop tasks, installed without recommends, all install its package (in a minbase root,
# `apt-get install -s --no-install-recommends -o Debug::pkgDepCache::AutoInstall=1
# task-NAME-desktop` lists each package with the one it is a dependency of), or when every Debian
# system has it already (the "required" packages of a minbase root). GLVND's libopengl0 is all
# four's too, but fresh Ubuntu and Pop!_OS installs lack it: it is not on the floor. The folder
# carries whatever else its files need; its exclude rules and its test are made from this list,
# and the test roots from its packages.
set(QUENDRILL_DESKTOP_FLOOR
    # library           package           what brings it into all four desktops
    ld-linux-x86-64.so.2 libc6            "required: every Debian system"
    libc.so.6           libc6             "required: every Debian system"
    libm.so.6           libc6             "required: every Debian system"
    libpthread.so.0     libc6             "required: every Debian system"
    libgcc_s.so.1       libgcc-s1         "required: every Debian system"
    libstdc++.so.6      libstdc++6        "required: every Debian system (apt)"
    libz.so.1           zlib1g            "required: every Debian system (dpkg)"
    libGL.so.1          libgl1            "xserver-xorg-core"
    libGLX.so.0         libglx0           "libgl1"
    libEGL.so.1         libegl1           "xserver-xorg-core"
    libX11.so.6         libx11-6          "x11-xkb-utils"
    libX11-xcb.so.1     libx11-xcb1       "mesa-libgallium"
    libxcb.so.1         libxcb1           "libx11-6"
    libxcb-randr.so.0   libxcb-randr0     "mesa-libgallium"
    libxcb-render.so.0  libxcb-render0    "libcairo2"
    libxcb-shape.so.0   libxcb-shape0     "x11-utils"
    libxcb-shm.so.0     libxcb-shm0       "libegl-mesa0"
    libxcb-sync.so.1    libxcb-sync1      "mesa-libgallium"
    libxcb-xfixes.so.0  libxcb-xfixes0    "mesa-libgallium"
    libICE.so.6         libice6           "libxt6t64"
    libSM.so.6          libsm6            "libxt6t64"
    libfontconfig.so.1  libfontconfig1    "libxft2"
    libfreetype.so.6    libfreetype6      "libxfont2"
    libharfbuzz.so.0    libharfbuzz0b     "libpango-1.0-0"
    libglib-2.0.so.0    libglib2.0-0t64   "libwacom9"
    libdbus-1.so.3      libdbus-1-3       "xserver-xorg-core"
    libpulse.so.0       libpulse0
        "GNOME: libpipewire-0.3-modules; KDE: libqt6multimedia6; Xfce, Cinnamon: libpulse-mainloop-glib0")

# One column of the floor: 0 its libraries, 1 their packages (each package once).
function(desktop_floor_column column result)
    list(LENGTH QUENDRILL_DESKTOP_FLOOR length)
    math(EXPR last "${length} - 3 + ${column}")
    set(values)
    foreach(index RANGE ${column} ${last} 3)
        list(GET QUENDRILL_DESKTOP_FLOOR ${index} value)
        list(APPEND values ${value})
    endforeach()
    list(REMOVE_DUPLICATES values)
    set(${result} ${values} PARENT_SCOPE)
endfunction()
