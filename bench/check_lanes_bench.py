#!/usr/bin/env python3
"""Times `MKSUMW --check` with its multi-buffer lanes against the same program hashing one
file at a time with the single-stream kernel (MKSUMW_MD5_LANES=off) and against
`md5sum -c`, on the same lists, in one run.

Each round runs the three in a rotating order; each figure is the median over the rounds,
and ratios are ratios of those medians. Processor time (user + system, from the kernel's
accounting of each finished process) stands beside wall-clock time. Every list is timed
with the machine as it is and again while a busy neighbour spins on one processor.

1. 100 files of 1 MiB, in the page cache (targets: wall <= 0.25x md5sum, processor <= 0.5x).
2. 10,000 files of 4 KiB and 100 of 1 MiB, in the page cache (wall <= 0.35x, processor
   <= 0.7x).
3. A list of one big file and a list of two (lanes no more than 3 % slower than off).

The program runs with --jobs set to the number of processors usable (--jobs to change
it): on a disk that calls itself rotational, as virtual disks often do, it would
otherwise hash one file at a time on one thread, without lanes. Build first
(cmake --build build --target MKSUMW). The width of the lanes is the
program's own choice unless MKSUMW_MD5_LANES is set for this script.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from check_bench import BusyNeighbour, run  # noqa: E402


def compare(title, contenders, cwd, rounds):
    """contenders: name -> (argv, environment). Prints medians and ratios."""
    names = list(contenders)
    figures = {name: [] for name in names}
    for round_number in range(rounds):
        for k in range(len(names)):
            name = names[(k + round_number) % len(names)]
            argv, environment = contenders[name]
            figures[name].append(run_in(argv, cwd, environment))
    medians = {name: [statistics.median(r[k] for r in figures[name]) for k in range(2)]
               for name in names}
    print(f"{title} ({rounds} rounds)")
    for name in names:
        wall, cpu = medians[name]
        statuses = sorted({r[2] for r in figures[name]})
        print(f"  {name:12} wall {wall:8.4f} s   processor {cpu:8.4f} s   exit {statuses}")
    for ours, theirs in (("lanes", "md5sum"), ("lanes", "lanes off")):
        print(f"  {ours} / {theirs}: wall {medians[ours][0] / medians[theirs][0]:.3f}"
              f"   processor {medians[ours][1] / medians[theirs][1]:.3f}")


def run_in(argv, cwd, environment):
    saved = dict(os.environ)
    os.environ.update(environment)
    try:
        return run(argv, cwd)
    finally:
        os.environ.clear()
        os.environ.update(saved)


def make_file(path, mib):
    with open(path, "wb") as out, open("/dev/urandom", "rb") as random:
        for _ in range(mib):
            out.write(random.read(1 << 20))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "app", "MKSUMW"))
    parser.add_argument("--data", default=None,
                        help="folder for the data (default: a new one in /tmp)")
    parser.add_argument("--jobs", default=str(len(os.sched_getaffinity(0))),
                        help="passed on as --jobs (default: the processors usable)")
    parser.add_argument("--big-mib", type=int, default=256,
                        help="size of the big file of the one- and two-file lists")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    data = args.data or tempfile.mkdtemp(prefix="mksumw-lanes-bench.")
    try:
        print(f"data in {data}; {len(os.sched_getaffinity(0))} processors usable; "
              f"load {os.getloadavg()}; MKSUMW_MD5_LANES="
              f"{os.environ.get('MKSUMW_MD5_LANES', '(the program chooses)')}")
        if not os.path.exists(os.path.join(data, "list.md5")):
            subprocess.run([os.path.join(HERE, "make_list_data.sh"), data], check=True)
        subprocess.run("grep ' \\*big/' list.md5 > big.md5", shell=True, cwd=data, check=True)
        for name in ("one.bin", "two-a.bin", "two-b.bin"):
            if not os.path.exists(os.path.join(data, name)):
                make_file(os.path.join(data, name), args.big_mib // (1 if name == "one.bin" else 2))
        subprocess.run("md5sum one.bin > one.md5 && md5sum two-a.bin two-b.bin > two.md5 && "
                       "cat one.bin two-a.bin two-b.bin small/* big/* > /dev/null",
                       shell=True, cwd=data, check=True)

        lanes_env = {}
        print(f"--jobs {args.jobs}")
        for title, listed in (("100 x 1 MiB", "big.md5"),
                              ("10,000 x 4 KiB + 100 x 1 MiB", "list.md5"),
                              (f"one file of {args.big_mib} MiB", "one.md5"),
                              (f"two files of {args.big_mib // 2} MiB", "two.md5")):
            contenders = {
                "lanes": ([program, "--check", "--quiet", "--jobs", args.jobs, listed],
                          lanes_env),
                "lanes off": ([program, "--check", "--quiet", "--jobs", args.jobs, listed],
                              {"MKSUMW_MD5_LANES": "off"}),
                "md5sum": (["md5sum", "-c", "--quiet", listed], {}),
            }
            compare(title, contenders, data, args.rounds)
            with BusyNeighbour():
                compare(title + ", busy neighbour", contenders, data, args.rounds)
    finally:
        if args.data is None:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
