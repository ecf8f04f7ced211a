# Sourced by the benchmark scripts after busy_neighbour.sh: the rounds, each run idle and
# again beside a busy neighbour, and the medians and ratios of what they measured.

# Calls round_of idle, then round_of busy beside a busy neighbour, $1 times; round_of is
# the script's own and sees the round's number in $round.
run_rounds() {
    for round in $(seq "$1"); do
        round_of idle
        start_busy_neighbour
        round_of busy
        stop_busy_neighbour
    done
}
median() { tr ' ' '\n' <<< "$1" | sed '/^$/d' | sort -g |
           awk '{v[NR]=$1} END {print (NR%2) ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2}'; }
ratio() { awk "BEGIN { printf \"%.3f\", $1 / $2 }"; }
