#!/usr/bin/env python3
"""What checking a signature adds to checking a download's sum: a 1 GiB download with a
signed SHA256SUMS, checked whole (the sum and the list's signature) beside its sum alone,
in one run.

Three pairs, each run side by side in every round, their order rotating:
  terminal      `MKSUMW --check --verify-signature SHA256SUMS` against `MKSUMW --check
                SHA256SUMS`, the whole process timed (gpgv included);
  first tab     the window's comparison as a user runs it (bench/compare_first_tab: the
                offered sum taken, Compare clicked), from the click until the verdict and
                the signature's verdict show; the same download without SHA256SUMS.gpg
                beside it is the sum alone;
  verify tab    the window verifying SHA256SUMS (bench/verify_list) until the rows and the
                signature's verdict show; a copy of the list with no signature beside it
                is the sum alone.
The download sits in the page cache; both folders hold hard links to the same file. The
key is made in a GnuPG home of the benchmark's own, which the program reads through
GNUPGHOME. Each figure is the median over the rounds of wall-clock and processor time
(every thread, and the helper programs waited for); the ratio is whole / sum alone.
The load average before and after goes with the figures: the machine may be shared.

Build first: cmake --build build --target MKSUMW mksumw_window compare_first_tab verify_list
Usage: bench/signed_check_bench.py [--rounds N] [--build FOLDER]
"""
import argparse
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 1 << 30


def run(argv, cwd, env):
    """Runs argv to its end; returns (wall seconds, processor seconds, stdout)."""
    start = time.perf_counter()
    process = subprocess.Popen(argv, cwd=cwd, env=env, stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL)
    output = process.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"failed: {' '.join(argv)} in {cwd}")
    return wall, usage.ru_utime + usage.ru_stime, output


def inside(argv, cwd, env):
    """The time a window benchmark measured inside itself, and what it printed."""
    _, _, output = run(argv, cwd, env)
    fields = dict(line.split(" ", 1) for line in output.splitlines() if " " in line)
    return float(fields["seconds"]), float(fields["cpu_seconds"]), fields


def make_download(folder, env):
    signed = os.path.join(folder, "signed")
    plain = os.path.join(folder, "plain")
    os.makedirs(signed)
    os.makedirs(plain)
    image = os.path.join(signed, "x.iso")
    with open(image, "wb") as out:
        for _ in range(SIZE // (64 << 20)):
            out.write(os.urandom(64 << 20))
    os.link(image, os.path.join(plain, "x.iso"))
    listed = subprocess.run(["sha256sum", "x.iso"], cwd=signed, check=True,
                            capture_output=True).stdout
    for where in (signed, plain):
        with open(os.path.join(where, "SHA256SUMS"), "wb") as out:
            out.write(listed)
    gpg = ["gpg", "--batch", "--quiet", "--passphrase", ""]
    subprocess.run(gpg + ["--quick-gen-key", "Bench Signer <bench@example.com>", "ed25519",
                          "sign", "never"], env=env, check=True, capture_output=True)
    subprocess.run(gpg + ["--detach-sign", "-o", os.path.join(signed, "SHA256SUMS.gpg"),
                          os.path.join(signed, "SHA256SUMS")], env=env, check=True,
                   capture_output=True)
    subprocess.run(["gpgconf", "--kill", "all"], env=env, check=False)
    return signed, plain


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--build", default=os.path.join(HERE, "..", "build"))
    args = parser.parse_args()
    program = os.path.join(args.build, "app", "MKSUMW")
    compare = os.path.join(args.build, "bench", "compare_first_tab")
    verify = os.path.join(args.build, "bench", "verify_list")

    with tempfile.TemporaryDirectory(prefix="mksumw-signed-bench-") as folder:
        env = dict(os.environ, GNUPGHOME=os.path.join(folder, "gnupg"),
                   QT_QPA_PLATFORM="offscreen")
        os.makedirs(env["GNUPGHOME"], mode=0o700)
        signed, plain = make_download(folder, env)
        subprocess.run(["cat", os.path.join(signed, "x.iso")], stdout=subprocess.DEVNULL,
                       check=True)  # into the page cache
        contenders = {
            ("terminal", "whole"): lambda: run(
                [program, "--check", "--verify-signature", "SHA256SUMS"], signed, env)[:2],
            ("terminal", "sum alone"): lambda: run(
                [program, "--check", "SHA256SUMS"], signed, env)[:2],
            ("first tab", "whole"): lambda: inside(
                [compare, os.path.join(signed, "x.iso")], signed, env)[:2],
            ("first tab", "sum alone"): lambda: inside(
                [compare, os.path.join(plain, "x.iso")], plain, env)[:2],
            ("verify tab", "whole"): lambda: inside(
                [verify, os.path.join(signed, "SHA256SUMS")], signed, env)[:2],
            ("verify tab", "sum alone"): lambda: inside(
                [verify, os.path.join(plain, "SHA256SUMS")], plain, env)[:2],
        }
        # What each whole check showed, once: a benchmark of a check that failed says
        # nothing.
        _, _, shown = inside([compare, os.path.join(signed, "x.iso")], signed, env)
        print(f"first tab: {shown['verdict']} / {shown['signature']}")
        _, _, shown = inside([verify, os.path.join(signed, "SHA256SUMS")], signed, env)
        print(f"verify tab: {shown['status']} / {shown['signature']}")

        print(f"load average before: {open('/proc/loadavg').read().split()[:3]}")
        times = {key: [] for key in contenders}
        keys = list(contenders)
        for round_ in range(args.rounds):
            shift = round_ % len(keys)
            for key in keys[shift:] + keys[:shift]:
                times[key].append(contenders[key]())
        print(f"load average after: {open('/proc/loadavg').read().split()[:3]}")

    print(f"\n{args.rounds} rounds, medians; 1 GiB download, SHA-256, in the page cache")
    print(f"{'':12}{'whole wall':>12}{'sum wall':>10}{'ratio':>7}"
          f"{'whole cpu':>12}{'sum cpu':>10}{'ratio':>7}")
    for pair in ("terminal", "first tab", "verify tab"):
        whole, alone = times[(pair, "whole")], times[(pair, "sum alone")]
        wall = [statistics.median(t[0] for t in x) for x in (whole, alone)]
        cpu = [statistics.median(t[1] for t in x) for x in (whole, alone)]
        print(f"{pair:12}{wall[0]:11.3f}s{wall[1]:9.3f}s{wall[0] / wall[1]:7.3f}"
              f"{cpu[0]:11.3f}s{cpu[1]:9.3f}s{cpu[0] / cpu[1]:7.3f}")


if __name__ == "__main__":
    main()
