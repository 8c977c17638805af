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
    # The store's wares: what each is called and what it does.
    "upgrades.Weapon.name": "Weapon Upgrade",
    "upgrades.Weapon.1": "Two swings per sword",
    "upgrades.Weapon.2": "A keener blade: more multiplier per critter",
    "upgrades.Weapon.3": "Critters pay double loot",
    "upgrades.Weapon.4": "Three swings per sword",
    "upgrades.Weapon.5": "Even more multiplier per critter",
    "upgrades.Weapon.6": "Critters pay triple loot",
    "upgrades.Shield.name": "Shield Upgrade",
    "upgrades.Shield.1": "More multiplier per shielded smash",
    "upgrades.Shield.2": "A sturdier shield: more multiplier still",
    "upgrades.Shield.3": "Two blocks per shield",
    "upgrades.Shield.4": "Even more multiplier per smash",
    "upgrades.Shield.5": "The best multiplier per smash",
    "upgrades.Shield.6": "Three blocks per shield",
    "upgrades.Mana.name": "Mana Upgrade",
    "upgrades.Mana.1": "Mana crystals come 10% sooner",
    "upgrades.Mana.2": "Mana madness lasts 10 seconds",
    "upgrades.Mana.3": "Mana crystals come 20% sooner",
    "upgrades.Mana.4": "Mana madness lasts 12 seconds",
    "upgrades.Mana.5": "Mana crystals come 30% sooner",
    "upgrades.Mana.6": "Mana madness lasts 14 seconds",
    "upgrades.Rampage.name": "Rampage Upgrade",
    "upgrades.Rampage.1": "Rampage multiplier x2",
    "upgrades.Rampage.2": "Rampage lasts 12 seconds",
    "upgrades.Rampage.3": "Rampage smashes pay loot",
    "upgrades.Rampage.4": "Rampage multiplier x3",
    "upgrades.Rampage.5": "Rampage lasts 15 seconds",
    "upgrades.Rampage.6": "Rampage multiplier x4",
    "upgrades.Loot.name": "Loot Upgrade",
    "upgrades.Loot.1": "Chests hold 50 loot",
    "upgrades.Loot.2": "Green gems appear in trails",
    "upgrades.Loot.3": "Chests hold 75 loot",
    "upgrades.Loot.4": "Blue gems appear in trails",
    "upgrades.Loot.5": "Chests hold 100 loot",
    "upgrades.Loot.6": "Red gems appear in trails",
    "potions.NotDying.name": "Second Wind",
    "potions.NotDying.desc": "Come back once from a death in the next run",
    "potions.Valor.name": "Valor",
    "potions.Valor.desc": "Every multiplier gain counts double",
    "potions.InsaneSpeed.name": "Insane Speed",
    "potions.InsaneSpeed.desc": "Start the run in 25 seconds of mana madness",
    "potions.Extortion.name": "Extortion",
    "potions.Extortion.desc": "Critters smashed by the sword pay triple loot",
    "potions.Power.name": "Power",
    "potions.Power.desc": "Swords, shields and rampages turn up more often",
    "potions.Fireball.name": "Fireball",
    "potions.Fireball.desc": "Three fireballs circle you and burn the critters ahead",
    "potions.Thunderclap.name": "Thunderclap",
    "potions.Thunderclap.desc": "A lightning charge smashes what you meet, again every 10 seconds",
    "potions.ManaMetabolism.name": "Mana Metabolism",
    "potions.ManaMetabolism.desc": "Mana madness needs one crystal fewer",
    "trinkets.EquipOMatic.name": "Equip-O-Matic",
    "trinkets.EquipOMatic.desc": "Every smash has a chance to hand you a free sword swing or shield block.",
    "trinkets.PouchOPotions.name": "Pouch O Potions",
    "trinkets.PouchOPotions.desc": "Drink a random free potion every 100m, as long as you start with one.",
    "trinkets.MoonRockSlippers.name": "Moon Rock Slippers",
    "trinkets.MoonRockSlippers.desc": "Jumps drift down like on the moon. No jump extension, though.",
    "trinkets.MonkeyPaw.name": "Monkey Paw",
    "trinkets.MonkeyPaw.desc": "Come back from the dead once past 3,000m, and once more past 10,000m.",
    "trinkets.TurkeyBone.name": "Turkey Bone",
    "trinkets.TurkeyBone.desc": "Every rampage smash adds a second to the rampage.",
    "trinkets.CrystalBaller.name": "Crystal Baller",
    "trinkets.CrystalBaller.desc": "Swords and shields fly to you like mana madness pick-ups.",
    "trinkets.ArmoryKey.name": "Armory Key",
    "trinkets.ArmoryKey.desc": "Treasure rooms hold weapons and shields instead of chests.",
    "outfits.Brevarion.name": "Sir Brevarion",
    "outfits.Brevarion.desc": "Trusty steel and the red tabard of the dungeon runners.",
    "outfits.MayorKnight.name": "His Worship",
    "outfits.MayorKnight.desc": "A top hat, a monocle and a coat the treasury paid for.",
    "outfits.ChickenSuit.name": "Poultry Paladin",
    "outfits.ChickenSuit.desc": "Nobody suspects the chicken. Sheds feathers on every slide.",
    "outfits.MarathonKnight.name": "Long-Distance Larry",
    "outfits.MarathonKnight.desc": "Light on armour, heavy on stamina. Every step counts.",
    "outfits.DreadKnight.name": "The Dread Warden",
    "outfits.DreadKnight.desc": "Spikes, horns and a red glare that frightens the walls.",
    # The store screen, the equip panel before a run and the get-loot screen.
    "store.title": "Store",
    "store.upgradesLabel": "Upgrades",
    "store.potionsLabel": "Potions",
    "store.trinketsLabel": "Trinkets",
    "store.skinsLabel": "Outfits",
    "store.buy": "Buy",
    "store.owned": "Owned",
    "store.fullyUpgraded": "Fully Upgraded!",
    "store.nextUpgrade": "Next Upgrade: ",
    "store.levelPrefix": "Level ",
    "store.stockPrefix": "In stock: ",
    "store.ownedHint": "Yours. Wear it from the panel before a run.",
    "store.forSaleHint": "Not yours yet.",
    "store.getLootButton": "Get Loot",
    "store.moreCoinsHeader": "Get More Coins!",
    "store.moreCoinsText": "You don't have enough loot.\nDo you want to get more?",
    "store.getMoreHeader": "Get More!",
    "store.noPotionText": "You don't have a {0}!  Do you want to get one?",
    "store.noSkinText": "You don't have this outfit!  Do you want to buy it?",
    "store.noTrinketText": "You don't have this trinket!  Do you want to buy it?",
    "store.whoopsHeader": "Whoops!",
    "store.whoopsText": "You can only equip 2 Trinkets at a time.  Unequip one first!",
    "store.equipPotions": "Potions",
    "store.equipTrinkets": "Trinkets",
    "store.equipSkins": "Outfit",
    "getLoot.title": "Get Loot",
    "getLoot.freeOffers": "Free Loot",
    "getLoot.followName": "Follow Brevarion",
    "getLoot.followDesc": "Follow the game's account and get loot for free.",
    "getLoot.likeName": "Like Brevarion",
    "getLoot.likeDesc": "Like the game's page and get loot for free.",
    "getLoot.offerWallName": "More Offers",
    "getLoot.offerWallDesc": "",
    "getLoot.claim": "Free!",
    "getLoot.lootSuffix": " Loot",
    "getLoot.visitHeader": "Leaving the Game",
    "getLoot.visitFollowText": "This opens the game's account in your browser. Go there now?",
    "getLoot.visitLikeText": "This opens the game's page in your browser. Go there now?",
    "getLoot.visitGo": "OK",
    "getLoot.awardHeader": "Coins Awarded!",
    "getLoot.awardPrefix": "You've been gifted ",
    "getLoot.awardSuffix": " coins!",
}

FEATS = {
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
