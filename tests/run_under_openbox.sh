#!/usr/bin/env bash
# Runs a command on a fresh virtual X server managed by openbox, the way a
# desktop user would see the program: framed dialogs, a window manager that
# takes over moves and sends the close command.
#
# usage: run_under_openbox.sh COMMAND [ARGUMENTS...]
# Exits with the command's status; 77 (skip) when xvfb-run, openbox, xprop or
# xdotool is missing, 1 when openbox does not come up.
set -uo pipefail

readonly WM_WAIT_SECONDS=15

if (($# < 1)); then
    echo "usage: $0 COMMAND [ARGUMENTS...]" >&2
    exit 2
fi

for tool in xvfb-run openbox xprop xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done

# A display of its own, numbered by xvfb-run, so parallel runs do not meet.
if [[ -z ${LEXMOOR_OPENBOX_DISPLAY_READY:-} ]]; then
    LEXMOOR_OPENBOX_DISPLAY_READY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
        bash "$0" "$@"
fi

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-openbox.XXXXXX") || exit 1
wm_pid=
cleanup() {
    if [[ -n $wm_pid ]] && kill -0 "$wm_pid" 2>/dev/null; then
        kill "$wm_pid" 2>/dev/null
        wait "$wm_pid" 2>/dev/null
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT

# The packaged configuration and theme only, whatever the user's own files
# say, so that frame sizes and key bindings are the same on every machine.
# Openbox runs the start-up command once it manages windows; a window mapped
# before that may be left unmanaged.
mkdir -p "$tmp/config"
XDG_CONFIG_HOME=$tmp/config openbox --sm-disable --startup "touch $tmp/ready" \
    >"$tmp/openbox.log" 2>&1 &
wm_pid=$!
deadline=$((SECONDS + WM_WAIT_SECONDS))
until [[ -e $tmp/ready ]] && xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    if ! kill -0 "$wm_pid" 2>/dev/null || ((SECONDS >= deadline)); then
        echo "FAIL: openbox did not start managing windows" >&2
        cat "$tmp/openbox.log" >&2
        exit 1
    fi
    sleep 0.05
done

LEXMOOR_WINDOW_MANAGER=openbox "$@"
status=$?
if ! kill -0 "$wm_pid" 2>/dev/null; then
    echo "FAIL: openbox ended during the run" >&2
    cat "$tmp/openbox.log" >&2
    ((status == 0)) && status=1
fi
exit "$status"
