#!/usr/bin/env python3
"""Writes data/templates/interface.json: the game's screens drawn over the run (the dialog box
and its manager, the options screen). Every text the player reads is here."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

GOLD = [1, 0.86, 0.45]
INK = [0.92, 0.93, 0.96]
PANEL = [0.09, 0.10, 0.15, 0.97]


def node(name, *components, children=(), active=True):
    n = {"name": name, "components": list(components), "children": list(children)}
    if not active:
        n["active"] = False
    return n


def label(text, **fields):
    return {"type": "UiLabel", "text": text, **fields}


def button(name, caption, size=(240, 64), font=30, **fields):
    return node(name, {"type": "UiButton", "size": list(size), **fields},
                children=[node("Text", label(caption, anchor="stretch", size=[0, 0], fontSize=font))])


def dialog_box():
    # The shield covers the whole screen, so nothing behind the box can be touched.
    shield = node("Shield", {"type": "UiPanel", "sprite": "white", "anchor": "stretch", "size": [0, 0],
                   "color": [0, 0, 0, 0.55], "blocksInput": True})
    panel = node("Panel", {"type": "UiPanel", "sprite": "frame", "size": [640, 360], "color": PANEL,
                           "layer": 1, "screen": "Dialog"},
                 children=[
                     node("Header", label("", anchor="stretchTop", position=[0, -24], size=[-48, 50],
                                          fontSize=38, color=GOLD)),
                     node("Body", label("", anchor="stretchTop", position=[0, -90], size=[-64, 0],
                                        fontSize=26, vAlign="top", color=INK)),
                     button("Button1", "", anchor="bottom", position=[0, 30]),
                     button("Button2", "", anchor="bottom", position=[0, 30]),
                 ])
    return node("DialogBox", {"type": "DialogBox"}, children=[shield, panel])


def dialogs():
    return node("Dialogs", {"type": "UiCanvas", "referenceSize": [1280, 720], "sortOrder": 100},
                {"type": "DialogManager", "DialogBoxPrefab": "UI/DialogBox"})


def write(path, doc):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")


write("templates/interface.json", {"templates": {
    "UI/DialogBox": dialog_box(),
    "UI/Dialogs": dialogs(),
}})
