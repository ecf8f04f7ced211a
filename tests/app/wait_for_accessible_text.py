#!/usr/bin/python3
"""Starts a program and waits until an application of the name given shows an object (a
label, say) whose accessible name is the text given, as a screen reader reads it over
AT-SPI; then ends the program.

Usage: wait_for_accessible_text.py [--heard] APPLICATION TEXT SECONDS COMMAND...
With --heard, TEXT may hold several texts, one a line, and each must come as a change of
an object's name, which a screen reader hears, not only show at the end.
Exits 0 when the text shows, 1 when the time runs out first.
"""
import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessible_objects import objects_of  # noqa: E402

heard_only = sys.argv[1] == "--heard"
arguments = sys.argv[2:] if heard_only else sys.argv[1:]
application, seconds, command = arguments[0], float(arguments[2]), arguments[3:]
waiting_for = set(arguments[1].split("\n")) if heard_only else {arguments[1]}
wanted = arguments[1]
found = False


def shows_text():
    """True when some object of the application has the text."""
    return any(name == wanted for _, name in objects_of(application))


def on_change(event):
    global found
    try:
        waiting_for.discard(event.source.name)
        if not waiting_for:
            found = True
            pyatspi.Registry.stop()
    except Exception:
        pass


def on_time_out():
    pyatspi.Registry.stop()
    return False


# Listening before the program starts: it learns of the listener as it joins the bus, so
# that it sends the change, which it would not for a listener it has not heard of yet.
pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-name")
program = subprocess.Popen(command)
GLib.timeout_add(int(seconds * 1000), on_time_out)
pyatspi.Registry.start()
shown = found or (not heard_only and shows_text())
if not shown:
    print("not heard:", sorted(waiting_for), file=sys.stderr)
program.terminate()
program.wait()
sys.exit(0 if shown else 1)
