#!/usr/bin/env python3
"""Writes the feats and the store as scene data (data/templates/feats.json): the 42
achievements with their targets, tiers and the prerequisites that make a ladder of objectives,
the objective list, and the five upgrade chains with their steps and prices.

Record achievements (A-1 to A-18) count one run only: the game credits the best run so far to
them at every launch, which is only right while their count starts again after each run.
Prices: a good run of a minute and a half brings about 500 loot and the loot booster half again,
so the first step costs about one such run, the second about three, the last about twenty. Run it after changing the numbers
here; the game reads only the JSON it writes."""

from text import keyed_field
from datafile import write


# (identifier, name, description, target, single run, prerequisite, tier, shows progress)
ACHIEVEMENTS = [
    ("A-1", "First Steps", "Run 1,000m in one run", 1000, True, None, 1, False),
    ("A-2", "Long Haul", "Run 2,500m in one run", 2500, True, "A-1", 2, False),
    ("A-3", "Deep Delver", "Run 5,000m in one run", 5000, True, "A-2", 3, False),
    ("A-4", "Endless", "Run 10,000m in one run", 10000, True, "A-3", 5, False),
    ("A-5", "Pocket Change", "Collect 250 loot in one run", 250, True, None, 1, False),
    ("A-6", "Full Purse", "Collect 750 loot in one run", 750, True, "A-5", 2, False),
    ("A-7", "Treasure Hunter", "Collect 1,500 loot in one run", 1500, True, "A-6", 3, False),
    ("A-8", "Dragon's Hoard", "Collect 3,000 loot in one run", 3000, True, "A-7", 4, False),
    ("A-9", "Scorekeeper", "Score 5,000 in one run", 5000, True, None, 1, False),
    ("A-10", "High Roller", "Score 15,000 in one run", 15000, True, "A-9", 2, False),
    ("A-11", "Champion", "Score 40,000 in one run", 40000, True, "A-10", 3, False),
    ("A-12", "Legend", "Score 100,000 in one run", 100000, True, "A-11", 5, False),
    ("A-13", "Pest Control", "Smash 5 critters in one run", 5, True, None, 1, False),
    ("A-14", "Exterminator", "Smash 15 critters in one run", 15, True, "A-13", 2, False),
    ("A-15", "Critter Bane", "Smash 40 critters in one run", 40, True, "A-14", 4, False),
    ("A-16", "Demolisher", "Smash 5 obstacles or traps in one run", 5, True, None, 1, False),
    ("A-17", "Wrecking Ball", "Smash 15 obstacles or traps in one run", 15, True, "A-16", 2, False),
    ("A-18", "Unstoppable", "Smash 40 obstacles or traps in one run", 40, True, "A-17", 4, False),
    ("A-19", "Fully Armed", "Buy every step of every upgrade", 1, False, None, 5, False),
    ("A-20", "Mimic's Meal", "Lose 500 loot in total to mimics", 500, False, None, 2, True),
    ("A-21", "Mana Mad", "Start mana madness", 1, False, None, 1, False),
    ("A-22", "Wall Hacker", "Smash through a secret wall", 1, False, None, 2, False),
    ("A-23", "Blade Master", "Take a sword with 20 swings or more", 1, False, "A-13", 3, False),
    ("A-24", "Double Trouble", "Start mana madness while rampaging", 1, False, "A-21", 3, False),
    ("A-25", "Overkill", "Start mana madness while rampaging with a sword and a shield", 1, False, "A-24", 4, False),
    ("A-26", "Vault Keeper", "Fill the vault with all twelve treasures", 1, False, None, 0, False),
    ("A-27", "Stairway to Heaven", "Find the stairway to heaven", 1, False, None, 2, False),
    ("A-28", "Hot Stuff", "Burn 10 critters with fireballs", 10, False, None, 2, True),
    ("A-29", "Chicken Run", "Start a rampage in the chicken suit", 1, False, None, 2, False),
    ("A-30", "Tax Collector", "Collect 5,000 loot as the mayor", 5000, False, None, 3, True),
    ("A-31", "Marathon", "Run 10,000m as the marathon knight", 10000, False, None, 3, True),
    ("A-32", "Potion Binge", "Drink 6 potions before one run", 1, False, None, 3, False),
    ("A-33", "Valor and Power", "Drink the Valor and the Power potion before one run", 1, False, None, 2, False),
    ("A-34", "Speed Demon", "Drink 10 Insane Speed potions", 10, False, None, 3, True),
    ("A-35", "Back From the Dead", "Be resurrected 5 times", 5, False, None, 2, True),
    ("A-36", "Multiplied", "Reach a x50 multiplier", 1, False, None, 1, False),
    ("A-37", "Centurion", "Reach a x100 multiplier", 1, False, "A-36", 3, False),
    ("A-38", "Off the Charts", "Reach a x250 multiplier", 1, False, "A-37", 5, False),
    ("A-39", "Dread Wrecker", "Smash 100 obstacles as the dread knight", 100, False, None, 3, True),
    ("A-40", "Lucky Dip", "Drink 5 potions from the Pouch O Potions", 5, False, None, 2, True),
    ("A-41", "Collector", "Own 7 trinkets", 1, False, None, 4, False),
    ("A-42", "Crystal Hacker", "Smash a secret wall in mana madness with the Crystal Baller and the Armory Key",
     1, False, "A-22", 5, False),
]

# Never advanced or earned in the store: not run challenges.
NOT_SUGGESTED = {"A-19", "A-26"}

# The prices of every chain's six steps; the store's values climb a ladder of levels 0 to 6, so
# every chain has exactly six.
PRICES = [800, 2000, 4000, 7000, 11000, 16000]
# Per chain: its kind and the analytics label of its steps; the store's name and the steps'
# descriptions are the text table's ("upgrades.<kind>.name", "upgrades.<kind>.1" to ".6").
CHAINS = [("Weapon", "Sword"), ("Shield", "Shield"), ("Mana", "Mana"), ("Rampage", "Rampage"), ("Loot", "Loot")]


def achievement(a):
    ident, name, desc, target, single, prereq, tier, panel = a
    number = ident.split("-")[1]
    entry = {"Identifier": ident, "IOSIdentifier": "brevarion.feat." + number, "Name": name, "Description": desc,
             "PostUnlockDescription": "Earned: " + desc[0].lower() + desc[1:], "FacebookPoints": str(10 * max(tier, 1)),
             "SpriteName": "Feats/feat_" + number, "NumberToComplete": target, "SingleRun": single,
             "ChallengeTier": tier, "ShowProgressInPanel": panel}
    if prereq:
        entry["GoalPrerequisite"] = prereq
    return entry


def chain(kind, label):
    steps = [{"Name": "%s_%d" % (label, i + 1), "Cost": cost, **keyed_field("Description", "upgrades.%s.%d" % (kind, i + 1))}
             for i, cost in enumerate(PRICES)]
    return {"upgradeType": kind, **keyed_field("UpgradeName", "upgrades.%s.name" % kind), "UpgradeSteps": steps}


def feats():
    return {"name": "Feats", "components": [
        {"type": "AchievementManager", "Achievements": [achievement(a) for a in ACHIEVEMENTS]},
        {"type": "ObjectiveManager", "ObjectivesEnabled": True,
         "AchievementsToSuggest": [a[0] for a in ACHIEVEMENTS if a[0] not in NOT_SUGGESTED]}]}


def store():
    return {"name": "Store", "components": [{
        "type": "StoreManager",
        **keyed_field("NagTitle", "store.nagTitle"), **keyed_field("NagText", "store.nagText"),
        **keyed_field("NagDismiss", "store.nagDismiss"), **keyed_field("NagGo", "store.nagGo"),
        "UpgradeChains": [chain(*c) for c in CHAINS]}]}


assert len(ACHIEVEMENTS) == 42 and all(a[4] for a in ACHIEVEMENTS[:18])
assert len(PRICES) == 6
write("templates/feats.json", {"templates": {"Prefabs/Progression/Feats": feats(),
                                             "Prefabs/Progression/Store": store()}})
