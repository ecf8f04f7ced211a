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
    env = dict(os.environ, MKSUMW_MD5_KERNEL=kernel) if kernel else dict(os.environ)
    out = subprocess.run([bench, path], env=env, check=True, capture_output=True, text=True)
    fields = dict(line.split(" ", 1) for line in out.stdout.splitlines())
    return float(fields["seconds"]), fields["digest"], fields


def run_tool(command, path):
    start = time.perf_counter()
    out = subprocess.run(command + [path], check=True, capture_output=True, text=True)
    seconds = time.perf_counter() - start
    text = out.stdout.strip()
    digest = text.split("= ")[-1] if "= " in text else text.split()[0]
    return seconds, digest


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
    parser.add_argument("--kernels", default="scalar,avx512",
                        help="values of MKSUMW_MD5_KERNEL to run, comma separated "
                             "('default' leaves the choice to the program)")
    args = parser.parse_args()

    path = make_file(args.size_mib)
    try:
        subprocess.run(["cat", path], check=True, stdout=subprocess.DEVNULL)  # into the cache
        contenders = {}
        for kernel in args.kernels.split(","):
            name = f"MKSUMW ({kernel})"
            contenders[name] = ("ours", None if kernel == "default" else kernel)
        contenders["md5sum"] = ("tool", ["md5sum"])
        contenders["openssl md5"] = ("tool", ["openssl", "md5", "-r"])

        names = list(contenders)
        times = {name: [] for name in names}
        peaks = {name: [] for name in names}
        kernels = {}  # the kernel each run of ours reports using
        digests = set()
        for round_number in range(args.rounds):
            shift = round_number % len(names)
            for name in names[shift:] + names[:shift]:
                kind, what = contenders[name]
                if kind == "ours":
                    seconds, digest, fields = run_ours(args.bench, path, what)
                    peaks[name].append(int(fields["peak_kib_above_idle"]))
                    kernels[name] = fields.get("kernel", "")
                else:
                    seconds, digest = run_tool(what, path)
                times[name].append(seconds)
                digests.add(digest.lower())
            print(f"round {round_number + 1}: " +
                  ", ".join(f"{n} {times[n][-1]:.3f} s" for n in names), flush=True)
        if len(digests) != 1:
            sys.exit(f"the contenders disagree on the digest: {sorted(digests)}")

        size = os.path.getsize(path)
        medians = {name: statistics.median(times[name]) for name in names}
        print(f"\n{size / (1 << 20):.0f} MiB, {args.rounds} rounds, digest {digests.pop()}")
        print(f"{'contender':24} {'median s':>9} {'MB/s':>8} {'x md5sum':>9} {'x openssl':>10}"
              f" {'peak KiB above idle':>20} kernel used")
        for name in names:
            throughput = size / medians[name] / 1e6
            kernel_note = kernels.get(name, "")
            peak = f"{max(peaks[name])}" if peaks[name] else ""
            print(f"{name:24} {medians[name]:9.3f} {throughput:8.1f}"
                  f" {medians['md5sum'] / medians[name]:9.3f}"
                  f" {medians['openssl md5'] / medians[name]:10.3f} {peak:>20} {kernel_note}")
    finally:
        os.remove(path)


if __name__ == "__main__":
    main()
