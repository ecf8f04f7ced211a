#!/usr/bin/python3
"""Waits until an application of this name shows an object (a label, say) whose
accessible name is the text given, as a screen reader reads it over AT-SPI.

Usage: wait_for_accessible_text.py APPLICATION TEXT SECONDS
Exits 0 when the text shows, 1 when the time runs out first.
"""
import sys

import pyatspi
from gi.repository import GLib

application, wanted, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
found = False


def shows_text():
    """True when some object of the application already has the text."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        waiting = [app]
        while waiting:
            node = waiting.pop()
            try:
                if node.name == wanted:
                    return True
                waiting.extend(child for child in node if child is not None)
            except Exception:  # an object gone meanwhile
                pass
    return False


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


# Listening first, then looking, so that a change between the two is not missed.
pyatspi.Registry.registerEventListener(on_change, "object:property-change:accessible-name")
if shows_text():
    sys.exit(0)
GLib.timeout_add(int(seconds * 1000), on_time_out)
pyatspi.Registry.start()
sys.exit(0 if found or shows_text() else 1)
