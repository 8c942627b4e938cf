#!/bin/bash
# Stops each command of the crash driver with SIGKILL at random moments and checks
# what it left: the books balance and the command's effect is all there or not at all.
#
#   crash_harness.sh DRIVER KILLS [COMMAND...]
#
# Per command: a practice agency is made ready once, the command is run whole once to
# learn how long it takes and the states it may leave, then KILLS times a copy of the
# ready folder is given to the driver, which is killed after a random delay within
# the run time and the folder verified. CRASH_SEED makes the delays repeatable.
# The folders live in memory (/dev/shm) where it can be written: a process killed there
# leaves what it wrote as it would on a disk, since SIGKILL does not drop the page cache,
# and the many synchronous writes do not wait for the disk.
# Prints a table (command, kills, inconsistencies found); exit 1 when any were found.
# Run for every command, it then runs two clerks at once (two_clerks.sh) for
# DV_TWO_CLERK_ROUNDS rounds (default KILLS, at least 5) and prints their table too.
set -u
driver=$1
kills=$2
shift 2
commands=("$@")
every=0
[ ${#commands[@]} -eq 0 ] && every=1 && read -ra commands <<<"$("$driver" list)"
RANDOM=${CRASH_SEED:-$$}
echo "seed ${CRASH_SEED:-$$}"

base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/crash-suite.XXXXXX")
trap 'rm -rf "$work"' EXIT
table=$work/table
printf '%-16s %6s %9s %10s %16s\n' command kills "run (ms)" "finished" inconsistencies >"$table"
failed=0

fail() {
    echo "$1"
    [ -f "$2" ] && sed 's/^/    /' "$2"
    failed=1
}

# Sets `delay` to a random time of 0 to $1 milliseconds, as seconds for sleep. Run in
# the main shell, whose sequence CRASH_SEED fixes (a subshell draws from one of its own).
random_delay() {
    local us=$(((RANDOM * 32768 + RANDOM) % ($1 * 1000 + 1)))
    delay=$(printf '%d.%06d' $((us / 1000000)) $((us % 1000000)))
}

# Runs the command on a copy of the ready folder and kills it; prints "killed",
# "finished" when it ended before the kill, or "failed" when it stopped by itself
# without finishing.
kill_once() {
    local command=$1 delay=$2 folder=$3
    "$driver" run "$command" "$folder" >"$work/out" 2>"$work/err" &
    local pid=$!
    until grep -q READY "$work/out" 2>/dev/null || ! kill -0 $pid 2>/dev/null; do
        sleep 0.005
    done
    sleep "$delay"
    kill -KILL $pid 2>/dev/null
    wait $pid 2>/dev/null
    local status=$?
    if grep -q DONE "$work/out"; then
        echo finished
    elif [ $status -eq 137 ]; then
        echo killed
    else
        echo failed
    fi
}

if ! "$driver" practice "$work/practice" >"$work/log" 2>&1; then
    fail "the practice agency could not be made" "$work/log"
    exit 1
fi

for command in "${commands[@]}"; do
    ready=$work/$command
    states=$work/$command.states
    cp -a "$work/practice" "$ready"
    if ! "$driver" prepare "$command" "$ready" "$states" >"$work/log" 2>&1; then
        fail "$command: the folder could not be made ready" "$work/log"
        continue
    fi
    cp -a "$ready" "$work/learn"
    if ! "$driver" learn "$command" "$work/learn" "$states" >"$work/log" 2>&1; then
        fail "$command: the command did not run through" "$work/log"
        continue
    fi
    rm -rf "$work/learn"
    runtime=$(sed -n 's/^RUNTIME //p' "$work/log")
    finished=0
    found=0
    for ((k = 1; k <= kills; k++)); do
        rm -rf "$work/run"
        cp -a "$ready" "$work/run"
        random_delay "$runtime"
        outcome=$(kill_once "$command" "$delay" "$work/run")
        [ "$outcome" = finished ] && finished=$((finished + 1))
        if [ "$outcome" = failed ]; then
            found=$((found + 1))
            fail "$command: run $k stopped by itself" "$work/err"
        elif ! "$driver" verify "$command" "$work/run" "$states" >"$work/verify" 2>&1; then
            found=$((found + 1))
            fail "$command: kill $k (after ${delay} s) left the folder inconsistent" "$work/verify"
        fi
    done
    rm -rf "$ready" "$work/run"
    printf '%-16s %6d %9d %10d %16d\n' "$command" "$kills" "$runtime" "$finished" "$found" >>"$table"
done

cat "$table"
if [ $every -eq 1 ]; then
    rounds=${DV_TWO_CLERK_ROUNDS:-$((kills > 5 ? kills : 5))}
    "$(dirname "$0")/two_clerks.sh" "$driver" "$rounds" || failed=1
fi
exit $failed
