#!/bin/sh
# Starts zephnt on a virtual X display; the window layer takes the window from the screen
# (WLIB_GRAB) and closes it. Checks the exit code, the title, the menu bar and that the
# picture is more than one or two colours.
set -eu
zephnt=$1
shot=$2
rm -f "$shot" "$shot.txt"
env -u QT_QPA_PLATFORM WLIB_GRAB="$shot" xvfb-run -a -s "-screen 0 1024x768x24" "$zephnt"
grep -qx 'title: ZEPH-NT' "$shot.txt"
grep -qx 'menus: Input &Files|Station &Information|&Setup Options|&Run|&View Output|&Utilities|&Exit|&Help' "$shot.txt"
colours=$(sed -n 's/^colours: //p' "$shot.txt")
[ "$colours" -gt 2 ]
test -s "$shot"
echo "window drawn: $shot ($colours colours)"
