#!/usr/bin/env bash
# Runs a command on a fresh virtual X server managed by a real window manager,
# the way a desktop user would see the program: framed dialogs, a window
# manager that places them, takes over moves and sends the close command.
#
# usage: run_under_wm.sh openbox|xfwm4|metacity|fluxbox COMMAND [ARGUMENTS...]
# Exits with the command's status; 77 (skip) when Xvfb, the window manager or
# a tool this needs is missing; 1 when the window manager does not come up,
# manages a window before the command starts (each is named), or ends during
# the run (its log goes to stderr).
set -uo pipefail

# Generous: on a busy machine the manager and its probe window take their
# time, and a ready manager ends the wait at once.
readonly WM_WAIT_SECONDS=60
readonly WINDOW_MANAGERS=(openbox xfwm4 metacity fluxbox)

if (($# < 2)) || [[ " ${WINDOW_MANAGERS[*]} " != *" $1 "* ]]; then
    echo "usage: $0 $(IFS='|'; echo "${WINDOW_MANAGERS[*]}") COMMAND [ARGUMENTS...]" >&2
    exit 2
fi
wm=$1
shift

# xmessage maps the probe window that shows the window manager has taken over.
tools=("$wm" xprop xwininfo xdotool xmessage)
[[ $wm == xfwm4 ]] && tools+=(dbus-daemon dbus-send)   # xfwm4 reads its settings through xfconf
for tool in "${tools[@]}"; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done

# A display of its own, so parallel runs do not meet.
if [[ -z ${LEXMOOR_WM_DISPLAY_READY:-} ]]; then
    LEXMOOR_WM_DISPLAY_READY=1 exec bash "$(dirname "$0")/run_on_xvfb.sh" bash "$0" "$wm" "$@"
fi
unset LEXMOOR_WM_DISPLAY_READY

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-$wm.XXXXXX") || exit 1
log=$tmp/wm.log
wm_pid=
bus_pid=
bus_address=
probe_pid=
# Ends a process this started; one that does not end when asked is killed,
# so that nothing outlives the run.
stop() {
    [[ -n $1 ]] && kill -0 "$1" 2>/dev/null || return 0
    kill "$1" 2>/dev/null
    local tries
    for ((tries = 0; tries < 40; ++tries)); do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.05
    done
    if kill -0 "$1" 2>/dev/null; then
        echo "$2 (pid $1) did not end when asked; killing it" >&2
        kill -9 "$1" 2>/dev/null
    fi
    wait "$1" 2>/dev/null
}
cleanup() {
    stop "$probe_pid" "the probe window"
    stop "$wm_pid" "$wm"
    if [[ -n $bus_pid ]]; then
        # xfconfd, which the bus started for xfwm4, would outlive the bus
        # by a while and write into the scratch folders as they go.
        stop "$(DBUS_SESSION_BUS_ADDRESS=$bus_address dbus-send --session --print-reply \
            --dest=org.freedesktop.DBus /org/freedesktop/DBus \
            org.freedesktop.DBus.GetConnectionUnixProcessID string:org.xfce.Xfconf 2>/dev/null |
            awk '/uint32/ { print $2 }')" xfconfd
        stop "$bus_pid" "the session bus"
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
trap "exit 1" HUP INT TERM

fail() {
    echo "FAIL: $*" >&2
    echo "---- $wm's log" >&2
    cat "$log" >&2
    exit 1
}

# The packaged configuration and theme only, whatever the user's own files
# and session say, so that frames, placement and key bindings are the same on
# every machine: a scratch HOME and XDG folders, the system's defaults, no
# session manager and no session bus but a private one where one is needed.
# The command itself keeps its own environment.
xprop -root >/dev/null 2>>"$log" || fail "cannot reach the display $DISPLAY"
mkdir -p "$tmp"/{home,config,data,cache,state,runtime} && chmod 700 "$tmp/runtime"
wm_env=(env -u DBUS_SESSION_BUS_ADDRESS -u SESSION_MANAGER -u DESKTOP_STARTUP_ID
        HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/config" XDG_DATA_HOME="$tmp/data"
        XDG_CACHE_HOME="$tmp/cache" XDG_STATE_HOME="$tmp/state" XDG_RUNTIME_DIR="$tmp/runtime"
        XDG_CONFIG_DIRS=/etc/xdg XDG_DATA_DIRS=/usr/local/share:/usr/share
        GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1)
case $wm in
openbox)
    wm_command=(openbox --sm-disable)
    ;;
xfwm4)
    # xfwm4 does not start without xfconf, which talks over the session bus.
    # Its compositor would only add a redraw between a window and the screen.
    bus=$("${wm_env[@]}" dbus-daemon --session --fork --print-address=1 --print-pid=1 2>>"$log") ||
        fail "cannot start a session bus for xfconf"
    bus_address=$(sed -n 1p <<<"$bus")
    bus_pid=$(sed -n 2p <<<"$bus")
    wm_env+=(DBUS_SESSION_BUS_ADDRESS="$bus_address")
    wm_command=(xfwm4 --compositor=off --sm-client-disable)
    ;;
metacity)
    # Settings from the memory backend hold the schemas' defaults.
    wm_command=(metacity --sm-disable --compositor=none)
    ;;
fluxbox)
    # Fluxbox copies its packaged files into the scratch ~/.fluxbox, all but
    # those already there. Debian's style asks for a full-screen wallpaper,
    # which fluxbox hands to fbsetbg at start; with no wallpaper setter
    # installed, fbsetbg maps an error box in the middle of the screen. An
    # overlay that unsets the background keeps fbsetbg from being run at all
    # ("none" would still run it).
    mkdir -p "$tmp/home/.fluxbox" && printf 'background: unset\n' >"$tmp/home/.fluxbox/overlay" ||
        fail "cannot write the fluxbox overlay"
    wm_command=(fluxbox)
    ;;
esac
"${wm_env[@]}" "${wm_command[@]}" >>"$log" 2>&1 &
wm_pid=$!

# Ready when the window manager names itself on the root window and has
# taken a window of its own over: a window mapped before that may be left
# unmanaged, unframed, or placed by other rules.
deadline=$((SECONDS + WM_WAIT_SECONDS))
wait_until() {
    local what=$1
    shift
    until "$@"; do
        kill -0 "$wm_pid" 2>/dev/null || fail "$wm ended before $what"
        ((SECONDS < deadline)) || fail "$wm did not come up within ${WM_WAIT_SECONDS}s: no $what"
        sleep 0.05
    done
}
supporting_wm_check() {
    local id
    id=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # //p')
    [[ -n $id ]] && xprop -id "$id" _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id # $id"
}
wait_until "_NET_SUPPORTING_WM_CHECK" supporting_wm_check

# The windows the manager manages, as hexadecimal ids, one a line.
client_list() {
    xprop -root _NET_CLIENT_LIST 2>/dev/null | sed -n 's/.*window id # //p' | tr ',' '\n' | tr -d ' ' |
        grep -iE '^0x[0-9a-f]+$'
}
probe=lexmoor-probe-$$
probe_id=
probe_window() { xdotool search --classname "^$probe\$" 2>/dev/null | head -n 1; }
managed_probe() {
    local id hex
    id=$(probe_window)
    [[ -n $id ]] || return 1
    hex=$(printf '0x%x' "$id")
    xprop -id "$id" WM_STATE 2>/dev/null | grep -q 'window state: Normal' &&
        client_list | grep -qix "$hex" && probe_id=$hex
}
no_probe_window() { [[ -z $(probe_window) ]] && ! client_list | grep -qix "$probe_id"; }
# A probe mapped in the moment between the manager's naming itself and its
# taking over new windows can stay unmanaged: after a few seconds a new
# probe is shown, until the wait runs out.
managed_probe_shown() {
    local tries
    stop "$probe_pid" "the probe window"
    xmessage -name "$probe" -geometry +300+300 "$probe" >/dev/null 2>&1 &
    probe_pid=$!
    for ((tries = 0; tries < 60; ++tries)); do
        managed_probe && return 0
        kill -0 "$wm_pid" 2>/dev/null || return 1
        sleep 0.05
    done
    return 1
}
wait_until "managed probe window" managed_probe_shown
stop "$probe_pid" "the probe window"
probe_pid=
wait_until "end of the probe window" no_probe_window

# A window that the desktop's start-up left on the screen (a helper's error
# box, say) would decide a test: windows snap to its edges, a drag may start
# on it, a box may be placed round it. The command gets a screen on which the
# manager manages no window, or it does not run.
describe_window() {
    local title class geometry
    title=$(xprop -id "$1" _NET_WM_NAME WM_NAME 2>/dev/null | sed -n 's/^[A-Z_]*([A-Z_0-9]*) = //p' | head -n 1)
    class=$(xprop -id "$1" WM_CLASS 2>/dev/null | sed -n 's/^WM_CLASS([A-Z_0-9]*) = //p')
    geometry=$(xwininfo -id "$1" 2>/dev/null | awk '
        /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
        END { if (w != "") printf "%sx%s+%s+%s", w, h, x, y }')
    echo "  window $1: title ${title:-(none)}, class ${class:-(none)}, geometry ${geometry:-(unknown)}"
}
strays=$(client_list)
if [[ -n $strays ]]; then
    echo "$wm manages windows before the command starts:" >&2
    for id in $strays; do
        describe_window "$id" >&2
    done
    fail "the screen is not empty; the command was not run"
fi

LEXMOOR_WINDOW_MANAGER=$wm "$@"
status=$?
kill -0 "$wm_pid" 2>/dev/null || fail "$wm ended during the run (the command's status was $status)"
exit "$status"
