#!/bin/bash
# Two clerks at once: two driver processes ship from one template and change the
# statuses of what they shipped, ROUNDS rounds each at the same time, on one agency;
# then the books are checked (consistency check, no item shipped twice, counts
# balanced). On SQLite always, on PostgreSQL too when DV_TEST_PGSQL names a server.
#
#   two_clerks.sh DRIVER ROUNDS
#
# Prints a table (engine, rounds, commands turned away, inconsistencies found); exit 1
# when any were found or a clerk's run failed.
set -u
driver=$1
rounds=$2
engines=(sqlite)
[ -n "${DV_TEST_PGSQL:-}" ] && engines+=(pgsql)

base=${TMPDIR:-/tmp}
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work=$(mktemp -d "$base/two-clerks.XXXXXX")
database=dvtwoclerks_$$
trap '[ -n "${DV_TEST_PGSQL:-}" ] && "$driver" two-clerks drop $database >/dev/null 2>&1; rm -rf "$work"' EXIT
table=$work/table
printf '%-16s %6s %12s %16s\n' two-clerks rounds "turned away" inconsistencies >"$table"
failed=0

fail() {
    echo "$1"
    [ -f "$2" ] && sed 's/^/    /' "$2"
    failed=1
}

for engine in "${engines[@]}"; do
    folder=$work/$engine
    mkdir -p "$folder"
    if [ "$engine" = pgsql ] && ! "$driver" two-clerks server "$folder" $database >"$work/log" 2>&1; then
        fail "$engine: the server database could not be made" "$work/log"
        continue
    fi
    if ! "$driver" two-clerks prepare "$folder" "$rounds" >"$work/log" 2>&1; then
        fail "$engine: the agency could not be made ready" "$work/log"
        continue
    fi
    found=0
    "$driver" two-clerks run "$folder" 0 "$rounds" >"$work/out0" 2>"$work/err0" &
    first=$!
    "$driver" two-clerks run "$folder" 1 "$rounds" >"$work/out1" 2>"$work/err1" &
    second=$!
    for clerk in 0 1; do
        pid=$first
        [ $clerk -eq 1 ] && pid=$second
        if ! wait $pid; then
            found=$((found + 1))
            fail "$engine: clerk $clerk stopped" "$work/err$clerk"
        fi
    done
    away=$(($(sed -n 's/^TURNED_AWAY //p' "$work/out0" "$work/out1" | paste -sd+ - || echo 0) + 0))
    if ! "$driver" two-clerks check "$folder" >"$work/check" 2>&1; then
        found=$((found + $(wc -l <"$work/check")))
        fail "$engine: the books do not balance" "$work/check"
    fi
    printf '%-16s %6d %12d %16d\n' "$engine" "$rounds" "$away" "$found" >>"$table"
done

cat "$table"
exit $failed
