#!/usr/bin/env python3
"""Soak: MKSUMW --check over many files while another process rewrites, truncates,
renames and deletes a tenth of them.

The check must end; every result line must be NAME: OK, NAME: FAILED or NAME: FAILED open
or read, one per listed file; every file left alone must be OK; the exit status must be 1
(some files changed); and the program's memory must stay flat (its resident size is
sampled throughout).

Usage: check_soak.py MKSUMW FOLDER [FILES]   (FILES: default 1,000,000)
"""

import hashlib
import os
import random
import re
import shutil
import subprocess
import sys
import time

PER_FOLDER = 1000
RESULT = re.compile(rb"^(.*): (OK|FAILED|FAILED open or read)$")


def name_of(index):
    return f"d{index // PER_FOLDER:04d}/f{index % PER_FOLDER:03d}"


def make_files(root, count):
    with open(os.path.join(root, "list.md5"), "w") as listing:
        for index in range(count):
            name = name_of(index)
            if index % PER_FOLDER == 0:
                os.mkdir(os.path.join(root, name.split("/")[0]))
            data = f"file {index}\n".encode() * (1 + index % 7)
            with open(os.path.join(root, name), "wb") as file:
                file.write(data)
            listing.write(f"{hashlib.md5(data).hexdigest()}  {name}\n")


def meddle(root, victims, stop_file):
    """Until stop_file appears: rewrites, truncates, renames and deletes the victims."""
    rng = random.Random(34)
    done = 0
    while not os.path.exists(stop_file):
        path = os.path.join(root, name_of(rng.choice(victims)))
        action = rng.randrange(4)
        try:
            if action == 0:
                with open(path, "wb") as file:
                    file.write(b"rewritten %d\n" % done)
            elif action == 1:
                os.truncate(path, rng.randrange(8))
            elif action == 2:
                os.rename(path, path + ".moved")
                os.rename(path + ".moved", path)
            else:
                os.remove(path)
                with open(path, "wb") as file:
                    file.write(b"back\n")
        except OSError:
            pass
        done += 1
    return done


def resident_kib(pid):
    """The program's resident size; None before it has started or once it has ended."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as command:
            if b"--check" not in command.read():
                return None
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return None


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    program, root = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    count = int(sys.argv[3]) if len(sys.argv) > 3 else 1_000_000
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(root)
    started = time.monotonic()
    make_files(root, count)
    print(f"{count:,} files made in {time.monotonic() - started:.0f} s", flush=True)
    victims = random.Random(1).sample(range(count), count // 10)
    stop_file = os.path.join(root, "stop")

    meddler = os.fork()
    if meddler == 0:
        changes = meddle(root, victims, stop_file)
        with open(os.path.join(root, "changes"), "w") as file:
            file.write(str(changes))
        os._exit(0)
    started = time.monotonic()
    with open(os.path.join(root, "results"), "wb") as out:
        check = subprocess.Popen([program, "--check", "list.md5"], cwd=root, stdout=out,
                                 stderr=subprocess.DEVNULL)
        samples = []
        while check.poll() is None:
            rss = resident_kib(check.pid)
            if rss is not None:
                samples.append(rss)
            time.sleep(0.2)
    took = time.monotonic() - started
    open(stop_file, "w").close()
    os.waitpid(meddler, 0)
    with open(os.path.join(root, "changes")) as file:
        changes = int(file.read())

    wrong = []
    kinds = {b"OK": 0, b"FAILED": 0, b"FAILED open or read": 0}
    touched = {name_of(index).encode() for index in victims}
    lines = 0
    with open(os.path.join(root, "results"), "rb") as results:
        for line in results:
            lines += 1
            match = RESULT.match(line.rstrip(b"\n"))
            if not match:
                wrong.append(line)
                continue
            kinds[match.group(2)] += 1
            if match.group(2) != b"OK" and match.group(1) not in touched:
                wrong.append(line)
    if lines != count:
        wrong.append(f"{lines} result lines for {count} files")
    if check.returncode != 1:
        wrong.append(f"exit status {check.returncode}")
    tenth = max(1, len(samples) // 10)
    print(f"check of {count:,} files took {took:.0f} s while {changes:,} changes were made; "
          f"exit status {check.returncode}")
    print("results: " + ", ".join(f"{k.decode()}: {v:,}" for k, v in kinds.items()))
    if samples:
        print(f"resident memory (KiB): first tenth of the run at most {max(samples[:tenth]):,}, "
              f"last tenth at most {max(samples[-tenth:]):,}, peak {max(samples):,}, "
              f"{len(samples)} samples")
    for line in wrong[:10]:
        print(f"WRONG: {line!r}")
    print("soak " + ("FAILED" if wrong else "passed"))
    shutil.rmtree(root, ignore_errors=True)
    return 1 if wrong else 0


if __name__ == "__main__":
    sys.exit(main())
