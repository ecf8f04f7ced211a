#!/usr/bin/env python3
"""SHA-1, SHA-256, SHA-512 and BLAKE2b by MKSUMW --check against openssl dgst and coreutils.

Two measurements, each run side by side in every round, once on an idle machine and once
beside a busy neighbour (a process spinning on one core), the contenders' order rotating
from round to round; medians of wall-clock and processor time (of the whole process, the
children's rusage):

1. One file of --size-mib MiB (1 GiB) of random bytes in /tmp, in the page cache: the
   program verifies a one-line list naming it ("MKSUMW -c"), against "openssl dgst" and
   the coreutils tool of each algorithm (sha1sum, sha256sum, sha512sum, b2sum).
2. A SHA-256 list of 10,000 files of 4 KiB and 100 of 1 MiB, in the page cache:
   "MKSUMW -c" against "sha256sum -c", default options.

Build first (scripts/build.sh build). The load of the machine is printed with the figures.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from hash_file_bench import neighbour  # beside this script

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PROGRAM = os.path.join(HERE, "..", "build", "app", "MKSUMW")
CONDITIONS = ("idle", "busy neighbour")
# algorithm: (coreutils tool, openssl dgst option, list extension)
ALGORITHMS = {
    "SHA-256": ("sha256sum", "-sha256", "sha256"),
    "SHA-512": ("sha512sum", "-sha512", "sha512"),
    "SHA-1": ("sha1sum", "-sha1", "sha1"),
    "BLAKE2b": ("b2sum", "-blake2b512", "b2"),
}


def timed(command, cwd=None):
    """Wall and processor seconds of a whole process; fails when it fails."""
    start = time.perf_counter()
    process = subprocess.Popen(command, cwd=cwd, stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(command)} failed")
    return seconds, usage.ru_utime + usage.ru_stime


def load():
    with open("/proc/loadavg") as loadavg:
        return " ".join(loadavg.read().split()[:3])


def run_rounds(contenders, rounds, cwd):
    """contenders: name -> command. Returns {(condition, name): [(wall, cpu), ...]}."""
    names = list(contenders)
    results = {(c, n): [] for c in CONDITIONS for n in names}
    for round_number in range(rounds):
        shift = round_number % len(names)
        order = names[shift:] + names[:shift]
        for condition in CONDITIONS:
            with neighbour(condition != "idle"):
                for name in order:
                    results[condition, name].append(timed(contenders[name], cwd))
        print(f"  round {round_number + 1} done, load {load()}", flush=True)
    return results


def print_table(title, results, names, reference_names):
    for condition in CONDITIONS:
        print(f"\n{title}, {condition} (medians; ratios: ours / theirs, below 1 we are faster):")
        wall = {n: statistics.median(w for w, _ in results[condition, n]) for n in names}
        cpu = {n: statistics.median(c for _, c in results[condition, n]) for n in names}
        header = f"{'contender':28} {'wall s':>8} {'cpu s':>8}"
        for ref in reference_names:
            header += f" {'wall/' + ref:>18} {'cpu/' + ref:>18}"
        print(header)
        for n in names:
            line = f"{n:28} {wall[n]:8.3f} {cpu[n]:8.3f}"
            for ref in reference_names:
                line += f" {wall[n] / wall[ref]:18.3f} {cpu[n] / cpu[ref]:18.3f}"
            print(line)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", default=DEFAULT_PROGRAM)
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--algorithms", default=",".join(ALGORITHMS))
    parser.add_argument("--skip-list", action="store_true", help="only the big file")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    print(f"{os.cpu_count()} processors, load at start {load()}")

    work = tempfile.mkdtemp(prefix="mksumw-sums-bench-", dir="/tmp")
    try:
        big = os.path.join(work, "big.bin")
        with open(big, "wb") as out:
            for _ in range(args.size_mib):
                out.write(os.urandom(1 << 20))
        subprocess.run(["cat", big], check=True, stdout=subprocess.DEVNULL)
        for algorithm in args.algorithms.split(","):
            tool, option, extension = ALGORITHMS[algorithm]
            listed = os.path.join(work, "big." + extension)
            with open(listed, "w") as out:
                subprocess.run([tool, "big.bin"], cwd=work, check=True, stdout=out)
            contenders = {
                f"MKSUMW -c ({algorithm})": [program, "-c", listed],
                f"openssl dgst {option}": ["openssl", "dgst", option, big],
                tool: [tool, big],
            }
            print(f"\n{args.size_mib} MiB in the page cache, {algorithm}:")
            results = run_rounds(contenders, args.rounds, work)
            names = list(contenders)
            print_table(f"{algorithm} of {args.size_mib} MiB", results, names, names[1:])
        os.remove(big)

        if not args.skip_list:
            data = os.path.join(work, "list")
            subprocess.run([os.path.join(HERE, "make_list_data.sh"), data], check=True)
            with open(os.path.join(data, "list.sha256"), "w") as out:
                subprocess.run(["sh", "-c", "sha256sum small/* big/*"], cwd=data, check=True,
                               stdout=out)
            contenders = {
                "MKSUMW -c": [program, "-c", "list.sha256"],
                "sha256sum -c": ["sha256sum", "-c", "list.sha256"],
            }
            print("\nSHA-256 list of 10,000 x 4 KiB + 100 x 1 MiB in the page cache:")
            results = run_rounds(contenders, args.rounds, data)
            print_table("--check of the SHA-256 list", results, list(contenders), ["sha256sum -c"])
        print(f"\nload at the end {load()}")
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
