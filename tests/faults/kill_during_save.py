#!/usr/bin/env python3
"""Kills the window with SIGKILL at moments spread over the save of a 10 MB list.

The window makes a list of a folder whose files lie deep down (so that each line is long
and the list is about 10 MB) and saves it, once over an older list and once where there
was none. Each save is first timed whole; then each run is killed at its own moment
between the start of the save and its end (and a little beyond). After each kill the
target must be exactly the old list, exactly the new one, or absent when there was none
before: never a mix, never empty. The files the kills left beside it, but for empty ones,
must be gone after one more save.

Usage: kill_during_save.py --driver fault_window_driver --work DIR [--kills 200]
                           [--over old|none]   (default: both, one after the other)
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

LEVELS = 14  # folders of 250-character names: lines of about 3,600 bytes
FILES = 2900


def make_tree(root):
    folder = os.path.join(root, "data")
    os.makedirs(folder)
    fd = os.open(folder, os.O_RDONLY)
    for level in range(LEVELS):
        name = chr(ord("a") + level) * 250
        os.mkdir(name, dir_fd=fd)
        deeper = os.open(name, os.O_RDONLY, dir_fd=fd)
        os.close(fd)
        fd = deeper
    for index in range(FILES):
        file = os.open(f"f{index:05d}", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=fd)
        os.write(file, str(index).encode())
        os.close(file)
    os.close(fd)
    return folder


def save(driver, folder, target, kill_after=None):
    """Runs the window's making and saving; with kill_after, kills it that many seconds
    after the save starts. Returns the seconds the save took (without a kill)."""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    process = subprocess.Popen([driver, "create", folder, target], stdout=subprocess.PIPE,
                               stderr=subprocess.DEVNULL, env=env)
    for line in process.stdout:
        if line == b"saving\n":
            break
    started = time.monotonic()
    if kill_after is not None:
        time.sleep(kill_after)
        process.send_signal(signal.SIGKILL)
    else:
        for line in process.stdout:
            if line == b"saved\n":
                break
    took = time.monotonic() - started
    process.stdout.read()
    process.wait()
    return took


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--driver", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--kills", type=int, default=200)
    parser.add_argument("--over", choices=("old", "none"), help="only over an older list, or none")
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    folder = make_tree(work)
    out = os.path.join(work, "out")
    os.makedirs(out)
    target = os.path.join(out, "data.md5")

    # The new list, and how long its save takes.
    took = min(save(args.driver, folder, target) for _ in range(3))
    with open(target, "rb") as file:
        new = file.read()
    os.remove(target)
    old = new.replace(b"\r\n", b"\n")  # another list of about the same size
    print(f"list of {len(new):,} bytes; its save takes {took * 1000:.1f} ms", flush=True)

    status = 0
    befores = {"old": ["an older list"], "none": ["none"], None: ["an older list", "none"]}
    for before in befores[args.over]:
        outcomes = {"old": 0, "new": 0, "absent": 0}
        torn = []
        for name in os.listdir(out):
            os.remove(os.path.join(out, name))
        for kill in range(args.kills):
            # What the kills left beside the list stays, for the save after them.
            if os.path.exists(target):
                os.remove(target)
            if before != "none":
                with open(target, "wb") as file:
                    file.write(old)
            # Moments from the save's start to a fifth beyond its end.
            after = took * 1.2 * kill / (args.kills - 1)
            save(args.driver, folder, target, after)
            if not os.path.exists(target):
                outcome = "absent" if before == "none" else None
            else:
                with open(target, "rb") as file:
                    saved = file.read()
                outcome = "old" if saved == old and before != "none" else (
                    "new" if saved == new else None)
            if outcome is None:
                torn.append(f"{after * 1000:.2f} ms")
            else:
                outcomes[outcome] += 1
        left = [os.path.join(out, name) for name in os.listdir(out)
                if os.path.join(out, name) != target]
        empty = sum(1 for path in left if os.path.getsize(path) == 0)
        # A save that ends removes what killed saves of its list left, but for empty files,
        # which may be saves that have not locked their file yet.
        save(args.driver, folder, target)
        after = len(os.listdir(out)) - 1
        print(f"over {before}: {args.kills} kills: {outcomes}, torn: {len(torn)} {torn[:5]}, "
              f"files left beside it: {len(left)} ({empty} empty), after one more save: "
              f"{after}", flush=True)
        status |= 1 if torn or after != empty else 0
    shutil.rmtree(work, ignore_errors=True)
    return status


if __name__ == "__main__":
    sys.exit(main())
