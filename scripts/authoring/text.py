#!/usr/bin/env python3
"""Writes data/templates/text.json: every text the player reads, by key. One dict per screen, so
that additions to different screens never touch the same lines; a translation is this table with
other texts. Other authoring scripts import TEXT to write a label's key with its text."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data")

GENERAL = {
    "general.title": "Brevarion",
    "general.loading": "Loading...",
    "general.ok": "OK",
    "general.yes": "Yes",
    "general.no": "No",
    "general.cancel": "Cancel",
    "general.back": "Back",
    "general.notNow": "Not Now",
    "general.getItFree": "Get It Free",
    "general.postPlaceholder": "What's happening?",
    "options.title": "Options",
    "options.opener": "Options",
    "options.sound": "Sound",
    "options.music": "Music",
    "options.tutorial": "Tutorial",
    "options.tutorialHint": "Play the guided first run again",
    "options.reset": "Reset Progress",
    "options.fpsSuffix": " FPS",
}

HUD = {
    "hud.paused": "Paused",
    "hud.resume": "Resume",
    "hud.quitRun": "Quit Run",
    "hud.demo": "Demo",
    "hud.tapToPlay": "Tap to play",
    "hud.ready": "Ready! Tap to run",
    "hud.highScore": "New High Score!",
    "hud.bestDistance": "New Best Distance!",
    "hud.multiplierPrefix": "x",
    "hud.chargePrefix": "x",
    "hud.distanceSuffix": "m",
}

MENUS = {
}

STORE = {
}

FEATS = {
}

TUTORIAL = {
}

SECTIONS = (GENERAL, HUD, MENUS, STORE, FEATS, TUTORIAL)


def table():
    texts = {}
    for section in SECTIONS:
        for key, value in section.items():
            assert key not in texts, "text key written twice: " + key
            texts[key] = value
    return texts


TEXT = table()


def keyed(key):
    """A label's text fields: the key, and its text for a screen built without the table."""
    return {"textKey": key, "text": TEXT[key]}


def write():
    full = os.path.join(ROOT, "templates", "text.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"templates": {"UI/GameText": {"name": "Text", "components": [
            {"type": "GameText", "Texts": TEXT}]}}}, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write()
