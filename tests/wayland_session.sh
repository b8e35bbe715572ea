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
#   offset: the drag run must notice when weston's pointer is not where the
#     X pointer is. Its first entry onto the output is made with a button
#     held, which weston does not take as a position, so that weston's
#     pointer is off by where it started; the run has to fail, saying that
#     the two pointers are apart, before it trusts any position.
#
# On Wayland nothing may be printed but libwayland's protocol trace
# (WAYLAND_DEBUG=client), which tells what the program asked of the
# compositor and where the pointer is on its windows. Where the windows
# stand on the output is read from the compositor itself (weston's
# scene-graph debug stream).
#
# LEXMOOR_POINTER_START=X,Y puts the X pointer there on the screen before
# anything else, as a desktop's pointer is wherever it was left; unset or
# empty, it stays where Xvfb starts it, in the middle of the screen. The drag
# run must pass from any start.
#
# usage: wayland_session.sh platform|drag|offset PROGRAM QT_PLATFORM_PLUGIN_DIR
# Exit 0 on success, 77 when weston, Qt's Wayland plugin, xdotool, xwininfo,
# Xvfb or xauth is missing, 1 on failure.
set -uo pipefail

readonly WAIT_SECONDS=20

if (($# != 3)) || [[ ! $1 =~ ^(platform|drag|offset)$ ]]; then
    echo "usage: $0 platform|drag|offset PROGRAM QT_PLATFORM_PLUGIN_DIR" >&2
    exit 2
fi
mode=$1
program=$2
plugin_dir=$3

for tool in weston weston-debug xdotool xwininfo; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done
if [[ ! -e $plugin_dir/libqwayland-generic.so ]]; then
    echo "SKIP: Qt's Wayland plugin is not in $plugin_dir (qt6-wayland; tools/setup.sh installs it)"
    exit 77
fi

if [[ $mode == offset ]]; then
    out=$(LEXMOOR_WAYLAND_OFFSET=1 bash "$0" drag "$program" "$plugin_dir" 2>&1)
    status=$?
    ((status == 77)) && { echo "$out"; exit 77; }
    if ((status != 1)) || ! grep -q "the two pointers are apart" <<<"$out"; then
        echo "FAIL: with weston's pointer apart from the X pointer the drag run ended with status $status," \
            "not with a failure that says so; what it printed:" >&2
        echo "$out" >&2
        exit 1
    fi
    noticed=$(grep -m 1 "the two pointers are apart" <<<"$out")
    echo "PASS: the drag run noticed: ${noticed#FAIL: }"
    exit 0
fi

# Everything below needs an X display of its own.
if [[ -z ${LEXMOOR_WAYLAND_DISPLAY_READY:-} ]]; then
    LEXMOOR_WAYLAND_DISPLAY_READY=1 exec bash "$(dirname "$0")/run_on_xvfb.sh" bash "$0" "$@"
fi
if [[ -n ${LEXMOOR_POINTER_START:-} ]]; then
    [[ $LEXMOOR_POINTER_START =~ ^([0-9]+),([0-9]+)$ ]] ||
        { echo "FAIL: LEXMOOR_POINTER_START is not X,Y: $LEXMOOR_POINTER_START" >&2; exit 1; }
    xdotool mousemove "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" ||
        { echo "FAIL: cannot put the pointer at $LEXMOOR_POINTER_START" >&2; exit 1; }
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

# ---- the pointer ----
# weston's X11 backend takes the X pointer's position as it stands only when
# the pointer enters its output window with no button held; after that it
# moves its own pointer by the difference between one X report and the one
# before, clamped to the output. An entry made while weston starts may or
# may not be taken, by timing, and then its pointer lags the X pointer by an
# offset of its own. So the X pointer waits outside the output window while
# weston starts, at the screen's bottom right corner (weston opens the
# window at the top left), and its first move onto the output is an entry
# that weston takes as it is. From then on the pointer never leaves the
# output (pointer_to refuses to), so the two pointers stay together.
x_pointer() { xdotool getmouselocation --shell 2>/dev/null | awk -F= '$1 == "X" { x = $2 } $1 == "Y" { y = $2 } END { print x, y }'; }
park_pointer() {
    local width height
    read -r width height < <(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')
    [[ ${height:-} =~ ^[0-9]+$ ]] || fail "cannot tell the X screen's size"
    xdotool mousemove $((width - 1)) $((height - 1)) || fail "cannot move the X pointer to the screen's corner"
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
    # Room for the main window (735x569) to be dragged about wherever the
    # shell places it; drawn by pixman, which needs no graphics driver. The
    # debug extension lets the test read where the compositor has put each
    # window.
    backend=(--backend=x11-backend.so --use-pixman --width=1024 --height=768 --debug)
    park_pointer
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
read -r output_x output_y output_width output_height < <(xwininfo -id "$(weston_window)" | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }')
[[ ${output_height:-} =~ ^[0-9]+$ ]] || fail "cannot tell where weston's output window is"
output="${output_width}x${output_height}+$output_x+$output_y"

read -r x y < <(x_pointer)
[[ ${y:-} =~ ^[0-9]+$ ]] || fail "cannot tell where the X pointer is"
if ((x >= output_x && x < output_x + output_width && y >= output_y && y < output_y + output_height)); then
    fail "the X pointer at $x,$y is on weston's output window ($output) before its first entry," \
        "so weston cannot know where it is"
fi

# Moves the X pointer to x,y on the output; never off it, where weston's
# pointer would stop at the edge while the X pointer goes on.
pointer_to() {
    (($1 >= 0 && $1 < output_width && $2 >= 0 && $2 < output_height)) ||
        fail "the pointer would leave the output ($output) at $1,$2"
    xdotool mousemove $((output_x + $1)) $((output_y + $2)) || fail "cannot move the pointer to $1,$2"
}

if [[ -n ${LEXMOOR_WAYLAND_OFFSET:-} ]]; then
    # The offset check: the first entry is made with a button held, which
    # weston does not take as a position, so its pointer moves on from
    # where it started by the X pointer's movements. The wheel's button
    # leaves no press behind in weston, whose release goes to it.
    xdotool mousedown 4 || fail "cannot press the wheel's button"
    pointer_to 400 300
    xdotool mouseup 4 || fail "cannot let the wheel's button go"
fi

# ---- where the pointer is ----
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

# ---- where a window is ----
# The compositor's windows as it has them: "title<TAB>x1 y1 x2 y2" for each,
# its top left and bottom right on the output.
toplevels() {
    XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket timeout 10 weston-debug scene-graph 2>/dev/null | awk '
        /role xdg_toplevel,/ {
            title = ""
            if (i = index($0, "top-level window \047")) { title = substr($0, i + 18); title = substr(title, 1, index(title, "\047") - 1) }
            wanted = 1
            next
        }
        wanted && /position:/ {
            box = $0; sub(/.*position: /, "", box); gsub(/->/, " ", box); gsub(/[(),]/, " ", box)
            split(box, c, " ")
            printf "%s\t%d %d %d %d\n", title, c[1], c[2], c[3], c[4]
            wanted = 0
        }'
}
# "x1 y1 x2 y2" of the window titled $1; empty when the compositor has none.
window_box() { toplevels | awk -F '\t' -v title="$1" '$1 == title { box = $2 } END { print box }'; }
shown_windows() { toplevels | awk -F '\t' '{ printf "%s\"%s\" at %s", n++ ? ", " : "", $1, $2 }'; }

# The window the steps below act on: its title, surface, size, and where
# its top left stands on the output (origin_x, origin_y).
window_title=
window_surface=
window_width=
window_height=
origin_x=
origin_y=

# Reads where the compositor has the window now.
locate_window() {
    local box x2 y2
    box=$(window_box "$window_title")
    [[ -n $box ]] || fail "the window \"$window_title\" is nowhere on the output; the compositor has: $(shown_windows)"
    read -r origin_x origin_y x2 y2 <<<"$box"
    window_width=$((x2 - origin_x)) window_height=$((y2 - origin_y))
}

# Moves the pointer to x,y on the output, a spot of the window's, and waits
# until the program reports it there. Reports of earlier movements may still
# be on their way on a busy machine, so a report elsewhere counts only once
# the reports have come to rest: then weston's pointer is not where the X
# pointer is, and no position the test reads could be trusted.
readonly REST_TENTHS=30
point_at() {
    local x=$1 y=$2 want before moved=1 lines seen=-1 last resting=0 surface rx ry deadline
    want="$window_surface $((x - origin_x)) $((y - origin_y))"
    before=$(pointer_lines)
    [[ $(x_pointer) == "$((output_x + x)) $((output_y + y))" ]] && moved=0
    pointer_to "$x" "$y"
    deadline=$((SECONDS + WAIT_SECONDS))
    while ((SECONDS < deadline)); do
        lines=$(pointer_lines)
        last=$(pointer_reports | tail -n 1)
        [[ $last == "$want" ]] && ((!moved || lines > before)) && return 0
        if ((lines != seen)); then
            seen=$lines resting=0
        elif ((lines > before && ++resting >= REST_TENTHS)); then
            break
        fi
        sleep 0.1
    done
    read -r surface rx ry <<<"$last"
    if ((lines > before)) && [[ $surface == "$window_surface" ]]; then
        fail "weston's pointer is at $((origin_x + rx)),$((origin_y + ry)) on the output, not at $x,$y where the" \
            "X pointer is: the two pointers are apart (the window \"$window_title\" is at $origin_x,$origin_y)"
    fi
    fail "the program had no report of the pointer at $x,$y on the window \"$window_title\" at $origin_x,$origin_y" \
        "(its last report: ${last:-none}): the two pointers are apart, or another window is over it"
}

# $1 kept within 0 and $2 - 1.
clamp() { local v=$1; ((v < 0)) && v=0; ((v >= $2)) && v=$(($2 - 1)); echo "$v"; }
# Points at the window's middle, or as near to it as the output goes.
point_at_middle() {
    point_at "$(clamp $((origin_x + window_width / 2)) "$output_width")" \
        "$(clamp $((origin_y + window_height / 2)) "$output_height")"
}

# Finds the program's window titled $1, $2 by $3, wherever the shell put
# it, and checks that the program sees the pointer where the X pointer is.
find_window() {
    window_title=$1
    wait_for "the window \"$1\"" has_window "$1"
    window_surface=$(surface_of "$1")
    [[ -n $window_surface ]] || fail "cannot tell which surface is the window \"$1\""
    local deadline=$((SECONDS + WAIT_SECONDS))
    until [[ -n $(window_box "$1") ]]; do
        ((SECONDS < deadline)) ||
            fail "the window \"$1\" is nowhere on the output after ${WAIT_SECONDS}s; the compositor has: $(shown_windows)"
        sleep 0.1
    done
    locate_window
    ((window_width == $2 && window_height == $3)) ||
        fail "the window \"$1\" is ${window_width}x$window_height on the output, not $2x$3"
    point_at_middle
    echo "the window \"$1\" is at $origin_x,$origin_y, and the program sees the pointer where it is"
}

click_at() {
    point_at $((origin_x + $1)) $((origin_y + $2))
    sleep 0.2
    xdotool click 1 || fail "cannot click at $1,$2 in the window \"$window_title\""
}

# ---- the drag ----
moves_asked() { trace | grep -c -E 'xdg_toplevel@[0-9]+\.move\('; }
more_moves_asked() { (($(moves_asked) > $1)); }
# Waits until the compositor has the window's top left at x,y.
window_to() {
    local deadline=$((SECONDS + WAIT_SECONDS))
    locate_window
    until ((origin_x == $1 && origin_y == $2)); do
        ((SECONDS < deadline)) || return 1
        sleep 0.1
        locate_window
    done
}

# Presses on the window at grip (in it), moves the pointer by dx,dy and lets
# go; the window must have moved by as much, by the compositor. The program
# asks for the move at the first movement after the press, so the pointer is
# nudged along until it has asked, as a hand does; the compositor keeps the
# pressed spot under the pointer all the same.
drag() {
    local grip_x=$1 grip_y=$2 dx=$3 dy=$4 what="$window_title: $5" x y asked step
    locate_window
    x=$origin_x y=$origin_y
    asked=$(moves_asked)
    point_at $((x + grip_x)) $((y + grip_y))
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
    window_to $((x + dx)) $((y + dy)) ||
        fail "$what: the window went from $x,$y to $origin_x,$origin_y, not to $((x + dx)),$((y + dy))"
    point_at_middle
    echo "$what: the window went from $x,$y to $origin_x,$origin_y"
}

# Passes the pointer over the drag piece at grip and along it with no button
# held; the window must stay.
pass_over() {
    local grip_x=$1 grip_y=$2 what="$window_title: $3" x y asked step
    locate_window
    x=$origin_x y=$origin_y
    asked=$(moves_asked)
    point_at $((x + grip_x)) $((y + grip_y))
    for step in 10 20 30; do
        pointer_to $((x + grip_x + step)) $((y + grip_y))
        sleep 0.05
    done
    sleep 0.3
    point_at_middle
    ((origin_x == x && origin_y == y)) || fail "$what: the window went from $x,$y to $origin_x,$origin_y"
    (($(moves_asked) == asked)) || fail "$what: a move was asked of the compositor"
    echo "$what: the window stayed at $x,$y"
}

# A drag of 40,30 towards the middle of the output, so that the window stays
# on it wherever the shell put it.
inward_x() { ((origin_x + window_width / 2 < output_width / 2)) && echo 40 || echo -40; }
inward_y() { ((origin_y + window_height / 2 < output_height / 2)) && echo 30 || echo -30; }

start_program "$program" -platform wayland
find_window Lexmoor 735 569
drag 150 12 100 50 "drag by the title strip"
pass_over 150 12 "passing over the title strip"
drag 1 300 -60 -40 "drag by the left border"
pass_over 200 12 "passing over the title strip again"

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
find_window Lexmoor 735 569
click_at 672 56   # the "Donate" button
wait_for "the donation box" has_window Donate
sleep 0.5
echo "the donation box opened"
expect_nothing_printed "the drags and the boxes"
end_program
echo "the window drag works on Wayland, and the boxes open"
