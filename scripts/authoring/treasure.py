#!/usr/bin/env python3
"""Writes the treasure as scene data (data/templates/treasure.json): the coin and the three
gems, the treasure chest with its lid and its burst of coins, the pick-up sparkles, every
treasure trail with its splines and lanes (shapes from trails.py), and the loot rules' values:
how long chains of trails run, the gaps between them, the chances of chests, mimics and gems
along the path, and how full treasure rooms are.

Loot objects have their origin on the floor (the game drops them onto the floor below their
trail point); their models float at knee height. Run it after changing the numbers here; the
game reads only the JSON it writes."""
import json
import math
import os
import sys

import trails

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "data")
TRIGGER_LAYER, DEBRIS_LAYER = 12, 15

GOLD = [0.98, 0.76, 0.26]
DARK_GOLD = [0.7, 0.5, 0.16]
WOOD = [0.46, 0.27, 0.13]
IRON = [0.24, 0.24, 0.27]
GEMS = {"Green": ([0.2, 0.9, 0.35], [0.05, 0.45, 0.12], 5),
        "Blue": ([0.28, 0.5, 1.0], [0.08, 0.18, 0.55], 10),
        "Red": ([1.0, 0.2, 0.26], [0.5, 0.05, 0.08], 25)}
FLOAT = 0.9  # height of a coin's or gem's model above the floor


def r4(v):
    return round(v, 4)


def mesh(shape, size, color, texture=None, offset=None, rot=None, **extra):
    m = {"type": "MeshRenderer", "shape": shape, "size": size, "color": color}
    if texture:
        m["texture"] = texture
    if offset:
        m["offset"] = offset
    if rot:
        m["meshRotation"] = rot
    m.update(extra)
    return m


def obj(name, pos=None, comps=None, kids=None, rot=None, layer=None):
    o = {"name": name}
    if pos is not None:
        o["position"] = [r4(c) for c in pos]
    if rot is not None:
        o["rotation"] = rot
    if layer is not None:
        o["layer"] = layer
    if comps:
        o["components"] = comps
    if kids:
        o["children"] = kids
    return o


# ---------------------------------------------------------------------------------------------
# Loot

def coin():
    # A bright face inside a darker rim, standing on edge.
    model = obj("Model", [0, FLOAT, 0], [
        mesh("Cylinder", [0.7, 0.08, 0.7], DARK_GOLD, "metal", rot=[90, 0, 0], emissive=[0.2, 0.13, 0.03]),
        mesh("Cylinder", [0.56, 0.1, 0.56], GOLD, "metal", rot=[90, 0, 0], emissive=[0.42, 0.3, 0.08],
             castsShadow=False)])
    loot = {"type": "Loot", "lootValue": 1, "SoundEffect": "coin_pickup_wav",
            "ParticleEffect": "Prefabs/Effects/CoinSparkle", "ManaPickupEffect": "Prefabs/Effects/ManaSparkle"}
    return obj("Coin", None, [loot], [model])


def gem(colour):
    body, glow, value = GEMS[colour]
    model = obj("Model", [0, FLOAT + 0.1, 0], [
        mesh("Sphere", [0.42, 0.62, 0.42], body, emissive=glow),
        mesh("Box", [0.3, 0.3, 0.3], body, rot=[45, 0, 45], emissive=glow, castsShadow=False),
        mesh("Sphere", [0.12, 0.12, 0.12], [1, 1, 1], offset=[0.08, 0.14, 0.12], unlit=True, castsShadow=False)])
    loot = {"type": "Loot", "lootValue": value, "SoundEffect": "gem_pickup",
            "ParticleEffect": "Prefabs/Effects/CoinSparkle", "ManaPickupEffect": "Prefabs/Effects/ManaSparkle"}
    return obj(f"Gem{colour}", None, [loot], [model])


def chest():
    w, h, d = 1.3, 0.7, 0.85
    body = [
        mesh("Box", [w, h, d], WOOD, "wood", offset=[0, h / 2, 0]),
        mesh("Box", [w + 0.04, 0.1, d + 0.04], IRON, "metal", offset=[0, 0.06, 0]),
        mesh("Box", [0.12, h + 0.02, d + 0.04], GOLD, "metal", offset=[-w / 2 + 0.2, h / 2, 0]),
        mesh("Box", [0.12, h + 0.02, d + 0.04], GOLD, "metal", offset=[w / 2 - 0.2, h / 2, 0]),
        mesh("Box", [0.22, 0.26, 0.06], GOLD, "metal", offset=[0, h - 0.1, d / 2 + 0.02],
             emissive=[0.3, 0.2, 0.05]),
    ]
    # The lid turns on a hinge along the back edge of the body.
    lid = obj("Lid", [0, h, -d / 2], [
        mesh("Cylinder", [d, w, d * 0.8], WOOD, "wood", rot=[0, 0, 90], offset=[0, 0, d / 2]),
        mesh("Cylinder", [d + 0.03, 0.12, d * 0.8 + 0.03], GOLD, "metal", rot=[0, 0, 90],
             offset=[-w / 2 + 0.2, 0, d / 2]),
        mesh("Cylinder", [d + 0.03, 0.12, d * 0.8 + 0.03], GOLD, "metal", rot=[0, 0, 90],
             offset=[w / 2 - 0.2, 0, d / 2])])
    glow = obj("Glow", [0, h + 0.6, 0], [{"type": "Light", "kind": "Point", "color": [1.0, 0.78, 0.35],
                                          "intensity": 0.8, "range": 4}])
    loot = {"type": "TreasureChest", "SoundEffect": "treasure_chest", "PlayKnightLootCheer": True,
            "ParticleEffect": "Prefabs/Effects/ChestBurst", "ManaPickupEffect": "Prefabs/Effects/ChestBurst"}
    return obj("Chest", None, [loot], [obj("Body", None, body), lid, glow])


def sparkle(name, color, count_rate, speed):
    return obj(name, None, [{"type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.1,
                             "rate": count_rate, "lifetime": 0.45, "speed": speed, "spread": 1.0, "gravity": 2.0,
                             "size": 0.12, "color": color}])


def chest_burst():
    # Gold shower and a handful of coins thrown out round the knight as the chest opens.
    scatter = {"type": "Scatter", "ScatterPrefabs": ["Prefabs/Treasure/ScatterCoin"], "MinAmount": 6,
               "MaxAmount": 12, "MinExplosionMagnitude": 30, "MaxExplosionMagnitude": 60,
               "MinConeAngle": 20, "MaxConeAngle": 80}
    trigger = {"type": "Collider", "shape": "Box", "size": [3, 3, 3], "center": [0, 1.5, 0], "isTrigger": True}
    return obj("ChestBurst", None, [
        {"type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.25, "rate": 240,
         "lifetime": 0.8, "speed": 5, "spread": 0.8, "gravity": 6, "size": 0.16, "color": GOLD + [1]},
        trigger, scatter], layer=TRIGGER_LAYER)


def scatter_coin():
    return obj("ScatterCoin", None, [
        mesh("Cylinder", [0.4, 0.06, 0.4], GOLD, "metal", emissive=[0.25, 0.17, 0.04]),
        {"type": "Collider", "shape": "Box", "size": [0.4, 0.06, 0.4]},
        {"type": "Rigidbody", "mass": 0.2, "continuousCollision": True}], layer=DEBRIS_LAYER)


# ---------------------------------------------------------------------------------------------
# Trails

def spline_object(index, nodes):
    kids = [obj(f"Node{i}", p, [{"type": "SplineNode"}]) for i, p in enumerate(nodes)]
    points = [[r4(c) for c in p] for p in trails.mapping(nodes)]
    comp = {"type": "Spline", "MappingPointIntervals": trails.INTERVAL, "Mapping": points}
    return obj(f"Spline{index}", None, [comp], kids)


def trail_template(name, t):
    comp = {"type": "TreasureTrail", "startLane": t["startLane"], "endLane": t["endLane"]}
    return obj(name, None, [comp], [spline_object(i, s) for i, s in enumerate(t["splines"])])


# ---------------------------------------------------------------------------------------------
# The rules' values

def loot_rules():
    return obj("LootRules", None, [{
        "type": "LootRuleManager",
        "LootPrefabs": ["Prefabs/Treasure/Coin", "Prefabs/Treasure/GemGreen", "Prefabs/Treasure/GemBlue",
                        "Prefabs/Treasure/GemRed"],
        "ChestPrefab": "Prefabs/Treasure/Chest",
        "MimicPrefab": "Prefabs/Treasure/Mimic",
        # Mimics lurk only once the path is long; chests are a treat from the start.
        "MimicWeightingCurve": [[0, 0.0], [0.15, 0.0], [1, 0.25]],
        "TreasureChestWeightingCurve": [[0, 0.2], [1, 0.5]],
        "GreenGemWeightingCurve": [[0, 0.02], [1, 0.12]],
        "BlueGemWeightingCurve": [[0, 0.01], [1, 0.08]],
        "RedGemWeightingCurve": [[0, 0.005], [1, 0.05]],
        "MimicMaxTiles": 400,
        "ChestMaxTiles": 300,
        "GreenGemMinTiles": 20, "GreenGemMaxTiles": 200,
        "BlueGemMinTiles": 60, "BlueGemMaxTiles": 400,
        "RedGemMinTiles": 150, "RedGemMaxTiles": 800,
        "MinTilesInTrail": 2, "MaxTilesInTrail": 6,
        "MinTilesBetweenTrails": 1, "MaxTilesBetweenTrails": 3,
        "TreasureRoomChestChance": 0.25}])


def templates():
    out = {
        "Prefabs/Treasure/Coin": coin(),
        "Prefabs/Treasure/Chest": chest(),
        "Prefabs/Treasure/ScatterCoin": scatter_coin(),
        "Prefabs/Treasure/LootRules": loot_rules(),
        "Prefabs/Effects/CoinSparkle": sparkle("CoinSparkle", GOLD + [1], 160, 2.5),
        # Loot drawn in during mana madness sparkles with the pick-ups' "Prefabs/Effects/ManaSparkle".
        "Prefabs/Effects/ChestBurst": chest_burst(),
    }
    for colour in GEMS:
        out[f"Prefabs/Treasure/Gem{colour}"] = gem(colour)
    for name, t in trails.TRAILS.items():
        out["Prefabs/Treasure Trails/" + name] = trail_template(name, t)
    return out


def check(temps):
    errors = []
    for path, t in temps.items():
        if not path.startswith("Prefabs/Treasure Trails/"):
            continue
        for s in t["children"]:
            mapping = s["components"][0]["Mapping"]
            if len(mapping) < 2:
                errors.append(f"{path}/{s['name']}: fewer than two mapping points")
            if any(not all(math.isfinite(c) for c in p) for p in mapping):
                errors.append(f"{path}/{s['name']}: a mapping point is not a number")
    rules = temps["Prefabs/Treasure/LootRules"]["components"][0]
    for gem_name in ("Green", "Blue", "Red"):
        if rules[f"{gem_name}GemMinTiles"] >= rules[f"{gem_name}GemMaxTiles"]:
            errors.append(f"{gem_name}GemMinTiles must be below {gem_name}GemMaxTiles")
    for key in ("MimicMaxTiles", "ChestMaxTiles"):
        if rules[key] <= 0:
            errors.append(f"{key} must be positive")
    return errors


def main():
    temps = templates()
    errors = check(temps)
    if errors:
        for e in errors:
            print("error:", e)
        sys.exit(1)
    full = os.path.join(ROOT, "templates", "treasure.json")
    with open(full, "w") as f:
        json.dump({"templates": temps}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
