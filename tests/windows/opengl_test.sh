#!/bin/sh
# Qt's OpenGL Widgets for Windows under Wine, on a virtual X display: runs opengl_check.exe in
# a Wine session of its own on that display.
# Run under xvfb-run: opengl_test.sh WINE OPENGL_CHECK.EXE
set -u
wineserver=$(dirname "$1")/wineserver
"$wineserver" -k 2>/dev/null
"$wineserver" -w
"$1" "$2"
status=$?
"$wineserver" -k 2>/dev/null
exit $status
