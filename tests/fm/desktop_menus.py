#!/usr/bin/python3
"""Reads the action files of Nemo (*.nemo_action) or Dolphin's service menus (*.desktop)
and shows, for the selections of menu_host.c, the items each file manager offers and the
exact arguments each starts, in the table's form. What the file managers do is told here
as their documentation gives it: the selection's count, every item's file type (the globs
of the program's file types, a subclass of application/octet-stream for every regular
file, inode/directory and inode/fifo), the field codes, and for Nemo's Quote=double the
line split into arguments as GLib splits it.

Usage: desktop_menus.py nemo|dolphin FOLDER MIME_XML PROGRAM
"""
import configparser
import fnmatch
import os
import shlex
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

kind, folder, mime_xml, program = sys.argv[1:5]
ORDER = ["Check checksum...", "Verify checksum list", "Create checksum list..."]
SELECTIONS = [
    ("a regular file", [b"x.iso"]),
    ("a checksum list", [b"x.iso.SHA256"]),
    ("a folder", [b"photos"]),
    ("two files", [b"x.iso", b"y.bin"]),
    ("a special file", [b"fifo"]),
    ("a name that begins with - and is not UTF-8", [b"-caf\xe9 1.iso"]),
]


def globs():
    """The program's file types by their globs, which match in any letter case."""
    names = {"m": "http://www.freedesktop.org/standards/shared-mime-info"}
    found = []
    for mime_type in ElementTree.parse(mime_xml).getroot().findall("m:mime-type", names):
        for glob in mime_type.findall("m:glob", names):
            found.append((glob.get("pattern").lower(), mime_type.get("type")))
    return found


GLOBS = globs()


def file_type(path):
    if os.path.isdir(path):
        return "inode/directory"
    if not os.path.isfile(path):
        return "inode/fifo"
    name = os.path.basename(path).decode("latin-1").lower()
    for pattern, mime_type in GLOBS:
        if fnmatch.fnmatchcase(name, pattern):
            return mime_type
    return "application/octet-stream"


def is_a(mime_type, wanted):
    return mime_type == wanted or (wanted == "application/octet-stream"
                                   and not mime_type.startswith("inode/"))


def fits(types, wanted):
    wanted = [w for w in wanted.split(";") if w]
    return all(any(is_a(t, w) for w in wanted) for t in types)


def files_read():
    """Each file of the folder, read as a key file, keys in their letter case."""
    for name in sorted(os.listdir(folder)):
        read = configparser.ConfigParser(interpolation=None)
        read.optionxform = str
        read.read(os.path.join(folder, name), encoding="utf-8")
        yield read


def nemo_items(paths):
    items = []
    for action in files_read():
        entry = action["Nemo Action"]
        count = {"s": len(paths) == 1, "m": len(paths) > 1, "notnone": len(paths) > 0}
        if not count[entry["Selection"]] or not fits(map(file_type, paths), entry["Mimetypes"]):
            continue
        assert entry["Quote"] == "double"
        quoted = " ".join('"' + p.decode("latin-1").replace("\\", "\\\\").replace('"', '\\"')
                          + '"' for p in paths)
        command = entry["Exec"].replace("%F", quoted)
        arguments = [a.encode("latin-1") for a in shlex.split(command, posix=True)]
        items.append((entry["Name"], entry["Icon-Name"], arguments))
    return items


def dolphin_items(paths):
    items = []
    for menu in files_read():
        entry = menu["Desktop Entry"]
        assert entry["X-KDE-Protocols"] == "file"
        if len(paths) > int(entry.get("X-KDE-MaxNumberOfUrls", len(paths))):
            continue
        if not fits(map(file_type, paths), entry["MimeType"]):
            continue
        for action_name in filter(None, entry["Actions"].split(";")):
            action = menu["Desktop Action " + action_name]
            arguments = []
            for word in action["Exec"].split(" "):
                if word == "%f":
                    assert len(paths) == 1
                    arguments.append(paths[0])
                elif word == "%F":
                    arguments.extend(paths)
                else:
                    arguments.append(word.encode())
            items.append((action["Name"], action["Icon"], arguments))
    return items


def shown(argument, scratch):
    if argument == program.encode():
        return "{program}"
    if argument.startswith(scratch):
        argument = b"{folder}" + argument[len(scratch):]
    text = ""
    for byte in argument:
        if byte in b'"\\':
            text += "\\" + chr(byte)
        elif byte < 0x20 or byte >= 0x7F:
            text += "\\x%02x" % byte
        else:
            text += chr(byte)
    return '"' + text + '"'


with tempfile.TemporaryDirectory(prefix="mksumw-fm-files-") as scratch_text:
    scratch = os.fsencode(scratch_text)
    for name in [b"x.iso", b"x.iso.SHA256", b"y.bin", b"-caf\xe9 1.iso"]:
        with open(os.path.join(scratch, name), "wb") as file:
            file.write(b"abc")
    os.mkdir(os.path.join(scratch, b"photos"))
    os.mkfifo(os.path.join(scratch, b"fifo"))
    for title, names in SELECTIONS:
        print(title)
        paths = [os.path.join(scratch, n) for n in names]
        items = (nemo_items if kind == "nemo" else dolphin_items)(paths)
        if not items:
            print("  (no item)")
        for label, icon, arguments in sorted(items, key=lambda item: ORDER.index(item[0])):
            print("  %s [%s]: %s" % (label, icon,
                                     " ".join(shown(a, scratch) for a in arguments)))
