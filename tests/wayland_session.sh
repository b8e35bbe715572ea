#!/usr/bin/env bash
# The program in a Wayland session that offers X beside it, as a GNOME
# desktop does: a weston compositor next to a virtual X server.
#
#   platform: under a headless weston, the program started with the
#     session's variables shows its main window on X and never talks to the
#     compositor; asked for Wayland (QT_QPA_PLATFORM=wayland, or -platform
#     wayland on its command line) it runs on Wayland and stays off X.
#     QT_QPA_PLATFORM=xcb keeps it on X.
#   drag: on Wayland itself, under a weston whose output is a window on the
#     X server (so that xdotool's pointer reaches the compositor), dragging
#     the main window by its title strip and its left border, and the about
#     box by its title strip and its caption, hands the move to the
#     compositor and the window follows the pointer; passing over a drag
#     piece afterwards with no button held leaves it where it was dropped.
#     The about box closes by its button, and the donation box opens.
#
# On Wayland nothing may be printed but libwayland's protocol trace
# (WAYLAND_DEBUG=client), which tells what the program asked of the
# compositor and where the pointer is on its window.
#
# usage: wayland_session.sh platform|drag PROGRAM QT_PLATFORM_PLUGIN_DIR
# Exit 0 on success, 77 when weston, Qt's Wayland plugin, xdotool, xwininfo,
# Xvfb or xauth is missing, 1 on failure.
set -uo pipefail

readonly WAIT_SECONDS=20

if (($# != 3)) || [[ ! $1 =~ ^(platform|drag)$ ]]; then
    echo "usage: $0 platform|drag PROGRAM QT_PLATFORM_PLUGIN_DIR" >&2
    exit 2
fi
mode=$1
program=$2
plugin_dir=$3

for tool in weston xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done
if [[ ! -e $plugin_dir/libqwayland-generic.so ]]; then
    echo "SKIP: Qt's Wayland plugin is not in $plugin_dir (qt6-wayland; tools/setup.sh installs it)"
    exit 77
fi

# Everything below needs an X display of its own.
if [[ -z ${LEXMOOR_WAYLAND_DISPLAY_READY:-} ]]; then
    LEXMOOR_WAYLAND_DISPLAY_READY=1 exec bash "$(dirname "$0")/run_on_xvfb.sh" bash "$0" "$@"
fi

app_pid=
weston_pid=
fail() {
    echo "FAIL: $*" >&2
    if [[ -n ${tmp:-} ]]; then
        [[ -s $tmp/app.log ]] && { echo "--- the program's output:" >&2; tail -n 40 "$tmp/app.log" >&2; }
        [[ -s $tmp/weston.log ]] && { echo "--- weston's log:" >&2; tail -n 20 "$tmp/weston.log" >&2; }
    fi
    exit 1
}

tmp=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-wayland.XXXXXX") || fail "cannot make a temporary folder"
stop() {
    local pid=$1
    [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null || return 0
    kill "$pid" 2>/dev/null
    for _ in {1..50}; do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
}
cleanup() {
    stop "$app_pid"
    stop "$weston_pid"
    rm -rf "$tmp"
}
trap cleanup EXIT
trap "exit 1" HUP INT TERM

# Polls a command every tenth of a second until it succeeds or the wait runs out.
wait_for() {
    local what=$1
    shift
    local deadline=$((SECONDS + WAIT_SECONDS))
    until "$@" >/dev/null 2>&1; do
        ((SECONDS < deadline)) || fail "timed out after ${WAIT_SECONDS}s waiting for $what"
        if [[ -n $app_pid ]] && ! kill -0 "$app_pid" 2>/dev/null; then
            fail "the program ended while waiting for $what"
        fi
        sleep 0.1
    done
}

# ---- the compositor ----
# A runtime folder of its own, as a session's is, holding the compositor's
# socket; weston reads no settings of the user's.
runtime=$tmp/runtime
home=$tmp/home
mkdir -p "$runtime" "$home" && chmod 700 "$runtime" || fail "cannot make $runtime"
socket=lexmoor-wayland
if [[ $mode == platform ]]; then
    backend=(--backend=headless-backend.so)
else
    # Large enough that the middle of the output lies on the main window
    # (735x569) wherever the shell places it; drawn by pixman, which needs
    # no graphics driver.
    backend=(--backend=x11-backend.so --use-pixman --width=1024 --height=768)
fi
XDG_RUNTIME_DIR=$runtime weston "${backend[@]}" --no-config --idle-time=0 --socket="$socket" \
    >"$tmp/weston.log" 2>&1 &
weston_pid=$!
weston_ready() {
    kill -0 "$weston_pid" 2>/dev/null || fail "weston ended at its start"
    [[ -S $runtime/$socket ]]
}
wait_for "weston's socket" weston_ready

# ---- the program ----
# Starts the program as a Wayland session starts it, with further
# VARIABLE=VALUE settings and then arguments: env's own syntax.
start_program() {
    : >"$tmp/app.log"
    env -u QT_QPA_PLATFORM HOME="$home" XDG_RUNTIME_DIR="$runtime" WAYLAND_DISPLAY="$socket" \
        XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME WAYLAND_DEBUG=client "$@" \
        >>"$tmp/app.log" 2>&1 &
    app_pid=$!
}
end_program() {
    stop "$app_pid"
    app_pid=
}

# libwayland's trace lines begin with a time in brackets.
trace() { grep -E '^\[ *[0-9]+\.[0-9]+\] ' "$tmp/app.log"; }
printed() { grep -v -E '^\[ *[0-9]+\.[0-9]+\] ' "$tmp/app.log"; }
# Whether the program's window titled $1 is there: made and not destroyed.
has_window() {
    trace | awk -v title="set_title(\"$1\")" '
        index($0, title) { match($0, /xdg_toplevel@[0-9]+/); toplevel = substr($0, RSTART, RLENGTH); open = 1 }
        toplevel != "" && index($0, toplevel ".destroy()") { open = 0 }
        END { exit !open }'
}
has_no_window() { ! has_window "$1"; }
x_windows() { xdotool search --pid "$app_pid" 2>/dev/null; xdotool search --name '^Lexmoor$' 2>/dev/null; }
on_x() { xdotool search --all --onlyvisible --pid "$app_pid" --name '^Lexmoor$' 2>/dev/null | grep -q .; }

expect_nothing_printed() {
    [[ -z $(printed) ]] || fail "$1: the program printed $(printed)"
}

# Starts the program with the settings and arguments after $2 and checks
# that its main window is on $1 (X or Wayland) and that it uses nothing of
# the other.
expect_on() {
    local system=$1 how=$2
    shift 2
    start_program "$@"
    if [[ $system == X ]]; then
        wait_for "the main window on X ($how)" on_x
        # The event loop runs: whatever the start printed or sent is there by now.
        sleep 0.5
        [[ -z $(trace) ]] || fail "$how: the program talked to the compositor"
    else
        wait_for "the main window on Wayland ($how)" has_window Lexmoor
        # Long enough for an X window to be made and mapped, had one been asked for.
        sleep 1
        [[ -z $(x_windows) ]] || fail "$how: the program has windows on X: $(x_windows)"
    fi
    expect_nothing_printed "$how"
    end_program
    echo "$how: the main window is on $system, and nothing of the program elsewhere"
}

if [[ $mode == platform ]]; then
    expect_on X "the session's variables" "$program"
    expect_on X "QT_QPA_PLATFORM=xcb" QT_QPA_PLATFORM=xcb "$program"
    expect_on Wayland "QT_QPA_PLATFORM=wayland" QT_QPA_PLATFORM=wayland "$program"
    expect_on Wayland "-platform wayland" "$program" -platform wayland
    # Once more, as a user starts it again.
    expect_on X "the session's variables, again" "$program"
    echo "all platform choices as expected"
    exit 0
fi

# ---- drag ----
# The compositor's output is a window of the X server's (weston logs its
# id); a pointer position on it is one on the output.
weston_window() { sed -n 's/.*x11 output .*window id \([0-9][0-9]*\).*/\1/p' "$tmp/weston.log" | head -n 1; }
has_weston_window() { [[ -n $(weston_window) ]]; }
wait_for "weston's output window" has_weston_window
read -r output_x output_y < <(xwininfo -id "$(weston_window)" |
    awk '/Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF } END { print x, y }')
[[ ${output_y:-} =~ ^[0-9]+$ ]] || fail "cannot tell where weston's output window is"

pointer_to() {
    xdotool mousemove $((output_x + $1)) $((output_y + $2)) || fail "cannot move the pointer to $1,$2"
}
# ---- where a window is ----
# The compositor tells the program on which of its windows (surfaces) the
# pointer is and where on it: one "surface x y" line for each report.
pointer_reports() {
    trace | awk '
        /wl_pointer@[0-9]+\.enter\(/ { match($0, /wl_surface@[0-9]+/); surface = substr($0, RSTART, RLENGTH) }
        /wl_pointer@[0-9]+\.leave\(/ { surface = "none" }
        /wl_pointer@[0-9]+\.(enter|motion)\(/ { n = split($0, f, /[(), ]+/); print surface, int(f[n - 2]), int(f[n - 1]) }'
}
pointer_lines() { pointer_reports | wc -l; }

# The surface of the program's window titled $1, the last one so titled.
surface_of() {
    trace | awk -v title="set_title(\"$1\")" '
        /get_xdg_surface\(new id xdg_surface@/ {
            match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART, RLENGTH)
            match($0, /wl_surface@[0-9]+/); surface[xdg] = substr($0, RSTART, RLENGTH)
        }
        /\.get_toplevel\(new id xdg_toplevel@/ {
            match($0, /xdg_surface@[0-9]+/); xdg = substr($0, RSTART, RLENGTH)
            match($0, /xdg_toplevel@[0-9]+/); of[substr($0, RSTART, RLENGTH)] = surface[xdg]
        }
        index($0, title) { match($0, /xdg_toplevel@[0-9]+/); found = of[substr($0, RSTART, RLENGTH)] }
        END { print found }'
}

# The window the steps below act on: its title, surface, half its size, and
# where its top left stands on the output (origin_x, origin_y).
window_title=
window_surface=
half_width=
half_height=
origin_x=
origin_y=

# The pointer goes to x,y and then 3,2 beyond it. Reports of earlier
# movements may still be on their way on a busy machine; the last two
# reports, when they lie 3,2 apart on the window, are these two, and they
# tell where the window's top left is. Waits up to $3 tenths of a second.
origin_from() {
    local x=$1 y=$2 tenths=$3 before surface1 x1 y1 surface2 x2 y2
    before=$(pointer_lines)
    pointer_to "$x" "$y"
    pointer_to $((x + 3)) $((y + 2))
    for ((; tenths > 0; tenths--)); do
        if (($(pointer_lines) >= before + 2)); then
            read -r surface1 x1 y1 surface2 x2 y2 < <(pointer_reports | tail -n 2 | tr '\n' ' ')
            if ((x2 - x1 == 3 && y2 - y1 == 2)) && [[ $surface1 == "$surface2" ]]; then
                [[ $surface2 == "$window_surface" ]] || return 1   # the pointer is on another window
                origin_x=$((x + 3 - x2))
                origin_y=$((y + 2 - y2))
                return 0
            fi
        fi
        sleep 0.1
    done
    return 1
}

# Finds the window titled $1, $2 by $3, wherever the shell put it: from the
# middle of the output, then from spots close enough together that one of
# them lies on it.
find_window() {
    local x y
    window_title=$1 half_width=$(($2 / 2)) half_height=$(($3 / 2))
    wait_for "the window \"$1\"" has_window "$1"
    window_surface=$(surface_of "$1")
    [[ -n $window_surface ]] || fail "cannot tell which surface is the window \"$1\""
    sleep 0.3   # until the shell has put it on the output
    origin_from 512 384 20 && return
    for ((y = half_height; y < 768; y += 2 * half_height - 10)); do
        for ((x = half_width; x < 1024; x += 2 * half_width - 10)); do
            origin_from "$x" "$y" 20 && return
        done
    done
    fail "the window \"$1\" is nowhere on the output"
}

# Where the window stands now: measured from its middle where it was last
# seen, or from $1,$2 on the output.
measure_origin() {
    origin_from "${1:-$((origin_x + half_width))}" "${2:-$((origin_y + half_height))}" $((WAIT_SECONDS * 10)) ||
        fail "lost the window \"$window_title\" near $origin_x,$origin_y"
}

click_at() {
    pointer_to $((origin_x + $1)) $((origin_y + $2))
    sleep 0.2
    xdotool click 1 || fail "cannot click at $1,$2 in the window \"$window_title\""
}

# ---- the drag ----
moves_asked() { trace | grep -c -E 'xdg_toplevel@[0-9]+\.move\('; }
more_moves_asked() { (($(moves_asked) > $1)); }

# Presses on the window at grip (in it), moves the pointer by dx,dy and lets
# go; the window must have moved by as much, by the compositor. The program
# asks for the move at the first movement after the press, so the pointer is
# nudged along until it has asked, as a hand does; the compositor keeps the
# pressed spot under the pointer all the same.
drag() {
    local grip_x=$1 grip_y=$2 dx=$3 dy=$4 what="$window_title: $5" x y asked step
    measure_origin
    x=$origin_x y=$origin_y
    asked=$(moves_asked)
    pointer_to $((x + grip_x)) $((y + grip_y))
    sleep 0.2
    xdotool mousedown 1 || fail "cannot press the button"
    for step in {1..20}; do
        pointer_to $((x + grip_x + step * dx / 100)) $((y + grip_y + step * dy / 100))
        more_moves_asked "$asked" && break
        sleep 0.1
    done
    wait_for "$what: the program to ask the compositor for a move" more_moves_asked "$asked"
    sleep 0.3   # until the compositor has taken the pointer
    for step in 40 60 80 100; do
        pointer_to $((x + grip_x + step * dx / 100)) $((y + grip_y + step * dy / 100))
        sleep 0.05
    done
    xdotool mouseup 1 || fail "cannot let the button go"
    (($(moves_asked) == asked + 1)) || fail "$what: $(($(moves_asked) - asked)) moves asked of the compositor, not one"
    measure_origin $((x + dx + half_width)) $((y + dy + half_height))
    ((origin_x == x + dx && origin_y == y + dy)) ||
        fail "$what: the window went from $x,$y to $origin_x,$origin_y, not to $((x + dx)),$((y + dy))"
    echo "$what: the window went from $x,$y to $origin_x,$origin_y"
}

# Passes the pointer over the drag piece at grip and along it with no button
# held; the window must stay.
pass_over() {
    local grip_x=$1 grip_y=$2 what="$window_title: $3" x y asked step
    measure_origin
    x=$origin_x y=$origin_y
    asked=$(moves_asked)
    for step in 0 10 20 30; do
        pointer_to $((x + grip_x + step)) $((y + grip_y))
        sleep 0.05
    done
    sleep 0.3
    measure_origin
    ((origin_x == x && origin_y == y)) || fail "$what: the window went from $x,$y to $origin_x,$origin_y"
    (($(moves_asked) == asked)) || fail "$what: a move was asked of the compositor"
    echo "$what: the window stayed at $x,$y"
}

# A drag of 40,30 towards the middle of the output, so that the window stays
# on it wherever the shell put it.
inward_x() { ((origin_x + half_width < 512)) && echo 40 || echo -40; }
inward_y() { ((origin_y + half_height < 384)) && echo 30 || echo -30; }

start_program "$program" -platform wayland
find_window Lexmoor 735 569
drag 150 12 100 50 "drag by the title strip"
pass_over 150 12 "passing over the title strip"
drag 1 300 -60 -40 "drag by the left border"
pass_over 200 12 "passing over the title strip again"
main_x=$origin_x main_y=$origin_y

# The about box, over the main window, by its own drag pieces.
click_at 585 54   # the "About" button
find_window About 361 396
drag 150 12 "$(inward_x)" "$(inward_y)" "drag by the title strip"
pass_over 150 12 "passing over the title strip"
drag 14 15 "$(inward_x)" "$(inward_y)" "drag by the caption"
click_at 181 329   # its "Close" button
wait_for "the about box to close" has_no_window About
echo "the about box closed"

# The donation box opens; the compositor puts it where it likes.
window_title=Lexmoor origin_x=$main_x origin_y=$main_y
click_at 672 56   # the "Donate" button
wait_for "the donation box" has_window Donate
sleep 0.5
echo "the donation box opened"
expect_nothing_printed "the drags and the boxes"
end_program
echo "the window drag works on Wayland, and the boxes open"
