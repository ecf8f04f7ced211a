#!/usr/bin/env python3
"""Fails every system call of small runs in turn and checks what the program makes of it.

Four runs: the terminal mode verifying a list (MKSUMW --check), the window verifying a
dropped list, and the window making a list from a dropped folder and saving it over an
older one, alone or with a second name (which the save writes in place). Each is run once
under the fault injector to count its calls, then once for every call of every kind with
every error that call can give (with a second name, only the calls on the list's folder:
the rest is the run before); the save in place also once with a sync that keeps
failing, so that its old bytes cannot be put back. A run passes when it ends in
time without a crash or sanitizer report, shows no file OK that could not be read to its
end, says what failed in the program's own words, leaves a saved list either as it was or
as it was meant to be with nothing else of ours beside it, and retries interrupted calls
and short counts instead of reporting them.

Usage: fault_sweep.py --program MKSUMW --driver fault_window_driver --injector LIB --work DIR
"""

import argparse
import concurrent.futures
import errno
import hashlib
import os
import random
import shutil
import subprocess
import sys

# The errors each kind of call can give; EINTR and short counts must be retried.
ERRORS = {
    "open": ["EACCES", "EIO", "ENOMEM", "ENOSPC"],
    "read": ["EIO", "ENOMEM", "EINTR", "short"],
    "stat": ["EACCES", "EIO", "ENOMEM"],
    "opendir": ["EACCES", "EIO", "ENOMEM"],
    "readdir": ["EIO"],
    "write": ["EIO", "ENOSPC", "EINTR", "short"],
    "fsync": ["EIO", "ENOSPC"],
    "rename": ["EACCES", "EIO", "ENOSPC"],
    "close": ["EIO"],
    "fallocate": ["ENOSPC", "EIO", "EOPNOTSUPP"],
}
RETRIED = {"EINTR", "short"}
TIME_LIMIT = 30
SANITIZER_WORDS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:")


def strerror(name):
    return os.strerror(getattr(errno, name))


class Run:
    """What one run of a program under the injector gave."""

    def __init__(self, status, out, err, report, hung):
        self.status, self.out, self.err, self.hung = status, out, err, hung
        self.counts, self.fired, self.fired_path_opens = {}, None, 0
        for line in report:
            words = line.split(" ", 3)
            if words[0] == "fired":
                self.fired = (words[1], words[2], words[3] if len(words) > 3 else "")
            elif words[0] == "opens":
                self.fired_path_opens = int(words[1])
            elif len(words) == 2:
                self.counts[words[0]] = int(words[1])


class Scenario:
    """A run to sweep: how to set it up, start it and judge it."""

    name = ""
    must_make = ()  # kinds of call the run must make, or the injector is not working

    def __init__(self, args, folder):
        self.args, self.folder = args, folder

    def prepare(self):
        pass

    def ready_copy(self):
        """Makes in a copy of the prepared files what copying does not keep."""

    def command(self):
        raise NotImplementedError

    def cwd(self):
        return self.folder

    def fault_prefix(self):
        """The folder under which calls are counted and failed."""
        return self.folder

    def judge(self, run, error, baseline):
        """A list of what is wrong with run, a fault of kind error."""
        raise NotImplementedError

    def lasting_faults(self, baseline):
        """Faults (kind, at, error, times) that last for several calls, each judged by
        judge_lasting."""
        return []

    def judge_lasting(self, run):
        raise NotImplementedError


def make_files(folder, sizes, seed):
    """Files of these sizes named a.bin, b.bin, ... with random bytes; their MD5 sums."""
    rng = random.Random(seed)
    sums = {}
    os.makedirs(folder, exist_ok=True)
    for index, size in enumerate(sizes):
        name = chr(ord("a") + index) + ".bin"
        data = bytes(rng.getrandbits(8) for _ in range(size))
        with open(os.path.join(folder, name), "wb") as file:
            file.write(data)
        sums[name] = hashlib.md5(data).hexdigest()
    return sums


# Sizes across the reading chunk's edges: empty, small, one chunk and a bit, three chunks.
SIZES = [0, 3, 65536, 150000]


def read_failed_file(fired, listed):
    """The listed name whose open or read the fault failed, if it did."""
    if fired is None or fired[0] not in ("open", "read") or fired[1] in RETRIED:
        return None
    for name in listed:
        if fired[2].endswith("/" + name):
            return name
    return None


class CheckMode(Scenario):
    name = "MKSUMW --check"
    must_make = ("open", "read", "stat", "close")

    def prepare(self):
        self.sums = make_files(os.path.join(self.folder, "data"), SIZES, 1)
        with open(os.path.join(self.folder, "list.md5"), "w") as file:
            for name, digest in self.sums.items():
                file.write(f"{digest} *data/{name}\n")
        self.listed = [f"data/{name}" for name in self.sums]

    def command(self):
        return [self.args.program, "--check", "-j", "2", "list.md5"]

    def judge(self, run, error, baseline):
        wrong = []
        if run.status not in (0, 1):
            return [f"exit status {run.status}"]
        allowed = set(baseline.out.splitlines()) | {f"{n}: FAILED open or read" for n in self.listed}
        lines = run.out.splitlines()
        wrong += [f"line {line!r}" for line in lines if line not in allowed]
        failed = read_failed_file(run.fired, self.listed)
        if failed and f"{failed}: OK" in lines:
            wrong.append(f"{failed} reported OK after a failed read")
        same = run.out == baseline.out and run.status == baseline.status
        if error in RETRIED and run.fired and not same:
            wrong.append("not retried")
        if not same and run.status != 1:
            wrong.append(f"results changed with exit status {run.status}")
        list_unread = (run.fired and run.fired[2].endswith("/list.md5") and error not in RETRIED
                       and run.fired[0] in ("open", "read"))
        if (failed or list_unread) and run.status == 0:
            wrong.append("exit status 0")
        if not same and error not in RETRIED and strerror(error) not in run.err:
            wrong.append(f"no message {strerror(error)!r}: {run.err.strip()!r}")
        return wrong


def driver_lines(run, kind):
    return [line.split("\t", 1)[1] for line in run.out.splitlines() if line.startswith(kind + "\t")]


def window_run_verdict(run, baseline):
    """What is wrong with how a window run ended, or None when its rows are to be judged.

    The window opens the list twice (one reader counts its entries for the whole run's
    progress) and the first files twice (a look at whether their bytes are in memory). A
    fault on one of those readers may change nothing: an unchanged run, every file read in
    full by the reader that hashed it, is right (an empty list of wrongs).
    """
    if run.status != 0 or "idle" not in run.out.splitlines():
        return [f"exit status {run.status}"]
    if run.fired_path_opens > 1 and run.out == baseline.out:
        return []
    return None


def list_error_words(error):
    """The window's message for a list that cannot be opened or read, as the error box
    shows it, with a full stop."""
    words = "File access denied" if error == "EACCES" else f"I/O error {getattr(errno, error)}"
    return words + "."


class WindowVerify(Scenario):
    name = "window verifying a list"
    must_make = ("open", "read", "stat")

    def prepare(self):
        self.sums = make_files(os.path.join(self.folder, "data"), SIZES, 2)
        self.list = os.path.join(self.folder, "list.md5")
        with open(self.list, "w") as file:
            for name, digest in self.sums.items():
                file.write(f"{digest} *data/{name}\r\n")
        self.listed = [f"data/{name}" for name in self.sums]

    def command(self):
        return [self.args.driver, "verify", self.list]

    def judge(self, run, error, baseline):
        wrong = []
        ended = window_run_verdict(run, baseline)
        if ended is not None:
            return ended
        base_rows = driver_lines(baseline, "row")
        rows = driver_lines(run, "row")
        allowed = set(base_rows) | {f"{w}\t{n}" for n in self.listed for w in ("Cannot read",)}
        wrong += [f"row {row!r}" for row in rows if row not in allowed]
        failed = read_failed_file(run.fired, self.listed)
        if failed and f"OK\t{failed}" in rows:
            wrong.append(f"{failed} shown OK after a failed read")
        errors = driver_lines(run, "error")
        same = run.out == baseline.out
        if error in RETRIED and run.fired and not same:
            wrong.append("not retried")
        # The list, or the folder its names are looked up in.
        on_list = run.fired and run.fired[2] in (self.list, self.folder, self.folder + "/")
        if on_list and run.fired[0] in ("open", "read") and error not in RETRIED and (
                errors != [list_error_words(error)]):
            wrong.append(f"error boxes {errors}, not [{list_error_words(error)!r}]")
        if errors and (not on_list or errors != [list_error_words(error)]):
            wrong.append(f"error boxes {errors}")
        # A list that cannot be looked at is not taken when dropped, as its dialog would
        # not have offered it.
        refused = on_list and run.fired[0] == "stat" and not rows and driver_lines(
            run, "status") == [""]
        if not errors and not refused:
            status = driver_lines(run, "status")
            failures = sum(1 for row in rows if not row.startswith("OK\t"))
            expected = f"{len(rows)} files compared: {failures} failed"
            if status != [expected]:
                wrong.append(f"status {status}, not {expected!r}")
        return wrong


OLD_LIST = b"00000000000000000000000000000000 *old\r\n"
KEPT_WORDS = "Stream write error. The file was left as it was."
DAMAGED_WORDS = ("Stream write error. The file could not be put back as it was and may now be "
                 "damaged.")


class WindowCreate(Scenario):
    name = "window making and saving a list"
    must_make = ("open", "read", "stat", "opendir", "readdir", "write", "fsync", "rename", "close")
    names = ["made.md5"]  # what the folder of the list holds after a save

    def prepare(self):
        self.sums = make_files(os.path.join(self.folder, "data"), SIZES, 3)
        self.out = os.path.join(self.folder, "out")
        os.makedirs(self.out, exist_ok=True)
        self.target = os.path.join(self.out, "made.md5")
        with open(self.target, "wb") as file:
            file.write(OLD_LIST)
        self.listed = [f"data/{name}" for name in self.sums]

    def command(self):
        return [self.args.driver, "create", os.path.join(self.folder, "data"), self.target]

    def judge(self, run, error, baseline):
        wrong = []
        ended = window_run_verdict(run, baseline)
        if ended is not None:
            return ended
        base_lines = driver_lines(baseline, "line")
        lines = driver_lines(run, "line")
        wrong += [f"line {line!r}" for line in lines if line not in base_lines]
        failed = read_failed_file(run.fired, self.listed)
        if failed and any(line.endswith(" *" + failed) for line in lines):
            wrong.append(f"{failed} listed after a failed read")
        errors = driver_lines(run, "error")
        if error in RETRIED and run.fired and run.out != baseline.out:
            wrong.append("not retried")
        # A file or folder that could not be read is named with the system's reason; a save
        # that failed says so in the words of the save.
        unread = (f"could not be read:\\n{run.fired[2]}: {strerror(error)}"
                  if run.fired and error not in RETRIED else None)
        saving_words = (f"Cannot create file {self.target}.", KEPT_WORDS)
        wrong += [f"error box {text!r}" for text in errors
                  if not (text in saving_words or unread and unread in text)]
        if len(errors) > 1:
            wrong.append(f"{len(errors)} error boxes")
        if errors == [] and lines != base_lines:
            wrong.append("a shorter list without a message")
        with open(self.target, "rb") as file:
            saved = file.read()
        new = "".join(line + "\r\n" for line in lines).encode()
        saving = "saved" in run.out.splitlines()
        if saved not in (OLD_LIST, new if saving else OLD_LIST):
            wrong.append("torn save")
        elif saving and not errors and saved != new:
            wrong.append("save failed without a message")
        if sorted(os.listdir(self.out)) != self.names:
            wrong.append(f"left beside the list: {sorted(os.listdir(self.out))}")
        return wrong

    def is_torn(self, wrong):
        return any(w == "torn save" or w.startswith("left beside") or w.startswith("names")
                   for w in wrong)


class WindowCreateOverLinks(WindowCreate):
    """The save over a list with a second name, which is written in place: the longer new
    list needs room reserved, and both names must show the same file throughout."""

    name = "window saving a list over one with a second name"
    must_make = ("open", "read", "stat", "write", "fsync", "close", "fallocate")
    names = ["copy.md5", "made.md5"]

    def ready_copy(self):
        # The second name, which copying the files for a run does not keep.
        os.link(self.target, os.path.join(self.out, "copy.md5"))

    def fault_prefix(self):
        # Only the save differs from the run above, which fails every call of the hashing.
        return self.out

    def judge(self, run, error, baseline):
        wrong = super().judge(run, error, baseline)
        target, copy = os.stat(self.target), os.stat(os.path.join(self.out, "copy.md5"))
        if (target.st_ino, target.st_nlink) != (copy.st_ino, 2):
            wrong.append("names no longer one file")
        return wrong

    def lasting_faults(self, baseline):
        # The save's sync fails, and so does the sync of the old bytes put back.
        return [("fsync", baseline.counts["fsync"], "EIO", 2)]

    def judge_lasting(self, run):
        errors = driver_lines(run, "error")
        return [] if errors == [DAMAGED_WORDS] else [f"error boxes {errors}, not damaged"]


def run_once(args, scenario, folder, fault):
    """Runs scenario in a fresh copy of its files under the injector with fault (None: count)."""
    work = folder + ("-count" if fault is None else "-" + "-".join(map(str, fault)))
    shutil.rmtree(work, ignore_errors=True)
    shutil.copytree(folder, work, symlinks=True)
    clone = type(scenario)(args, work)
    clone.__dict__.update({k: v for k, v in scenario.__dict__.items() if k not in ("folder",)})
    rebase = lambda value: value.replace(folder, work) if isinstance(value, str) else value
    for key in ("list", "target", "out"):
        if hasattr(clone, key):
            setattr(clone, key, rebase(getattr(clone, key)))
    clone.folder = work
    clone.ready_copy()
    report = work + ".report"
    env = dict(os.environ, LD_PRELOAD=args.injector, FAULT_PREFIX=clone.fault_prefix(),
               FAULT_REPORT=report,
               QT_QPA_PLATFORM="offscreen",
               ASAN_OPTIONS=os.environ.get("ASAN_OPTIONS", "") + ":verify_asan_link_order=0")
    if fault is not None:
        env.update(FAULT_CALL=fault[0], FAULT_AT=str(fault[1]), FAULT_ERROR=fault[2],
                   FAULT_TIMES=str(fault[3] if len(fault) > 3 else 1))
    hung = False
    try:
        done = subprocess.run(clone.command(), cwd=work, env=env, capture_output=True,
                              timeout=TIME_LIMIT)
        status, out, err = done.returncode, done.stdout, done.stderr
    except subprocess.TimeoutExpired as expired:
        hung, status, out, err = True, None, expired.stdout or b"", expired.stderr or b""
    lines = []
    if os.path.exists(report):
        with open(report, errors="surrogateescape") as file:
            lines = file.read().splitlines()
        os.remove(report)
    run = Run(status, out.decode(errors="surrogateescape"), err.decode(errors="surrogateescape"),
              lines, hung)
    return clone, run, work


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--driver", "--injector", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--only", help="sweep only the run of this name")
    args = parser.parse_args()
    for name in ("program", "driver", "injector", "work"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)

    figures = dict(calls=0, runs=0, wrong=0, crashes=0, hangs=0, torn=0)
    problems = []
    for index, kind in enumerate((CheckMode, WindowVerify, WindowCreate, WindowCreateOverLinks)):
        if args.only and args.only != kind.name:
            continue
        folder = os.path.join(args.work, f"run{index}")
        scenario = kind(args, folder)
        os.makedirs(folder)
        scenario.prepare()
        clone, baseline, work = run_once(args, scenario, folder, None)
        if baseline.hung or baseline.status not in (0,) or not baseline.counts:
            problems.append(f"{kind.name}: the run without faults failed: {baseline.status} "
                            f"{baseline.err.strip()[:400]}")
            continue
        missing = [k for k in kind.must_make if baseline.counts.get(k, 0) == 0]
        if missing:
            problems.append(f"{kind.name}: made no {', '.join(missing)} call: {baseline.counts}")
        shutil.rmtree(work)
        faults = [(call, at, error) for call, count in baseline.counts.items()
                  for at in range(1, count + 1) for error in ERRORS[call]]
        faults += scenario.lasting_faults(baseline)
        figures["calls"] += sum(baseline.counts.values())
        print(f"{kind.name}: {baseline.counts}, {len(faults)} runs", flush=True)

        def judge(fault):
            clone, run, work = run_once(args, scenario, folder, fault)
            verdict = None
            lasting = len(fault) > 3
            if run.hung:
                verdict = ("hangs", ["no end within the time limit"])
            elif run.status is not None and run.status < 0 or any(
                    w in run.err for w in SANITIZER_WORDS):
                verdict = ("crashes", [f"status {run.status}: {run.err.strip()[-600:]}"])
            else:
                wrong = clone.judge_lasting(run) if lasting else clone.judge(run, fault[2], baseline)
                if wrong:
                    torn = getattr(clone, "is_torn", lambda w: False)(wrong)
                    verdict = ("torn" if torn else "wrong", wrong)
            if verdict is None:
                shutil.rmtree(work, ignore_errors=True)
            return fault, run, verdict

        with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
            for fault, run, verdict in pool.map(judge, faults):
                figures["runs"] += 1
                if verdict:
                    figures[verdict[0]] += 1
                    problems.append(f"{kind.name}: {fault[0]} #{fault[1]} {fault[2]} "
                                    f"(fired {run.fired}): {'; '.join(verdict[1])}")

    for problem in problems:
        print("FAULT " + problem)
    print("calls failed: {calls}, runs: {runs}, wrong results: {wrong}, crashes: {crashes}, "
          "hangs: {hangs}, torn saves: {torn}".format(**figures))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
