#!/usr/bin/env python3
"""Writes the trinkets as scene data (data/templates/trinkets.json): the seven charms in kind
order (EquipOMatic to ArmoryKey) with their names, descriptions, prices and icons, and the
pouch's and the paw's distances.

Prices: a trinket is a long-term goal, a few dozen good runs (a good run brings about 750 loot
with the booster). The Equip-O-Matic is the cheapest. Run it after changing the numbers here;
the game reads only the JSON it writes."""

from text import keyed_field
from datafile import write


# (kind, price, icon); names and descriptions are the text table's ("trinkets.<kind>.name" and ".desc").
TRINKETS = [
    ("EquipOMatic", 15000, "equip_o_matic"),
    ("PouchOPotions", 30000, "pouch_o_potions"),
    ("MoonRockSlippers", 20000, "moon_rock_slippers"),
    ("MonkeyPaw", 40000, "monkey_paw"),
    ("TurkeyBone", 25000, "turkey_bone"),
    ("CrystalBaller", 25000, "crystal_baller"),
    ("ArmoryKey", 30000, "armory_key"),
]


def trinkets():
    return {"name": "Trinkets", "components": [{
        "type": "TrinketManager", "TrinketFeatureEnabled": True, "PotionPouchInterval": 100,
        "MonkeyPawFirstDistance": 3000, "MonkeyPawSecondDistance": 10000,
        **keyed_field("MonkeyPawProc", "trinkets.monkeyPawProc"), **keyed_field("ShieldProc", "trinkets.shieldProc"),
        **keyed_field("WeaponProc", "trinkets.weaponProc"), **keyed_field("ChuggedSuffix", "trinkets.chuggedSuffix"),
        "Trinkets": [{"Type": kind, **keyed_field("Name", f"trinkets.{kind}.name"),
                      **keyed_field("Description", f"trinkets.{kind}.desc"), "Price": price, "IconName": icon}
                     for kind, price, icon in TRINKETS]}]}


assert [t[0] for t in TRINKETS] == ["EquipOMatic", "PouchOPotions", "MoonRockSlippers", "MonkeyPaw", "TurkeyBone",
                                    "CrystalBaller", "ArmoryKey"]
write("templates/trinkets.json", {"templates": {"Prefabs/Progression/Trinkets": trinkets()}})
