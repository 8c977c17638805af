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

# The achievements (feats.py gives their targets and order), each a name, what to do and what
# the player did, shown once earned; then the twelve treasures of the vault and the banners.
FEATS = {
    "feats.A-1.name": "First Steps",
    "feats.A-1.description": "Run 1,000m in one run",
    "feats.A-1.earned": "Ran 1,000m in one run",
    "feats.A-2.name": "Long Haul",
    "feats.A-2.description": "Run 2,500m in one run",
    "feats.A-2.earned": "Ran 2,500m in one run",
    "feats.A-3.name": "Deep Delver",
    "feats.A-3.description": "Run 5,000m in one run",
    "feats.A-3.earned": "Ran 5,000m in one run",
    "feats.A-4.name": "Endless",
    "feats.A-4.description": "Run 10,000m in one run",
    "feats.A-4.earned": "Ran 10,000m in one run",
    "feats.A-5.name": "Pocket Change",
    "feats.A-5.description": "Collect 250 loot in one run",
    "feats.A-5.earned": "Collected 250 loot in one run",
    "feats.A-6.name": "Full Purse",
    "feats.A-6.description": "Collect 750 loot in one run",
    "feats.A-6.earned": "Collected 750 loot in one run",
    "feats.A-7.name": "Treasure Hunter",
    "feats.A-7.description": "Collect 1,500 loot in one run",
    "feats.A-7.earned": "Collected 1,500 loot in one run",
    "feats.A-8.name": "Dragon's Hoard",
    "feats.A-8.description": "Collect 3,000 loot in one run",
    "feats.A-8.earned": "Collected 3,000 loot in one run",
    "feats.A-9.name": "Scorekeeper",
    "feats.A-9.description": "Score 5,000 in one run",
    "feats.A-9.earned": "Scored 5,000 in one run",
    "feats.A-10.name": "High Roller",
    "feats.A-10.description": "Score 15,000 in one run",
    "feats.A-10.earned": "Scored 15,000 in one run",
    "feats.A-11.name": "Champion",
    "feats.A-11.description": "Score 40,000 in one run",
    "feats.A-11.earned": "Scored 40,000 in one run",
    "feats.A-12.name": "Legend",
    "feats.A-12.description": "Score 100,000 in one run",
    "feats.A-12.earned": "Scored 100,000 in one run",
    "feats.A-13.name": "Pest Control",
    "feats.A-13.description": "Smash 5 critters in one run",
    "feats.A-13.earned": "Smashed 5 critters in one run",
    "feats.A-14.name": "Exterminator",
    "feats.A-14.description": "Smash 15 critters in one run",
    "feats.A-14.earned": "Smashed 15 critters in one run",
    "feats.A-15.name": "Critter Bane",
    "feats.A-15.description": "Smash 40 critters in one run",
    "feats.A-15.earned": "Smashed 40 critters in one run",
    "feats.A-16.name": "Demolisher",
    "feats.A-16.description": "Smash 5 obstacles or traps in one run",
    "feats.A-16.earned": "Smashed 5 obstacles or traps in one run",
    "feats.A-17.name": "Wrecking Ball",
    "feats.A-17.description": "Smash 15 obstacles or traps in one run",
    "feats.A-17.earned": "Smashed 15 obstacles or traps in one run",
    "feats.A-18.name": "Unstoppable",
    "feats.A-18.description": "Smash 40 obstacles or traps in one run",
    "feats.A-18.earned": "Smashed 40 obstacles or traps in one run",
    "feats.A-19.name": "Fully Armed",
    "feats.A-19.description": "Buy every step of every upgrade",
    "feats.A-19.earned": "Bought every step of every upgrade",
    "feats.A-20.name": "Mimic's Meal",
    "feats.A-20.description": "Lose 500 loot in total to mimics",
    "feats.A-20.earned": "Lost 500 loot to mimics",
    "feats.A-21.name": "Mana Mad",
    "feats.A-21.description": "Start mana madness",
    "feats.A-21.earned": "Went mana mad",
    "feats.A-22.name": "Wall Hacker",
    "feats.A-22.description": "Smash through a secret wall",
    "feats.A-22.earned": "Smashed through a secret wall",
    "feats.A-23.name": "Blade Master",
    "feats.A-23.description": "Take a sword with 20 swings or more",
    "feats.A-23.earned": "Took a sword with 20 swings or more",
    "feats.A-24.name": "Double Trouble",
    "feats.A-24.description": "Start mana madness while rampaging",
    "feats.A-24.earned": "Went mana mad while rampaging",
    "feats.A-25.name": "Overkill",
    "feats.A-25.description": "Start mana madness while rampaging with a sword and a shield",
    "feats.A-25.earned": "Went mana mad while rampaging with a sword and a shield",
    "feats.A-26.name": "Vault Keeper",
    "feats.A-26.description": "Fill the vault with all twelve treasures",
    "feats.A-26.earned": "Filled the vault with all twelve treasures",
    "feats.A-27.name": "Stairway to Heaven",
    "feats.A-27.description": "Find the stairway to heaven",
    "feats.A-27.earned": "Found the stairway to heaven",
    "feats.A-28.name": "Hot Stuff",
    "feats.A-28.description": "Burn 10 critters with fireballs",
    "feats.A-28.earned": "Burnt 10 critters with fireballs",
    "feats.A-29.name": "Chicken Run",
    "feats.A-29.description": "Start a rampage in the chicken suit",
    "feats.A-29.earned": "Started a rampage in the chicken suit",
    "feats.A-30.name": "Tax Collector",
    "feats.A-30.description": "Collect 5,000 loot as the mayor",
    "feats.A-30.earned": "Collected 5,000 loot as the mayor",
    "feats.A-31.name": "Marathon",
    "feats.A-31.description": "Run 10,000m as the marathon knight",
    "feats.A-31.earned": "Ran 10,000m as the marathon knight",
    "feats.A-32.name": "Potion Binge",
    "feats.A-32.description": "Drink 6 potions before one run",
    "feats.A-32.earned": "Drank 6 potions before one run",
    "feats.A-33.name": "Valor and Power",
    "feats.A-33.description": "Drink the Valor and the Power potion before one run",
    "feats.A-33.earned": "Drank the Valor and the Power potion before one run",
    "feats.A-34.name": "Speed Demon",
    "feats.A-34.description": "Drink 10 Insane Speed potions",
    "feats.A-34.earned": "Drank 10 Insane Speed potions",
    "feats.A-35.name": "Back From the Dead",
    "feats.A-35.description": "Be resurrected 5 times",
    "feats.A-35.earned": "Came back from the dead 5 times",
    "feats.A-36.name": "Multiplied",
    "feats.A-36.description": "Reach a x50 multiplier",
    "feats.A-36.earned": "Reached a x50 multiplier",
    "feats.A-37.name": "Centurion",
    "feats.A-37.description": "Reach a x100 multiplier",
    "feats.A-37.earned": "Reached a x100 multiplier",
    "feats.A-38.name": "Off the Charts",
    "feats.A-38.description": "Reach a x250 multiplier",
    "feats.A-38.earned": "Reached a x250 multiplier",
    "feats.A-39.name": "Dread Wrecker",
    "feats.A-39.description": "Smash 100 obstacles as the dread knight",
    "feats.A-39.earned": "Smashed 100 obstacles as the dread knight",
    "feats.A-40.name": "Lucky Dip",
    "feats.A-40.description": "Drink 5 potions from the Pouch O Potions",
    "feats.A-40.earned": "Drank 5 potions from the Pouch O Potions",
    "feats.A-41.name": "Collector",
    "feats.A-41.description": "Own 7 trinkets",
    "feats.A-41.earned": "Owned 7 trinkets",
    "feats.A-42.name": "Crystal Hacker",
    "feats.A-42.description": "Smash a secret wall in mana madness with the Crystal Baller and the Armory Key",
    "feats.A-42.earned": "Smashed a secret wall in mana madness with the Crystal Baller and the Armory Key",
    "feats.collectible.0.name": "Black Pearl",
    "feats.collectible.0.description": "Careful, it might be cursed.  Don't lick it.",
    "feats.collectible.1.name": "Crystal Skull",
    "feats.collectible.1.description": "Better keep this somewhere safe...  like the fridge.",
    "feats.collectible.2.name": "Golden Stitch",
    "feats.collectible.2.description": "Essential to any game of Skwidditch.",
    "feats.collectible.3.name": "Golden Teapot",
    "feats.collectible.3.description": "You'd think there would be more of these with how easy it is to make them.",
    "feats.collectible.4.name": "Holy Grail",
    "feats.collectible.4.description": "You should still probably wash it before drinking from it.",
    "feats.collectible.5.name": "Puzzle Cube",
    "feats.collectible.5.description": "What's in the box?  It could even be a boat!",
    "feats.collectible.6.name": "King's Crown",
    "feats.collectible.6.description": "The king is dead, and now you have his crown.",
    "feats.collectible.7.name": "Ming Vase",
    "feats.collectible.7.description": "It's a miracle this didn't break when you died.",
    "feats.collectible.8.name": "Quee Statue",
    "feats.collectible.8.description": "All hail the golden spud!",
    "feats.collectible.9.name": "Silver Ankh",
    "feats.collectible.9.description": "Better than a bronze one, but not quite as good as gold.",
    "feats.collectible.10.name": "Temple Idol",
    "feats.collectible.10.description": "Weird, it's covered in monkey fur...",
    "feats.collectible.11.name": "Ruvaveror",
    "feats.collectible.11.description": "Surprisingly, not very tiny in person.",
    "feats.title": "Feats",
    "feats.highScore": "High Score",
    "feats.bestDistance": "Best Distance",
    "feats.totalDistance": "Total Distance",
    "feats.bestLoot": "Best Loot",
    "feats.totalLoot": "Total Loot",
    "feats.distanceSuffix": "m",
    "feats.postRunTitle": "This Run's Feats",
    "feats.achievements": "Achievements",
    "feats.treasures": "Treasures",
    "feats.vault": "Vault",
    "feats.vaultTitle": "The Vault",
    "feats.vaultInfo": "You have found $X of $Y treasures!",
    "feats.bestDistanceBanner": "NEW BEST DISTANCE!",
    "feats.bestDistanceText": "You beat your best distance of {0}!",
    "feats.highScoreBanner": "NEW HIGH SCORE!",
    "feats.highScoreText": "You beat your high score of {0}!",
    "feats.bonusLoot": "You earned {0} bonus loot!",
    "feats.objectiveHeader": "Challenge",
    "feats.bounty": "Bounty: {0} Loot!",
}

TUTORIAL = {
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
