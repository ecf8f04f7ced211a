#!/usr/bin/python3
"""Drives Thunar as a person would, on the display given by DISPLAY, and watches what shows
through the accessibility bus: Thunar's list of the folder, a right-click on the file, the
menu item chosen with a click, and the program's window with its offer. Takes a
screenshot of the whole screen at each step.

Usage: right_click_in_thunar.py FILE ITEM TEXT SCREENSHOTS
  FILE: the file's name in the folder Thunar shows; ITEM: the menu item to choose; TEXT:
  what Marbleck Sumwick must then show. Exits 0 when it shows, 1 otherwise.
"""
import os
import subprocess
import sys
import time

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from accessible_objects import objects_of  # noqa: E402

file_name, item_name, wanted, screenshots = sys.argv[1:5]
step = 0


def find(application, name, role=None):
    """The showing object of the application with the name (and role), or None."""
    for node, node_name in objects_of(application):
        try:
            if node_name == name and (role is None or node.getRole() == role):
                if node.getState().contains(pyatspi.STATE_SHOWING):
                    return node
        except Exception:  # an object gone meanwhile
            pass
    return None


def wait_for(application, name, role=None, seconds=30):
    """Asks the accessibility bus until the object shows; a script's wait, not the program's."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = find(application, name, role)
        if found is not None:
            return found
        time.sleep(0.2)
    screenshot("not-found")
    sys.exit("FAILED: %s never showed %r" % (application, name))


def screenshot(what):
    global step
    step += 1
    subprocess.run(["import", "-window", "root", "%s/%d-%s.png" % (screenshots, step, what)],
                   check=True)


def click(node, button):
    extents = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    subprocess.run(["xdotool", "mousemove", str(x), str(y), "click", button], check=True)


# The folder in Thunar's detailed list, whose rows screen readers read by name.
wait_for("thunar", "Downloads - Thunar", pyatspi.ROLE_FRAME)
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+2"], check=True)
row = wait_for("thunar", file_name, pyatspi.ROLE_TABLE_CELL)
screenshot("thunar")
click(row, "1")
click(row, "3")
item = wait_for("thunar", item_name, pyatspi.ROLE_MENU_ITEM)
screenshot("menu")
click(item, "1")
wait_for("Marbleck Sumwick", wanted)
time.sleep(0.5)  # the window's last paint, for the picture
screenshot("window")
print("PASSED: %s showed %r after %r on %s" % ("Marbleck Sumwick", wanted, item_name, file_name))
