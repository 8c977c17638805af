#!/usr/bin/env python3
"""Writes the trinkets as scene data (data/templates/trinkets.json): the seven charms in kind
order (EquipOMatic to ArmoryKey) with their names, descriptions, prices and icons, and the
pouch's and the paw's distances.

Prices: a trinket is a long-term goal, a few dozen good runs (a good run brings about 750 loot
with the booster). The Equip-O-Matic is the cheapest. Run it after changing the numbers here;
the game reads only the JSON it writes."""

from text import keyed_field
from datafile import write


# (kind, name, description, price, icon)
TRINKETS = [
    ("EquipOMatic", "Equip-O-Matic", "Every smash has a chance to hand you a free sword swing or shield block.",
     15000, "equip_o_matic"),
    ("PouchOPotions", "Pouch O Potions", "Drink a random free potion every 100m, as long as you start with one.",
     30000, "pouch_o_potions"),
    ("MoonRockSlippers", "Moon Rock Slippers", "Jumps drift down like on the moon. No jump extension, though.",
     20000, "moon_rock_slippers"),
    ("MonkeyPaw", "Monkey Paw", "Come back from the dead once past 3,000m, and once more past 10,000m.",
     40000, "monkey_paw"),
    ("TurkeyBone", "Turkey Bone", "Every rampage smash adds a second to the rampage.", 25000, "turkey_bone"),
    ("CrystalBaller", "Crystal Baller", "Swords and shields fly to you like mana madness pick-ups.",
     25000, "crystal_baller"),
    ("ArmoryKey", "Armory Key", "Treasure rooms hold weapons and shields instead of chests.", 30000, "armory_key"),
]


def trinkets():
    return {"name": "Trinkets", "components": [{
        "type": "TrinketManager", "TrinketFeatureEnabled": True, "PotionPouchInterval": 100,
        "MonkeyPawFirstDistance": 3000, "MonkeyPawSecondDistance": 10000,
        **keyed_field("MonkeyPawProc", "trinkets.monkeyPawProc"), **keyed_field("ShieldProc", "trinkets.shieldProc"),
        **keyed_field("WeaponProc", "trinkets.weaponProc"), **keyed_field("ChuggedSuffix", "trinkets.chuggedSuffix"),
        "Trinkets": [{"Type": kind, "Name": name, "Description": desc, "Price": price, "IconName": icon}
                     for kind, name, desc, price, icon in TRINKETS]}]}


assert [t[0] for t in TRINKETS] == ["EquipOMatic", "PouchOPotions", "MoonRockSlippers", "MonkeyPaw", "TurkeyBone",
                                    "CrystalBaller", "ArmoryKey"]
write("templates/trinkets.json", {"templates": {"Prefabs/Progression/Trinkets": trinkets()}})
