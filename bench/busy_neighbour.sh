# Sourced by the benchmark scripts. A process that spins on one core for the length of a
# round stands in for the other programs on a user's machine: a speed-up that needs
# both cores to itself is no speed-up there.
busy_neighbour=
start_busy_neighbour() {
    sh -c 'while :; do :; done' &
    busy_neighbour=$!
}
stop_busy_neighbour() {
    [ -n "$busy_neighbour" ] || return 0
    kill "$busy_neighbour" 2>/dev/null || true
    wait "$busy_neighbour" 2>/dev/null || true
    busy_neighbour=
}
