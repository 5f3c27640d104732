#!/usr/bin/env bash
# Runs the tests of cross-compiled Windows trees under Wine, in a fresh Wine prefix
# (build/wine-prefix) and on an Xvfb display of their own.
#
#   scripts/run-windows-tests.sh <build dir>...
set -euo pipefail
cd "$(dirname "$0")/.."

# Everything below runs inside one virtual display: the editors open windows.
if [ -z "${ZENTROV_WINE_TEST_DISPLAY:-}" ]; then
  export ZENTROV_WINE_TEST_DISPLAY=1
  exec xvfb-run -a -s "-screen 0 1600x900x24" bash "$0" "$@"
fi

export WINEPREFIX="$PWD/build/wine-prefix"
export WINEDEBUG=-all
# No .NET or HTML engine: their installers would only ask to be downloaded.
export WINEDLLOVERRIDES="mscoree,mshtml="

rm -rf "$WINEPREFIX"
started=$(date +%s)
wineboot --init
wineserver --wait
echo "Wine prefix made in $(( $(date +%s) - started )) s"

# Keep one Wine server for all the test programs rather than one per program.
wineserver --persistent

# A test program that crashes ends, and fails, rather than waiting in Wine's debugger.
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' \
     /v Debugger /t REG_SZ /d "" /f > /dev/null

# The editor asks for "Microsoft Sans Serif" by name. Wine has no such face: give it
# Wine's own faces and let Tahoma stand in, as Windows' own font substitutes would.
# Wine's replacement also lists the name among the installed faces, as Windows does.
cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
wine reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontSubstitutes' \
     /v "Microsoft Sans Serif" /t REG_SZ /d Tahoma /f > /dev/null
wine reg add 'HKCU\Software\Wine\Fonts\Replacements' \
     /v "Microsoft Sans Serif" /t REG_SZ /d Tahoma /f > /dev/null

status=0
for tree in "$@"; do
  ctest --test-dir "$tree" --no-tests=error --output-on-failure --timeout 900 -j 4 || status=1
done

wineserver --kill
exit "$status"
