#!/usr/bin/python3
"""Starts a program and waits until an application of the name given shows an object (a
label, say) whose accessible name is the text given, as a screen reader reads it over
AT-SPI; then ends the program.

Usage: wait_for_accessible_text.py APPLICATION TEXT SECONDS COMMAND...
Exits 0 when the text shows, 1 when the time runs out first.
"""
import os
import subprocess
import sys

import pyatspi
from gi.repository import GLib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessible_objects import objects_of  # noqa: E402

application, wanted, seconds, command = sys.argv[1], sys.argv[2], float(sys.argv[3]), sys.argv[4:]
found = False


def shows_text():
    """True when some object of the application has the text."""
    return any(name == wanted for _, name in objects_of(application))


def on_change(event):
    global found
    try:
        if event.source.name == wanted:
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
shown = found or shows_text()
program.terminate()
program.wait()
sys.exit(0 if shown else 1)
