#!/usr/bin/env python3
"""One big file hashed by Marbleck Sumwick (each MD5 kernel), md5sum and openssl md5.

Makes a file of random bytes in /tmp (deleted at the end), reads it once so that it sits
in the page cache, then runs every contender once per round, in an order that rotates
from round to round, and reports the median time, throughput and the ratio of our
throughput to each reference tool. Our time is measured inside hash_file_bench around
HashStream with the real progress step; the tools are timed around their process.
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_BENCH = os.path.join(HERE, "..", "build", "bench", "hash_file_bench")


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
    process.returncode = os.waitstatus_to_exitcode(status)
    if process.returncode != 0:
        sys.exit(f"{command[0]} failed")
    digest = text.split()[0]
    return seconds, usage.ru_utime + usage.ru_stime, digest


def make_file(size_mib):
    handle, path = tempfile.mkstemp(prefix="mksumw-bench-", suffix=".bin", dir="/tmp")
    with os.fdopen(handle, "wb") as out:
        for _ in range(size_mib):
            out.write(os.urandom(1 << 20))
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bench", default=DEFAULT_BENCH, help="the hash_file_bench executable")
    parser.add_argument("--size-mib", type=int, default=1024)
    parser.add_argument("--rounds", type=int, default=7)
    parser.add_argument("--kernels", default="default,scalar,avx512",
                        help="values of MKSUMW_MD5_KERNEL to run, comma separated "
                             "('default' leaves the choice to the program)")
    args = parser.parse_args()

    path = make_file(args.size_mib)
    try:
        subprocess.run(["cat", path], check=True, stdout=subprocess.DEVNULL)  # into the cache
        contenders = {}
        for kernel in args.kernels.split(","):
            contenders[f"MKSUMW ({kernel})"] = ("ours", kernel)
        contenders["md5sum"] = ("tool", ["md5sum"])
        contenders["openssl md5"] = ("tool", ["openssl", "md5", "-r"])

        names = list(contenders)
        times = {name: [] for name in names}
        cpu_times = {name: [] for name in names}
        peaks = {name: [] for name in names}
        kernels = {}  # the kernel each run of ours reports using
        digests = set()
        for round_number in range(args.rounds):
            shift = round_number % len(names)
            for name in names[shift:] + names[:shift]:
                kind, what = contenders[name]
                if kind == "ours":
                    seconds, cpu_seconds, digest, fields = run_ours(args.bench, path, what)
                    peaks[name].append(int(fields["peak_kib_above_idle"]))
                    kernels[name] = fields.get("kernel", "")
                else:
                    seconds, cpu_seconds, digest = run_tool(what, path)
                times[name].append(seconds)
                cpu_times[name].append(cpu_seconds)
                digests.add(digest.lower())
            print(f"round {round_number + 1}: " +
                  ", ".join(f"{n} {times[n][-1]:.3f} s" for n in names), flush=True)
        if len(digests) != 1:
            sys.exit(f"the contenders disagree on the digest: {sorted(digests)}")

        size = os.path.getsize(path)
        print(f"\n{size / (1 << 20):.0f} MiB, {args.rounds} rounds, digest {digests.pop()}")
        for label, samples in (("wall-clock time", times), ("CPU time", cpu_times)):
            medians = {name: statistics.median(samples[name]) for name in names}
            print(f"\nby {label}:")
            print(f"{'contender':26} {'median s':>9} {'MB/s':>8} {'x md5sum':>9} {'x openssl':>10}")
            for name in names:
                print(f"{name:26} {medians[name]:9.3f} {size / medians[name] / 1e6:8.1f}"
                      f" {medians['md5sum'] / medians[name]:9.3f}"
                      f" {medians['openssl md5'] / medians[name]:10.3f}")
        print("\npeak memory of hashing above the idle process, kernel used:")
        for name in names:
            if peaks[name]:
                print(f"{name:26} {max(peaks[name]):6d} KiB  {kernels[name]}")
    finally:
        os.remove(path)


if __name__ == "__main__":
    main()
