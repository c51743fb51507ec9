# SPDX-FileCopyrightText: 2026 The Quendrill developers
# SPDX-License-Identifier: MIT

# Time per unlock against profile size for the three contenders, with and without the index.
# Called by scripts/bench: gnuplot -e "data='...'; output='...'" bench/plot.gp
# The data: settings, then UnlockProfile, design floor, outcome floor without the index, then
# the same three with it (medians, ms).
set terminal pngcairo size 900,600 font "DejaVu Sans,11"
set output output
set title "Unlock: median time per run on a fresh copy of the profile (one run of scripts/bench)"
set xlabel "settings in the profile (one third of them progress settings)"
set ylabel "milliseconds per unlock"
set logscale xy
set format y "%g"
set xtics ("300" 300, "3,000" 3000, "30,000" 30000)
set xrange [200:45000]
set grid xtics ytics mytics
set key top left box opaque
set style line 1 lc rgb "#c0392b" lw 2 pt 7 ps 1.2
set style line 2 lc rgb "#2471a3" lw 2 pt 5 ps 1.2
set style line 3 lc rgb "#229954" lw 2 pt 9 ps 1.4
plot data using 1:2 with linespoints ls 1 title "UnlockProfile, no index", \
     data using 1:3 with linespoints ls 2 title "design floor, no index", \
     data using 1:4 with linespoints ls 3 title "outcome floor, no index", \
     data using 1:5 with linespoints ls 1 dt 2 pt 6 title "UnlockProfile, index on Name", \
     data using 1:6 with linespoints ls 2 dt 2 pt 4 title "design floor, index on Name", \
     data using 1:7 with linespoints ls 3 dt 2 pt 8 title "outcome floor, index on Name"
