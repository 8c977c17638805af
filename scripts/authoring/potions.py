#!/usr/bin/env python3
"""Writes the potions as scene data (data/templates/potions.json): the potion manager with the
eight potions in kind order (names, descriptions, prices), the daily gift's texts, the bottle the
knight drinks from, the fireball ring and its shot, and the thunderclap with its sparks.

Prices: a good run brings about 500 loot with the booster, so the cheapest potions cost about one
run and the strongest about six. The daily gift weighs each by 1 / (price / 1000)^1.5, so the
cheap ones come most often. Run it after changing the numbers here; the game reads only the JSON
it writes."""

from shapes import light, mesh, obj, particles, sphere_collider
from text import keyed_field
from datafile import write

DEBRIS = 15

# (kind, cost), in kind order; names and descriptions are the text table's ("potions.<kind>.name"
# and ".desc").
POTIONS = [
    ("NotDying", 3000),
    ("Valor", 1000),
    ("InsaneSpeed", 1500),
    ("Extortion", 1000),
    ("Power", 500),
    ("Fireball", 2000),
    ("Thunderclap", 2000),
    ("ManaMetabolism", 1500),
]

FIRE = [1.0, 0.5, 0.1, 1]
SPARK = [0.55, 0.95, 1.0, 1]


def manager():
    return {"name": "Potions", "components": [{
        "type": "PotionManager",
        "Potions": [{"Type": k, **keyed_field("PotionName", f"potions.{k}.name"),
                     **keyed_field("PotionDescription", f"potions.{k}.desc"), "Cost": c} for k, c in POTIONS],
        "PotionMaterial": {"material": "potion_glass", "color": [1, 1, 1, 1], "emissive": [0.15, 0.15, 0.15]},
        "InsaneSpeedMaxTime": 25, "ValorPotionMult": 2, "PowerPotionFactor": 0.25, "ExtortionMultiplier": 3,
        "FireballRechargeTime": 7, "ThunderclapRechargeTime": 10,
        "ThunderclapEffectPrefab": "Prefabs/Potions/Thunderclap",
        "ThunderclapExplosion": "Prefabs/Potions/ThunderclapExplosion",
        "ThunderclapRefresh": "Prefabs/Potions/ThunderclapRefresh",
        **keyed_field("FreePotionHeader", "potions.freeHeader"), **keyed_field("FreePotionText", "potions.freeText"),
        **keyed_field("FreePotionButton", "potions.freeButton")}]}


def bottle():
    # The potion manager tints the glass per kind; the cork keeps its own colour.
    return obj("PotionBottle", None, [mesh("Sphere", [0.14, 0.16, 0.14], [1, 1, 1, 1], castsShadow=False)], [
        obj("Neck", [0, 0.1, 0], [mesh("Cylinder", [0.05, 0.08, 0.05], [1, 1, 1, 1], castsShadow=False)]),
        obj("Cork", [0, 0.15, 0], [mesh("Cylinder", [0.055, 0.04, 0.055], [0.5, 0.33, 0.18, 1], "wood")])])


def fireball_orb(i, n):
    import math
    a = 2 * math.pi * i / n
    pos = [1.1 * math.cos(a), 0, 1.1 * math.sin(a)]
    return obj(f"Fireball{i + 1}", pos, [
        mesh("Sphere", 0.32, FIRE, emissive=[1.0, 0.45, 0.05], unlit=True, castsShadow=False),
        particles(50, 0.4, 0.8, 1.0, -1.5, 0.16, [1.0, 0.65, 0.2, 1]),
        light([1.0, 0.55, 0.2], 1.4, 5)])


def fireball_ring():
    n = 3
    return obj("FireballPotion", None, [{"type": "FireballPotion", "Fireballs": [f"Fireball{i + 1}" for i in range(n)],
                                         "Projectile": "Prefabs/Potions/FireballProjectile", "Cooldown": 2,
                                         "OrbitSpeed": 200}],
               [fireball_orb(i, n) for i in range(n)])


def projectile():
    # A trigger on the debris layer: lava volumes burst it, nothing is pushed by it.
    return obj("FireballProjectile", None, [
        {"type": "FireballProjectile", "Life": 3, "Radius": 0.35, "Explosion": "Prefabs/Potions/FireballExplosion"},
        mesh("Sphere", 0.45, FIRE, emissive=[1.0, 0.45, 0.05], unlit=True, castsShadow=False),
        particles(90, 0.35, 0.6, 0.6, -1, 0.2, [1.0, 0.55, 0.15, 1]),
        light([1.0, 0.5, 0.15], 1.8, 7),
        dict(sphere_collider(0.35), isTrigger=True),
        {"type": "ExplodeOnLavaContact"}], layer=DEBRIS)


def explosion(name, color, count):
    return obj(name, None, [particles(count * 4, 0.6, 7, 1.0, 4, 0.3, color, burst=0.25),
                            light([c for c in color[:3]], 2.5, 9)])


def thunderclap():
    # Sparks: thin bolts on pivots that snap to new angles and textures many times a second.
    bolts = [obj(f"Pivot{i}", None, None, [obj("Bolt", [0, 0.18, 0], [
        mesh("Box", [0.025, 0.36, 0.025], SPARK, "noise", emissive=[0.4, 0.9, 1.0], unlit=True,
             castsShadow=False)])]) for i in range(4)]
    sparks = obj("Sparks", None, [{"type": "ThunderSparks", "LightningTextures": ["noise", "metal", "checker"],
                                   "Pivots": [f"Pivot{i}" for i in range(4)], "ChangeTime": 0.03},
                                  light([0.5, 0.9, 1.0], 1.6, 5)], bolts)
    return obj("Thunderclap", None, [{"type": "Thunderclap", "Sparks": "Sparks"},
                                     particles(40, 0.3, 1.5, 1.0, 0, 0.07, SPARK, play=False)], [sparks])


assert [p[0] for p in POTIONS] == ["NotDying", "Valor", "InsaneSpeed", "Extortion", "Power", "Fireball",
                                   "Thunderclap", "ManaMetabolism"]
assert all(p[1] > 0 for p in POTIONS)
write("templates/potions.json", {"templates": {
    "Prefabs/Progression/Potions": manager(),
    "Prefabs/Knight/PotionBottle": bottle(),
    "Prefabs/Potions/Fireball": fireball_ring(),
    "Prefabs/Potions/FireballProjectile": projectile(),
    "Prefabs/Potions/FireballExplosion": explosion("FireballExplosion", [1.0, 0.5, 0.1, 1], 30),
    "Prefabs/Potions/Thunderclap": thunderclap(),
    "Prefabs/Potions/ThunderclapExplosion": explosion("ThunderclapExplosion", [0.5, 0.9, 1.0, 1], 40),
    "Prefabs/Potions/ThunderclapRefresh": explosion("ThunderclapRefresh", [0.6, 1.0, 1.0, 1], 12),
}})
