"""The objects of an application as a screen reader finds them over AT-SPI."""
import pyatspi


def objects_of(application):
    """Every object of the applications of that name, with its name; objects that go while
    they are walked are left out."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is None or app.name != application:
            continue
        waiting = [app]
        while waiting:
            node = waiting.pop()
            try:
                name = node.name
                waiting.extend(child for child in node if child is not None)
            except Exception:  # an object gone meanwhile
                continue
            yield node, name
