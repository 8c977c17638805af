"""The interface's building blocks as the screens' authoring scripts write them: scene objects
with components, and labels whose words come from the text table."""
from text import keyed


def node(name, *components, children=(), active=True):
    n = {"name": name, "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    return n


def label(text="", **fields):
    """A figure, or a blank the code fills in; words come from the table (text_label)."""
    return {"type": "UiLabel", "text": text, **fields}


def text_label(key, **fields):
    return {"type": "UiLabel", **keyed(key), **fields}
