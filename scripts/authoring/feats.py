#!/usr/bin/env python3
"""Writes the feats and the store as scene data (data/templates/feats.json): the 42
achievements with their targets, tiers and the prerequisites that make a ladder of objectives,
the objective list, and the five upgrade chains with their steps and prices.

Record achievements (A-1 to A-18) count one run only: the game credits the best run so far to
them at every launch, which is only right while their count starts again after each run.
Prices: a good run of a minute and a half brings about 500 loot and the loot booster half again,
so the first step costs about one such run, the second about three, the last about twenty. Run it after changing the numbers
here; the game reads only the JSON it writes."""

from text import TEXT, keyed_field
from datafile import write


# (identifier, target, single run, prerequisite, tier, shows progress); the names and texts are the
# text table's ("feats.A-1.name", ".description", ".earned").
ACHIEVEMENTS = [
    ("A-1", 1000, True, None, 1, False),
    ("A-2", 2500, True, "A-1", 2, False),
    ("A-3", 5000, True, "A-2", 3, False),
    ("A-4", 10000, True, "A-3", 5, False),
    ("A-5", 250, True, None, 1, False),
    ("A-6", 750, True, "A-5", 2, False),
    ("A-7", 1500, True, "A-6", 3, False),
    ("A-8", 3000, True, "A-7", 4, False),
    ("A-9", 5000, True, None, 1, False),
    ("A-10", 15000, True, "A-9", 2, False),
    ("A-11", 40000, True, "A-10", 3, False),
    ("A-12", 100000, True, "A-11", 5, False),
    ("A-13", 5, True, None, 1, False),
    ("A-14", 15, True, "A-13", 2, False),
    ("A-15", 40, True, "A-14", 4, False),
    ("A-16", 5, True, None, 1, False),
    ("A-17", 15, True, "A-16", 2, False),
    ("A-18", 40, True, "A-17", 4, False),
    ("A-19", 1, False, None, 5, False),
    ("A-20", 500, False, None, 2, True),
    ("A-21", 1, False, None, 1, False),
    ("A-22", 1, False, None, 2, False),
    ("A-23", 1, False, "A-13", 3, False),
    ("A-24", 1, False, "A-21", 3, False),
    ("A-25", 1, False, "A-24", 4, False),
    ("A-26", 1, False, None, 0, False),
    ("A-27", 1, False, None, 2, False),
    ("A-28", 10, False, None, 2, True),
    ("A-29", 1, False, None, 2, False),
    ("A-30", 5000, False, None, 3, True),
    ("A-31", 10000, False, None, 3, True),
    ("A-32", 1, False, None, 3, False),
    ("A-33", 1, False, None, 2, False),
    ("A-34", 10, False, None, 3, True),
    ("A-35", 5, False, None, 2, True),
    ("A-36", 1, False, None, 1, False),
    ("A-37", 1, False, "A-36", 3, False),
    ("A-38", 1, False, "A-37", 5, False),
    ("A-39", 100, False, None, 3, True),
    ("A-40", 5, False, None, 2, True),
    ("A-41", 1, False, None, 4, False),
    ("A-42", 1, False, "A-22", 5, False),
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
    ident, target, single, prereq, tier, panel = a
    number = ident.split("-")[1]
    texts = "feats." + ident + "."
    entry = {"Identifier": ident, "IOSIdentifier": "brevarion.feat." + number, **keyed_field("Name", texts + "name"),
             **keyed_field("Description", texts + "description"),
             **keyed_field("PostUnlockDescription", texts + "earned"), "FacebookPoints": str(10 * max(tier, 1)),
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


assert len(ACHIEVEMENTS) == 42 and all(a[2] for a in ACHIEVEMENTS[:18])
assert all("feats." + a[0] + ".name" in TEXT for a in ACHIEVEMENTS)
assert len(PRICES) == 6
write("templates/feats.json", {"templates": {"Prefabs/Progression/Feats": feats(),
                                             "Prefabs/Progression/Store": store()}})
