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
    "options.resetHeader": "Reset Progress",
    "options.resetBody": "Are you sure you want to reset all game progress?",
    "options.resetConfirm": "RESET!",
    "options.resetDone": "Your game progress has been reset.",
    "options.mailSubject": "Brevarion Support Request ",
    "options.mailUserPrefix": "UserID: ",
    "options.mailBody": "Please Describe Your Problem: ",
    "dialogs.quitRunHeader": "Quit Run",
    "dialogs.quitRunText": "Are you sure you want to quit running?",
    "dialogs.exitHeader": "Exiting",
    "dialogs.exitText": "Are you sure you want to exit Brevarion?",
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
    "hud.boosterPrefix": "+",
}

MENUS = {
    "menus.opener": "Menu",
    "menus.play": "Run",
    "menus.options": "Options",
    "menus.news": "News",
    "menus.credits": "Credits",
    "menus.store": "Store",
    "menus.feats": "Feats",
    "menus.gameOver": "Game Over",
    "menus.score": "Score",
    "menus.distance": "Distance",
    "menus.loot": "Loot",
    "menus.booster": "Loot Booster",
    "menus.runAgain": "Run Again",
    "menus.toMenu": "Menu",
}

# Our credits: each role, in the order shown, and the names under it (menus.py lists the roles).
CREDITS = {
    "credits.director": "Director",
    "credits.director.names": "Ada Wren",
    "credits.designers": "Designers",
    "credits.designers.names": "Ada Wren, Tomas Quill",
    "credits.developers": "Developers",
    "credits.developers.names": "Tomas Quill, Mira Holt,\nJun Oyelaran",
    "credits.artDirector": "Art Director",
    "credits.artDirector.names": "Sela Marsh",
    "credits.artists": "Artists",
    "credits.artists.names": "Sela Marsh, Piet van Rood",
    "credits.technicalArtist": "Technical Artist",
    "credits.technicalArtist.names": "Piet van Rood",
    "credits.soundDesign": "Sound Design",
    "credits.soundDesign.names": "Nell Carver",
    "credits.music": "Music",
    "credits.music.names": "Nell Carver",
    "credits.voiceArtists": "Voice Artists",
    "credits.voiceArtists.names": "Ossian Grey, Lila Fenn",
    "credits.qualityManager": "Quality Manager",
    "credits.qualityManager.names": "Rafe Dunmore",
    "credits.qualityAssurance": "Quality Assurance",
    "credits.qualityAssurance.names": "Rafe Dunmore, Ines Marr",
    "credits.research": "Research & Analysis",
    "credits.research.names": "Mira Holt",
    "credits.web": "Web & Backend",
    "credits.web.names": "Jun Oyelaran",
    "credits.management": "Management & Support",
    "credits.management.names": "Ada Wren, Ines Marr",
    "credits.additionalTesting": "Additional Testing",
    "credits.additionalTesting.names": "The players of the first builds",
}

STORE = {
    "store.nagTitle": "Did you know?",
    "store.nagText": "You can spend all that hard-earned loot to make yourself more epic!",
    "store.nagDismiss": "Meh.",
    "store.nagGo": "WHERE?",
    "potions.freeHeader": "First run of the day!",
    "potions.freeText": "Have a free {0}! On the house.",
    "potions.freeButton": "Woohoo!",
    "trinkets.monkeyPawProc": "Monkey Paw!",
    "trinkets.shieldProc": " +1 Shield!",
    "trinkets.weaponProc": "+1 Weapon!",
    "trinkets.chuggedSuffix": " Chugged!",
}

FEATS = {
}

TUTORIAL = {
    "tutorial.changeLanes.title": "Change lanes",
    "tutorial.changeLanes.text": "Swipe left or right (or press the arrow keys) to move into the glowing lane.",
    "tutorial.avoidTraps.title": "Watch out for traps",
    "tutorial.avoidTraps.text": "The walls ahead slam shut on the outer lanes. Keep to the middle!",
    "tutorial.turn.title": "Turn the corners",
    "tutorial.turn.text": "At a corner, swipe the way the arrow points to turn.",
    "tutorial.jump.title": "Jump",
    "tutorial.jump.text": "Swipe up (or press Up) to jump over the crates.",
    "tutorial.slide.title": "Slide",
    "tutorial.slide.text": "Swipe down (or press Down) to slide under the fallen beam.",
    "tutorial.shield.title": "Shield",
    "tutorial.shield.text": "Run into the shield to pick it up: it smashes through one trap or obstacle.",
    "tutorial.sword.title": "Sword",
    "tutorial.sword.text": "Grab the sword: with it you cut down the gork ahead instead of dying.",
    "tutorial.loot.title": "Loot",
    "tutorial.loot.text": "Run through coins and gems to collect them. Spend your loot in the store.",
    "tutorial.luck.title": "Good luck!",
    "tutorial.luck.text": "That was the last lesson. From here on, run as far as you can!",
    "tutorial.swipeLeft": "Swipe left",
    "tutorial.swipeRight": "Swipe right",
    "tutorial.swipeUp": "Swipe up",
    "tutorial.swipeDown": "Swipe down",
}

SECTIONS = (GENERAL, HUD, MENUS, CREDITS, STORE, FEATS, TUTORIAL)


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


def keyed_field(field, key):
    """A component's text field: its text, and the key the game reads it by."""
    return {field: TEXT[key], field + "Key": key}


def write():
    full = os.path.join(ROOT, "templates", "text.json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump({"templates": {"UI/GameText": {"name": "Text", "components": [
            {"type": "GameText", "Texts": TEXT}]}}}, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    write()
