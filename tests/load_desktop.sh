#!/usr/bin/env bash
# Runs the window-drag tests again and again on a busy machine, the way a
# race between the program, the X server and the window manager shows: the
# whole suite loops in the background (ctest -j8, the drag tests left out),
# and LOOPS loops of tst_windowmover run at the same time, taking openbox and
# fluxbox in turn. Not part of ctest or CI; run it by hand after a build:
#
#   bash tests/load_desktop.sh [BUILD_DIR] [RUNS]
#
# It stops once RUNS runs of tst_windowmover (48 unless given) have ended,
# keeps the log of every failed run in a folder it names, and ends with
# "N passed, N failed". LOOPS (4) and SUITE_JOBS (8) can be set in the
# environment. Exits 0 only when no run failed.
set -uo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
runs=${2:-48}
loops=${LOOPS:-4}
suite_jobs=${SUITE_JOBS:-8}
mover="$build/tests/tst_windowmover"
[[ -x $mover ]] || { echo "no $mover: build first (bash tools/check.sh)" >&2; exit 2; }

out=$(mktemp -d "${TMPDIR:-/tmp}/lexmoor-load.XXXXXX")
echo "logs in $out"
started=$out/started
: >"$started"

pids=()
stop_all() {
    for pid in "${pids[@]}"; do
        kill -- "-$pid" 2>/dev/null
    done
    wait 2>/dev/null
}
trap stop_all EXIT
trap "exit 1" HUP INT TERM

# The background load: the rest of the suite, over and over.
setsid bash -c "while :; do ctest --test-dir '$build' -j$suite_jobs -E windowmover >>'$out/suite.log' 2>&1; done" &
pids+=($!)

# One loop: takes the next run number until RUNS have been taken.
loop() {
    local wm=$1 n
    while :; do
        n=$( (flock 9; echo x >>"$started"; wc -l <"$started") 9>"$out/lock")
        ((n <= runs)) || return 0
        if QT_QPA_PLATFORM=xcb bash tests/run_under_wm.sh "$wm" "$mover" >"$out/run-$n-$wm.log" 2>&1; then
            echo "run $n ($wm): passed"
            rm -f "$out/run-$n-$wm.log"
            echo passed >>"$out/results"
        else
            echo "run $n ($wm): FAILED, log in $out/run-$n-$wm.log"
            grep -h 'FAIL!' "$out/run-$n-$wm.log" | head -n 3
            echo failed >>"$out/results"
        fi
    done
}
managers=(openbox fluxbox)
loop_pids=()
for ((i = 0; i < loops; ++i)); do
    setsid bash -c "$(declare -f loop); out='$out' started='$started' runs=$runs mover='$mover'; loop ${managers[i % 2]}" &
    loop_pids+=($!)
    pids+=($!)
done
wait "${loop_pids[@]}"

passed=$(grep -c '^passed' "$out/results" 2>/dev/null)
failed=$(grep -c '^failed' "$out/results" 2>/dev/null)
echo "tst_windowmover under load: ${passed:-0} passed, ${failed:-0} failed"
((${failed:-0} == 0))
