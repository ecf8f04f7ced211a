#!/usr/bin/env python3
"""One big file hashed by Marbleck Sumwick (each MD5 kernel), md5sum and openssl md5.

Makes a file of random bytes in /tmp (deleted at the end) and reads it once so that it
sits in the page cache (with --cold, the page cache is dropped before every run
instead). Every round runs each contender once on an idle machine and once more beside a
busy neighbour, a process that spins on one core for the length of that half of the
round; the order of the contenders rotates from round to round. For each of the two
conditions it reports the medians of wall-clock and processor time, the throughput and
the ratio of our throughput to each reference tool's, by either time. Our times are
measured inside hash_file_bench around HashStream with the real progress step; the
tools are timed around their whole process.
"""
import argparse
import contextlib
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BENCH = os.path.join(HERE, "..", "build", "bench", "hash_file_bench")
CONDITIONS = ("idle", "busy neighbour")
TOOLS = {"md5sum": ["md5sum"], "openssl md5": ["openssl", "md5", "-r"]}


def run_ours(bench, path, kernel):
    """Wall and CPU seconds of hashing, digest, and all fields hash_file_bench printed."""
    env = dict(os.environ)
    if kernel != "default":
        env["MKSUMW_MD5_KERNEL"] = kernel
    out = subprocess.run([bench, path], env=env, check=True, capture_output=True, text=True)
    fields = dict(line.split(" ", 1) for line in out.stdout.splitlines())
    return float(fields["seconds"]), float(fields["cpu_seconds"]), fields["digest"], fields


def run_tool(command, path):
    """Wall and CPU seconds of the whole process, and the digest it printed."""
    start = time.perf_counter()
    process = subprocess.Popen(command + [path], stdout=subprocess.PIPE, text=True)
    text = process.stdout.read().strip()
    _, status, usage = os.wait4(process.pid, 0)
    seconds = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command[0]} failed")
    return seconds, usage.ru_utime + usage.ru_stime, text.split()[0]


@contextlib.contextmanager
def neighbour(busy):
    """While the block runs, a process spins on one core when busy is true."""
    if not busy:
        yield
        return
    spinner = subprocess.Popen(["sh", "-c", "while :; do :; done"])
    try:
        yield
    finally:
        spinner.kill()
        spinner.wait()


def drop_page_cache():
    subprocess.run(["sync"], check=True)
    with open("/proc/sys/vm/drop_caches", "w") as control:
        control.write("3\n")


def make_file(size_mib):
    handle, path = tempfile.mkstemp(prefix="mksumw-bench-", suffix=".bin", dir="/tmp")
    with os.fdopen(handle, "wb") as out:
        for _ in range(size_mib):
            out.write(os.urandom(1 << 20))
    return path


def print_table(size, names, times, cpu_times, condition):
    wall = {name: statistics.median(times[condition, name]) for name in names}
    cpu = {name: statistics.median(cpu_times[condition, name]) for name in names}
    print(f"{'contender':20} {'wall s':>7} {'cpu s':>7} {'MB/s':>7}"
          f" {'x md5sum wall':>14} {'cpu':>6} {'x openssl wall':>15} {'cpu':>6}")
    for name in names:
        print(f"{name:20} {wall[name]:7.3f} {cpu[name]:7.3f} {size / wall[name] / 1e6:7.1f}"
              f" {wall['md5sum'] / wall[name]:14.3f} {cpu['md5sum'] / cpu[name]:6.3f}"
              f" {wall['openssl md5'] / wall[name]:15.3f} {cpu['openssl md5'] / cpu[name]:6.3f}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=DEFAULT_BENCH, help="the hash_file_bench executable")
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--kernels", default="default,scalar,avx512",
                        help="values of MKSUMW_MD5_KERNEL to run, comma separated "
                             "('default' leaves the choice to the program)")
    parser.add_argument("--cold", action="store_true",
                        help="drop the page cache before every run (needs root)")
    args = parser.parse_args()
    if args.cold and os.geteuid() != 0:
        sys.exit("--cold needs root: it writes /proc/sys/vm/drop_caches")

    contenders = {f"MKSUMW ({kernel})": ("ours", kernel) for kernel in args.kernels.split(",")}
    contenders.update({name: ("tool", command) for name, command in TOOLS.items()})
    names = list(contenders)
    times = {(c, name): [] for c in CONDITIONS for name in names}
    cpu_times = {(c, name): [] for c in CONDITIONS for name in names}
    peaks = {name: [] for name in names}
    kernels = {}  # the kernel each run of ours reports using
    digests = set()

    path = make_file(args.size_mib)
    try:
        subprocess.run(["cat", path], check=True, stdout=subprocess.DEVNULL)  # into the cache
        for round_number in range(args.rounds):
            shift = round_number % len(names)
            order = names[shift:] + names[:shift]
            for condition in CONDITIONS:
                with neighbour(condition != "idle"):
                    for name in order:
                        if args.cold:
                            drop_page_cache()
                        kind, what = contenders[name]
                        if kind == "ours":
                            seconds, cpu_seconds, digest, fields = run_ours(args.bench, path, what)
                            peaks[name].append(int(fields["peak_kib_above_idle"]))
                            kernels[name] = fields.get("kernel", "")
                        else:
                            seconds, cpu_seconds, digest = run_tool(what, path)
                        times[condition, name].append(seconds)
                        cpu_times[condition, name].append(cpu_seconds)
                        digests.add(digest.lower())
                print(f"round {round_number + 1}, {condition}: " +
                      ", ".join(f"{n} {times[condition, n][-1]:.3f} s" for n in names), flush=True)
        if len(digests) != 1:
            sys.exit(f"the contenders disagree on the digest: {sorted(digests)}")

        size = os.path.getsize(path)
        cache = "dropped before every run" if args.cold else "in the page cache"
        print(f"\n{size / (1 << 20):.0f} MiB {cache}, {args.rounds} rounds,"
              f" digest {digests.pop()}; medians, throughput ratios (above 1: we are faster)")
        for condition in CONDITIONS:
            print(f"\n{condition}:")
            print_table(size, names, times, cpu_times, condition)
        print("\npeak memory of hashing above the idle process, kernel used:")
        for name in names:
            if peaks[name]:
                print(f"{name:20} {max(peaks[name]):6d} KiB  {kernels[name]}")
    finally:
        os.remove(path)


if __name__ == "__main__":
    main()
