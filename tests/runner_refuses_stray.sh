#!/usr/bin/env bash
# The window-manager runner must not hand a command a screen on which the
# manager already manages a window: a box left over from the desktop's
# start-up would decide the drag and centring tests. A stray window is put
# on a virtual screen of its own, the manager started over it takes it in,
# and the runner has to refuse with status 1, run nothing, and name the
# window by its title, class and geometry.
#
# usage: runner_refuses_stray.sh openbox|xfwm4|metacity|fluxbox
# Exits 0 when the runner refused as it should; 77 (skip) when a tool is missing.
set -uo pipefail

readonly WAIT_SECONDS=10
here=$(cd "$(dirname "$0")" && pwd)
(($# == 1)) || { echo "usage: $0 WINDOW_MANAGER" >&2; exit 2; }
wm=$1

if [[ -z ${LEXMOOR_WM_DISPLAY_READY:-} ]]; then
    # The runner, started below with this set too, then uses this display.
    LEXMOOR_WM_DISPLAY_READY=1 exec bash "$here/run_on_xvfb.sh" bash "$0" "$wm"
fi
for tool in xmessage xdotool xwininfo; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: $tool is not installed"; exit 77; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-stray.XXXXXX") || exit 1
stray_pid=
cleanup() {
    [[ -n $stray_pid ]] && kill "$stray_pid" 2>/dev/null && wait "$stray_pid" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [[ -f $tmp/err ]] && { echo "---- what the runner said" >&2; cat "$tmp/err" >&2; }
    exit 1
}

xmessage -name lexmoor-stray -title "A stray box" -geometry +40+60 "left over from start-up" >/dev/null 2>&1 &
stray_pid=$!
deadline=$((SECONDS + WAIT_SECONDS))
until id=$(xdotool search --onlyvisible --classname '^lexmoor-stray$' 2>/dev/null | head -n 1) && [[ -n $id ]]; do
    ((SECONDS < deadline)) || fail "the stray window was not shown within ${WAIT_SECONDS}s"
    sleep 0.05
done
size=$(xwininfo -id "$id" | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w "x" h }')

bash "$here/run_under_wm.sh" "$wm" touch "$tmp/ran" >"$tmp/out" 2>"$tmp/err"
status=$?
((status == 77)) && { cat "$tmp/out"; exit 77; }
((status == 1)) || fail "the runner's status was $status, not 1"
[[ ! -e $tmp/ran ]] || fail "the runner ran the command"
line=$(grep -F "window $(printf '0x%x' "$id"):" "$tmp/err") || fail "the runner did not name window $id"
for part in 'title "A stray box"' 'class "lexmoor-stray", "Xmessage"'; do
    [[ $line == *"$part"* ]] || fail "the runner's line lacks $part: $line"
done
[[ $line =~ geometry\ ${size}\+-?[0-9]+\+-?[0-9]+$ ]] || fail "the runner's line lacks the geometry ${size}+X+Y: $line"
echo "PASS: $wm: the runner refused: $line"
