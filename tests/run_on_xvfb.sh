#!/usr/bin/env bash
# Runs a command on a virtual X server of its own, with a cookie of its own.
# Xvfb picks the free display number itself (-displayfd) and says it once it
# accepts connections. xvfb-run -a guesses the number from the lock files
# instead; when many start at once it gives up after ten taken numbers and
# runs the command on a display that is not its own. The server does not
# reset when its last client leaves (-noreset): a client that connects while
# it resets, such as a window manager right after a probe, is turned away.
#
# usage: run_on_xvfb.sh COMMAND [ARGUMENTS...]
# LEXMOOR_XVFB_SCREEN sets the screen's size and depth (1280x1024x24 unless
# it says otherwise), e.g. a larger one for a program scaled up.
# LEXMOOR_XFT_DPI sets the X resource Xft.dpi, as a desktop's settings do for
# a dense screen: Qt scales its windows by it.
# Exits with the command's status; 77 (skip) when Xvfb, xauth or mcookie is
# missing, 1 when the server does not start.
set -uo pipefail

readonly XVFB_WAIT_SECONDS=20

if (($# < 1)); then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

for tool in Xvfb xauth mcookie; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-xvfb.XXXXXX") || exit 1
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null
        wait "$xvfb_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap "exit 1" HUP INT TERM

fail() {
    echo "FAIL: $*" >&2
    cat "$tmp/xvfb.log" >&2
    exit 1
}

# The server takes every cookie of its file whatever the display number; the
# clients look theirs up under the number, added once it is known.
export XAUTHORITY=$tmp/Xauthority
cookie=$(mcookie)
xauth -q -f "$XAUTHORITY" add :0 . "$cookie" 2>"$tmp/xvfb.log" || fail "cannot write $XAUTHORITY"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -screen 0 "${LEXMOOR_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -noreset \
    3>"$tmp/display" >>"$tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
deadline=$((SECONDS + XVFB_WAIT_SECONDS))
until grep -q '^[0-9][0-9]*$' "$tmp/display" 2>/dev/null; do
    kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended before it took a display"
    ((SECONDS < deadline)) || fail "Xvfb took no display within ${XVFB_WAIT_SECONDS}s"
    sleep 0.02
done
export DISPLAY=:$(<"$tmp/display")
xauth -q add "$DISPLAY" . "$cookie" 2>>"$tmp/xvfb.log" || fail "cannot add the cookie for $DISPLAY"
if [[ -n ${LEXMOOR_XFT_DPI:-} ]]; then
    xprop -root -format RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$LEXMOOR_XFT_DPI"$'\n' \
        2>>"$tmp/xvfb.log" || fail "cannot set Xft.dpi"
fi

"$@"
status=$?
kill -0 "$xvfb_pid" 2>/dev/null || fail "Xvfb ended during the run (the command's status was $status)"
exit "$status"
