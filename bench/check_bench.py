#!/usr/bin/env python3
"""Times `MKSUMW --check` against `md5sum -c` on the same lists, in one run.

Rounds alternate the two programs; each figure is the median over the rounds, and
ratios are ratios of those medians (ours / md5sum's). Processor time (user + system,
from the kernel's accounting of each finished process) stands beside wall-clock time.

1. 10,000 files of 4 KiB and 100 of 1 MiB (bench/make_list_data.sh), in the page cache;
   then the same again while a busy neighbour spins on one processor; then the 100 files
   of 1 MiB alone, idle and beside the neighbour. With --cold (as root) the mixed list
   once more, the page cache dropped before every run, so that the files come from the
   disk.
2. One file of 1 GiB, in the page cache: throughput.
3. Peak memory for a list of 1,000,000 entries (each naming the same empty file).
4. Start-up: a list with no entries.

Build first (cmake --build build --target MKSUMW); needs GNU time (/usr/bin/time) for the
peak memory. The machine should be otherwise idle; say so when quoting figures from a
shared one.
"""
import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))


def run(argv, cwd):
    """Runs argv to its end; returns (wall seconds, processor seconds, exit status)."""
    start = time.perf_counter()
    with open(os.devnull, "wb") as devnull:
        process = subprocess.Popen(argv, cwd=cwd, stdout=devnull, stderr=devnull)
        _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    process.returncode = os.waitstatus_to_exitcode(status)
    return wall, usage.ru_utime + usage.ru_stime, process.returncode


def peak_kib(argv, cwd):
    """The peak resident memory of argv, measured by GNU time: a process forked from this
    one would count this interpreter's memory too."""
    with tempfile.NamedTemporaryFile("r") as figure:
        subprocess.run(["/usr/bin/time", "-f", "%M", "-o", figure.name] + argv, cwd=cwd,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        return int(figure.read().split()[-1])


def drop_page_cache():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as caches:
        caches.write("3\n")


def compare(title, ours, theirs, cwd, rounds, before_each=lambda: None):
    """Alternates the two commands; prints medians and ratios; returns the ratios."""
    figures = {"ours": [], "md5sum": []}
    for _ in range(rounds):
        before_each()
        figures["ours"].append(run(ours, cwd))
        before_each()
        figures["md5sum"].append(run(theirs, cwd))
    medians = {}
    for name, command in (("ours", ours), ("md5sum", theirs)):
        runs = figures[name]
        statuses = sorted({r[2] for r in runs})
        medians[name] = [statistics.median(r[k] for r in runs) for k in range(2)]
        wall, cpu = medians[name]
        print(f"  {name:7} wall {wall:8.4f} s   processor {cpu:8.4f} s   "
              f"peak {peak_kib(command, cwd):7d} KiB   exit {statuses}")
    wall_ratio = medians["ours"][0] / medians["md5sum"][0]
    cpu_ratio = medians["ours"][1] / medians["md5sum"][1]
    print(f"  ratio   wall {wall_ratio:.3f}   processor {cpu_ratio:.3f}   ({title}, "
          f"{rounds} rounds; load now {os.getloadavg()[0]:.2f})")
    return wall_ratio, cpu_ratio


class BusyNeighbour:
    """A process spinning on one processor while the block runs."""

    def __enter__(self):
        self.process = subprocess.Popen(
            [sys.executable, "-c", "while True: pass"])
        time.sleep(0.2)  # let it get going before the first timed run
        return self

    def __exit__(self, *_):
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--program", default=os.path.join(HERE, "..", "build", "app", "MKSUMW"))
    parser.add_argument("--data", default=None,
                        help="folder for the data (default: a new one in /tmp)")
    parser.add_argument("--jobs", default=None,
                        help="passed on as --jobs; default: the program's own choice")
    parser.add_argument("--skip-big", action="store_true", help="leave out the 1 GiB file")
    parser.add_argument("--cold", action="store_true",
                        help="also the mixed list with the page cache dropped before every run"
                        " (as root)")
    args = parser.parse_args()

    program = os.path.abspath(args.program)
    data = args.data or tempfile.mkdtemp(prefix="mksumw-check-bench.")
    jobs = ["--jobs", args.jobs] if args.jobs else []
    ours_check = [program, "--check", "--quiet"] + jobs
    theirs_check = ["md5sum", "-c", "--quiet"]
    try:
        print(f"data in {data}; program {program} {' '.join(jobs) or '(default jobs)'};"
              f" {len(os.sched_getaffinity(0))} processors usable; load {os.getloadavg()}")
        subprocess.run([os.path.join(HERE, "make_list_data.sh"), data], check=True)

        print("10,000 x 4 KiB + 100 x 1 MiB, in cache (targets: wall <= 0.35, processor <= 0.7)")
        compare("list", ours_check + ["list.md5"], theirs_check + ["list.md5"], data,
                args.rounds)
        print("the same with a busy neighbour spinning on one processor")
        with BusyNeighbour():
            compare("list, busy neighbour", ours_check + ["list.md5"],
                    theirs_check + ["list.md5"], data, args.rounds)

        subprocess.run("grep ' \\*big/' list.md5 > big-files.md5", shell=True, cwd=data,
                       check=True)
        print("100 x 1 MiB, in cache (targets: wall <= 0.25, processor <= 0.5)")
        compare("100 x 1 MiB", ours_check + ["big-files.md5"], theirs_check + ["big-files.md5"],
                data, args.rounds)
        with BusyNeighbour():
            compare("100 x 1 MiB, busy neighbour", ours_check + ["big-files.md5"],
                    theirs_check + ["big-files.md5"], data, args.rounds)

        if args.cold:
            print("10,000 x 4 KiB + 100 x 1 MiB, page cache dropped before every run "
                  "(target: wall <= 1.05)")
            compare("list, from the disk", ours_check + ["list.md5"],
                    theirs_check + ["list.md5"], data, max(3, args.rounds // 2),
                    drop_page_cache)
            subprocess.run("cat small/* big/* > /dev/null", shell=True, cwd=data, check=True)

        if not args.skip_big:
            print("one file of 1 GiB, in cache (target: throughput >= 1.03x, 1.15x with AVX-512)")
            with open(os.path.join(data, "big.bin"), "wb") as big:
                with open("/dev/urandom", "rb") as random:
                    for _ in range(1024):
                        big.write(random.read(1 << 20))
            subprocess.run(f"md5sum big.bin > big.md5 && cat big.bin > /dev/null", shell=True,
                           cwd=data, check=True)
            wall_ratio, _ = compare("1 GiB", ours_check + ["big.md5"],
                                 theirs_check + ["big.md5"], data, max(3, args.rounds // 2))
            print(f"  throughput ratio {1 / wall_ratio:.3f}")
            os.remove(os.path.join(data, "big.bin"))

        print("a list of 1,000,000 entries naming an empty file (target: peak < 30 MiB)")
        open(os.path.join(data, "empty"), "wb").close()
        with open(os.path.join(data, "million.md5"), "w") as million:
            million.write("d41d8cd98f00b204e9800998ecf8427e  empty\n" * 1000000)
        compare("1,000,000 entries", ours_check + ["million.md5"],
                theirs_check + ["million.md5"], data, 1)

        print("start-up with a list of no entries (target: wall <= 3x)")
        open(os.path.join(data, "nothing.md5"), "w").close()
        compare("start-up", ours_check + ["nothing.md5"], theirs_check + ["nothing.md5"], data,
                max(21, args.rounds))
    finally:
        if args.data is None:
            shutil.rmtree(data, ignore_errors=True)


if __name__ == "__main__":
    main()
