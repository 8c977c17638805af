#!/usr/bin/env python3
"""Writes the knight's model and clips, the straight corridor tile and the game scene as
scene data (data/templates/*.json, data/animations/knight.json). Run it after changing the
numbers here; the game reads only the JSON it writes."""

import outfits
import palette
from text import keyed_field
from datafile import write

FLOOR, WALL = 8, 9

STEEL = [0.62, 0.66, 0.74]
DARK_STEEL = [0.38, 0.40, 0.46]
TABARD = [0.62, 0.09, 0.10]
LEATHER = [0.36, 0.24, 0.15]
GOLD = [0.9, 0.72, 0.25]


def mesh(shape, size, color, offset=(0, 0, 0), texture="metal", rotation=None, **extra):
    m = {"type": "MeshRenderer", "shape": shape, "size": size, "color": color, "offset": list(offset)}
    if texture:
        m["texture"] = texture
    if rotation:
        m["meshRotation"] = rotation
    m.update(extra)
    return m


def bone(name, position, children=()):
    # Bones carry nothing drawn: each outfit's skinned mesh (outfits.py) puts its pieces on them.
    node = {"name": name, "position": list(position)}
    if children:
        node["children"] = list(children)
    return node


def arm(side):
    s = -1 if side == "Left" else 1
    hand = bone(f"{side}Hand", (0, -0.27, 0), [bone(f"{side}HandMiddle", (0, -0.1, 0))])
    fore = bone(f"{side}ForeArm", (0, -0.29, 0), [hand])
    upper = bone(f"{side}Arm", (s * 0.1, -0.02, 0), [fore])
    return bone(f"{side}Shoulder", (s * 0.13, 0.2, 0), [upper])


def leg(side):
    s = -1 if side == "Left" else 1
    foot = bone(f"{side}Foot", (0, -0.44, 0), [bone(f"{side}FootMiddle", (0, -0.05, 0.16))])
    shin = bone(f"{side}Leg", (0, -0.44, 0), [foot])
    return bone(f"{side}UpLeg", (s * 0.11, -0.06, 0), [shin])


def knight_model():
    """The knight's skeleton; its names are what the outfits, clips and ragdoll look for."""
    head = bone("Head", (0, 0.1, 0), [bone("HeadTip", (0, 0.28, 0))])
    neck = bone("Neck", (0, 0.27, 0), [head])
    chest = bone("Spine1", (0, 0.2, 0), [neck, arm("Left"), arm("Right")])
    spine = bone("Spine", (0, 0.1, 0), [chest])
    return bone("Hips", (0, 0.98, 0), [spine, leg("Left"), leg("Right")])


def keys(pairs):
    return [[t, v] for t, v in pairs]


def channel(bone_name, prop, pairs):
    return {"bone": bone_name, "property": prop, "keys": keys(pairs)}


def clips():
    out = []
    L = 0.6
    # Running: legs and arms swing in opposition; the body leans into the run, drops onto each
    # contact and rises off it, the pelvis and chest twist against each other, and the plume on
    # HeadTip lags the bob.
    q = L / 4
    run = [
        channel("LeftUpLeg", "rotation.x", [(0, -40), (L / 2, 34), (L, -40)]),
        channel("RightUpLeg", "rotation.x", [(0, 34), (L / 2, -40), (L, 34)]),
        channel("LeftLeg", "rotation.x", [(0, 15), (q, 85), (L * 0.5, 22), (L * 0.75, 8), (L, 15)]),
        channel("RightLeg", "rotation.x", [(0, 22), (q, 8), (L * 0.5, 15), (L * 0.75, 85), (L, 22)]),
        channel("LeftFoot", "rotation.x", [(0, 0), (q, 25), (L * 0.5, -10), (L, 0)]),
        channel("RightFoot", "rotation.x", [(0, -10), (L * 0.5, 0), (L * 0.75, 25), (L, -10)]),
        channel("LeftArm", "rotation.x", [(0, 38), (L / 2, -42), (L, 38)]),
        channel("RightArm", "rotation.x", [(0, -42), (L / 2, 38), (L, -42)]),
        channel("LeftForeArm", "rotation.x", [(0, -60), (L / 2, -85), (L, -60)]),
        channel("RightForeArm", "rotation.x", [(0, -85), (L / 2, -60), (L, -85)]),
        channel("Hips", "rotation.y", [(0, 7), (L / 2, -7), (L, 7)]),
        channel("Spine", "rotation.x", [(0, 17), (q, 12), (L / 2, 17), (3 * q, 12), (L, 17)]),
        channel("Spine1", "rotation.y", [(0, -10), (L / 2, 10), (L, -10)]),
        channel("Head", "rotation.x", [(0, -12), (q, -7), (L / 2, -12), (3 * q, -7), (L, -12)]),
        channel("HeadTip", "rotation.x", [(0, -4), (q * 0.6, 14), (L / 2, -4), (q * 2.6, 14), (L, -4)]),
        channel("HeadTip", "rotation.z", [(0, -7), (L / 2, 7), (L, -7)]),
        channel("Hips", "position.y", [(0, 0.92), (q * 0.5, 0.97), (q, 1.03), (L * 0.5, 0.92), (q * 2.5, 0.97),
                                       (3 * q, 1.03), (L, 0.92)]),
    ]
    # A foot comes down where the hips are lowest: at the start and halfway.
    steps = [{"time": 0.0, "function": "Footstep"}, {"time": L / 2, "function": "Footstep"}]
    out.append({"name": "run", "length": L, "wrap": "loop", "channels": run, "events": steps})
    tuck = [
        channel("LeftUpLeg", "rotation.x", [(0, -20), (0.15, -70), (0.5, -40)]),
        channel("RightUpLeg", "rotation.x", [(0, 10), (0.15, -55), (0.5, -30)]),
        channel("LeftLeg", "rotation.x", [(0, 20), (0.15, 95), (0.5, 60)]),
        channel("RightLeg", "rotation.x", [(0, 20), (0.15, 100), (0.5, 70)]),
        channel("LeftArm", "rotation.x", [(0, 0), (0.15, -140), (0.5, -110)]),
        channel("RightArm", "rotation.x", [(0, 0), (0.15, -150), (0.5, -120)]),
        channel("LeftForeArm", "rotation.x", [(0, -30), (0.5, -20)]),
        channel("RightForeArm", "rotation.x", [(0, -30), (0.5, -20)]),
    ]
    out.append({"name": "jump", "length": 0.5, "wrap": "clampForever", "channels": tuck})
    flip = [c for c in tuck] + [channel("Hips", "rotation.x", [(0, 0), (0.55, 360)]),
                                 channel("Hips", "position.y", [(0, 0.98), (0.27, 1.3), (0.55, 0.98)])]
    out.append({"name": "jump_flip", "length": 0.55, "wrap": "once", "channels": flip})
    slide_pose = lambda t0, t1: [
        channel("Hips", "position.y", [(t0, 0.98), (t1, 0.5)]),
        channel("Hips", "rotation.x", [(t0, 0), (t1, -55)]),
        channel("Spine", "rotation.x", [(t0, 0), (t1, 20)]),
        channel("LeftUpLeg", "rotation.x", [(t0, 0), (t1, -30)]),
        channel("RightUpLeg", "rotation.x", [(t0, 0), (t1, -10)]),
        channel("RightLeg", "rotation.x", [(t0, 0), (t1, 70)]),
        channel("LeftArm", "rotation.z", [(t0, 0), (t1, -50)]),
        channel("RightArm", "rotation.z", [(t0, 0), (t1, 50)]),
    ]
    out.append({"name": "slide", "length": 0.2, "wrap": "once", "channels": slide_pose(0, 0.2)})
    loop = []
    for c in slide_pose(0, 0.2):
        v = c["keys"][-1][1]
        jitter = 0.02 if c["property"] == "position.y" else 3
        loop.append({"bone": c["bone"], "property": c["property"],
                     "keys": [[0, v], [0.2, v + jitter], [0.4, v]]})
    out.append({"name": "slide_loop", "length": 0.4, "wrap": "loop", "channels": loop})
    # Drinking: the left hand brings the bottle up and the head tips back.
    drink = [
        channel("LeftArm", "rotation.x", [(0, 0), (0.5, -100), (2.2, -110), (2.8, 0)]),
        channel("LeftForeArm", "rotation.x", [(0, 0), (0.5, -90), (2.2, -100), (2.8, 0)]),
        channel("Head", "rotation.x", [(0, 0), (0.8, -25), (2.0, -30), (2.8, 0)]),
    ]
    out.append({"name": "drink", "length": 3.0, "wrap": "once", "channels": drink})
    undrink = [
        channel("LeftArm", "rotation.x", [(0, 0), (0.6, -100), (2.8, -90), (3.4, 0)]),
        channel("LeftForeArm", "rotation.x", [(0, 0), (0.6, -80), (2.8, -80), (3.4, 0)]),
        channel("Spine", "rotation.x", [(0, 0), (1.2, 25), (2.4, 25), (3.4, 0)]),
    ]
    out.append({"name": "undrink", "length": 3.5, "wrap": "once", "channels": undrink})
    # Five idles: breathing, looking about, a stretch, a weight shift, a shoulder roll.
    out.append({"name": "idle_001", "length": 2.4, "wrap": "once", "channels": [
        channel("Spine1", "rotation.x", [(0, 0), (1.2, -4), (2.4, 0)]),
        channel("Hips", "position.y", [(0, 0.98), (1.2, 0.965), (2.4, 0.98)])]})
    out.append({"name": "idle_002", "length": 3.0, "wrap": "once", "channels": [
        channel("Neck", "rotation.y", [(0, 0), (0.8, 40), (1.6, 40), (2.2, -35), (3.0, 0)])]})
    out.append({"name": "idle_003", "length": 2.6, "wrap": "once", "channels": [
        channel("LeftArm", "rotation.z", [(0, 0), (0.8, -150), (1.8, -150), (2.6, 0)]),
        channel("RightArm", "rotation.z", [(0, 0), (0.8, 150), (1.8, 150), (2.6, 0)]),
        channel("Spine", "rotation.x", [(0, 0), (1.3, -10), (2.6, 0)])]})
    out.append({"name": "idle_004", "length": 2.0, "wrap": "once", "channels": [
        channel("Hips", "position.x", [(0, 0), (0.7, 0.06), (1.4, 0.06), (2.0, 0)]),
        channel("Spine", "rotation.z", [(0, 0), (0.7, -5), (1.4, -5), (2.0, 0)])]})
    out.append({"name": "idle_005", "length": 2.2, "wrap": "once", "channels": [
        channel("LeftShoulder", "rotation.z", [(0, 0), (0.5, -12), (1.0, 0), (1.5, -12), (2.2, 0)]),
        channel("RightShoulder", "rotation.z", [(0, 0), (0.5, 12), (1.0, 0), (1.5, 12), (2.2, 0)]),
        channel("Head", "rotation.z", [(0, 0), (1.1, 10), (2.2, 0)])]})
    # Trapped in a jelly cube: arms up, flailing slowly.
    out.append({"name": "jelly_death", "length": 1.2, "wrap": "loop", "channels": [
        channel("LeftArm", "rotation.z", [(0, -140), (0.6, -110), (1.2, -140)]),
        channel("RightArm", "rotation.z", [(0, 140), (0.6, 115), (1.2, 140)]),
        channel("LeftUpLeg", "rotation.x", [(0, -10), (0.6, 15), (1.2, -10)]),
        channel("RightUpLeg", "rotation.x", [(0, 15), (0.6, -10), (1.2, 15)])]})
    # Upper-body moves, laid over the run on their own layers.
    out.append({"name": "attack", "length": 3.0, "wrap": "once", "channels": [
        channel("RightArm", "rotation.x", [(0, 0), (0.6, -150), (1.6, 40), (3.0, 0)]),
        channel("Spine1", "rotation.y", [(0, 0), (0.6, -25), (1.6, 30), (3.0, 0)])]})
    out.append({"name": "shield_bash", "length": 3.0, "wrap": "once", "channels": [
        channel("LeftArm", "rotation.x", [(0, 0), (0.8, -80), (1.6, -90), (3.0, 0)]),
        channel("LeftForeArm", "rotation.x", [(0, 0), (0.8, -30), (3.0, 0)])]})
    out.append({"name": "chomp", "length": 0.6, "wrap": "once", "channels": [
        channel("RightArm", "rotation.x", [(0, 0), (0.2, -110), (0.4, -110), (0.6, 0)]),
        channel("RightForeArm", "rotation.x", [(0, -70), (0.2, -120), (0.6, -70)]),
        channel("Head", "rotation.x", [(0, 0), (0.25, 15), (0.35, -5), (0.6, 0)])]})
    out.append({"name": "arm_flail", "length": 0.5, "wrap": "loop", "channels": [
        channel("RightArm", "rotation.z", [(0, 60), (0.25, 140), (0.5, 60)])]})
    # Flattened against a wall: arms and legs thrown wide.
    out.append({"name": "wall_death", "length": 0.3, "wrap": "clampForever", "channels": [
        channel("LeftArm", "rotation.z", [(0, 0), (0.3, -100)]),
        channel("RightArm", "rotation.z", [(0, 0), (0.3, 100)]),
        channel("LeftUpLeg", "rotation.z", [(0, 0), (0.3, -25)]),
        channel("RightUpLeg", "rotation.z", [(0, 0), (0.3, 25)]),
        channel("Head", "rotation.x", [(0, 0), (0.3, -20)])]})
    return out


def knight_object():
    # The rig finds its bones by name when the game starts and goes limp at an impact death.
    viz = {"name": "CharacterVisualization", "components": [{"type": "Animation", "clips": [c["name"] for c in clips()]},
                                                         {"type": "Biped", "mass": 80, "automateSetup": "Custom"},
                                                         {"type": "Footsteps"}, {"type": "KnightWeight"}],
           "children": [knight_model(),
                        {"name": "Body", "components": [outfits.body_renderer("Brevarion")]},
                        {"name": "Feathers", "position": [0, 0.1, -0.3],
                         "components": [{"type": "ParticleEmitter", "rate": 40, "lifetime": 0.9, "speed": 2.2,
                                         "spread": 0.9, "gravity": 1.2, "size": 0.11,
                                         "color": [0.98, 0.97, 0.9, 1]}]},
                        {"name": "Sparks", "position": [0, 0.1, -0.3],
                         "components": [{"type": "ParticleEmitter", "rate": 60, "lifetime": 0.35, "speed": 3,
                                         "spread": 0.6, "gravity": 8, "size": 0.08, "color": [1, 0.75, 0.3, 1]}]}]}
    stage = {"name": "CharacterStage", "children": [viz]}
    # The end of mana madness always sets ShiftSpeedFactor to 0.5, so that is its authored value;
    # the agile factor carries the rest (0.5 x 4.5 = 2.25, the snap of the defaults 1.5 x 1.5).
    character = {"type": "Character", "RunSpeed": 20, "Acceleration": 1, "ShiftSpeedFactor": 0.5,
                 "AgileLaneShiftFactor": 4.5,
                 "LaneWidth": 10.0 / 3.0, "SlideTime": 1, "CameraFOVWhileRunning": 65,
                 "SlideCameraOffset": [0, 1.0, 0], "FloorCollideLayers": [FLOOR]}
    character["CharacterTrigger"] = "Prefabs/Knight/CharacterTrigger"
    character["RagdollTrigger"] = "Prefabs/Knight/RagdollTrigger"
    character["SwordSwingEffect"] = "Prefabs/Knight/SwordSwing"
    character["FallShoutSounds"] = ["Fall_Shout_1", "Fall_Shout_2", "Fall_Shout_3"]
    character.update(power_fields())
    collision = {"type": "CharacterCollision", "CollideLayers": [WALL, 10, 11]}
    return {"name": "Knight", "tag": "Player", "components": [character, collision, {"type": "LootGrabber"}],
            "children": [
        stage,
        {"name": "CameraFocus", "position": [0, 1.5, 6]},
        {"name": "CameraFollow", "position": [0, 3.3, -5.2]},
        {"name": "DungeonRunSound", "components": [{"type": "AudioSource", "clip": "dungeon_run_loop", "loop": True,
                                                     "volume": 0.5}]},
        {"name": "RampageLoopSound", "components": [{"type": "AudioSource", "clip": "rampage_loop", "loop": True,
                                                      "volume": 0.6}]},
        {"name": "ManaLoopSound", "components": [{"type": "AudioSource", "clip": "mana_madness_loop", "loop": True,
                                                   "volume": 0.6}]},
    ]}


KNIGHT_LAYER, RAGDOLL_LAYER, TRIGGER_LAYER, DEBRIS_LAYER = 13, 14, 12, 15


SWORD_LOOKS = 5
BONE_WHITE = [0.92, 0.88, 0.78]
MEAT = [0.55, 0.27, 0.12]


def power_fields():
    """The knight's power tuning and the models and effects of its powers."""
    return {
        "MultiplierDecayTime": 20, "SwordSwingEffectTimer": 0.5,
        "SwordPrefabs": [f"Prefabs/Knight/Sword_{i}" for i in range(SWORD_LOOKS)],
        "ShieldPrefabs": [f"Prefabs/Knight/Shield_{i}" for i in range(SWORD_LOOKS)],
        # The blade runs along the hand's +z: upright while the forearm is bent forward.
        "SwordPositionOffset": [0, -0.07, 0], "SwordRotationOffset": [0, 0, 0],
        # The shield faces out of the left forearm, turned towards the back so it shows.
        "ShieldPostionOffset": [-0.07, -0.04, 0], "ShieldRotationOffset": [0, 0, 35],
        "SwordCoinBurst": "Prefabs/Effects/SwordCoinBurst",
        "TurkeyLegPrefab": "Prefabs/Knight/TurkeyLeg", "TurkeyDebris": "Prefabs/Knight/TurkeyDebris",
        "RampageTestPrefab": "Prefabs/Knight/RampageVisual", "ManaMadTestPrefab": "Prefabs/Knight/ManaMadVisual",
        "RampageWarningTime": 2, "RampageSpeedFactor": 1.15,
        "ManaReq": 4, "ManaWarningTime": 3, "ManaSpeedFactor": 1.25,
        # Written by potions.py.
        "FireballPotion": "Prefabs/Potions/Fireball", "PotionBottle": "Prefabs/Knight/PotionBottle",
    }


def part(name, m, position=(0, 0, 0)):
    return {"name": name, "position": list(position), "components": [m]}


def sword(level):
    """Swords by look level: longer, broader and brighter with every level."""
    # Sized to read at running size: a blade about the knight's leg long and a hand broad.
    length = 0.95 + 0.08 * level
    width = 0.11 + 0.015 * level
    guard = GOLD if level >= 1 else DARK_STEEL
    blade = dict(color=[0.85, 0.87, 0.92] if level < 3 else [0.9, 0.85, 0.6])
    glow = {0: None, 1: None, 2: None, 3: [0.25, 0.35, 0.9], 4: [1.0, 0.45, 0.1]}[level]
    blade_mesh = mesh("BevelBox", [width, 0.035, length], blade["color"], (0, 0, 0.14 + length / 2), "metal")
    if glow:
        blade_mesh["emissive"] = glow
    parts = [
        part("Grip", mesh("Cylinder", [0.045, 0.2, 0.045], LEATHER, (0, 0, 0), "", rotation=[90, 0, 0])),
        part("Guard", mesh("BevelBox", [0.32 + 0.04 * level, 0.07, 0.07], guard, (0, 0, 0.12))),
        part("Fuller", mesh("Box", [width * 0.25, 0.04, length * 0.7], DARK_STEEL, (0, 0, 0.2 + length * 0.38), "metal")),
        part("Blade", blade_mesh),
        part("Tip", mesh("Box", [width * 0.7, 0.018, width * 0.7], blade["color"], (0, 0, 0.14 + length), "metal",
                         rotation=[0, 45, 0], **({"emissive": glow} if glow else {}))),
        part("Pommel", mesh("Sphere", 0.07 + 0.01 * level, guard, (0, 0, -0.12))),
    ]
    if glow:
        parts.append({"name": "Glow", "position": [0, 0, 0.14 + length / 2],
                      "components": [{"type": "Light", "color": glow, "intensity": 0.6, "range": 2.5}]})
    return {"name": f"Sword_{level}", "children": parts}


def shield(level):
    """Shields by look level: a wooden buckler, then steel, a kite shield, gold, and a glowing crest."""
    face = {0: ([0.5, 0.33, 0.18], "wood"), 1: ([0.5, 0.33, 0.18], "wood"), 2: (STEEL, "metal"),
            3: (TABARD, ""), 4: ([0.2, 0.25, 0.55], "metal")}[level]
    rim = DARK_STEEL if level < 3 else GOLD
    if level < 2:
        body = [part("Face", mesh("Cylinder", [0.66, 0.06, 0.66], face[0], (0, 0, 0), face[1], rotation=[0, 0, 90]))]
        if level == 1:
            body.append(part("Rim", mesh("Cylinder", [0.72, 0.045, 0.72], rim, (0.005, 0, 0), "metal",
                                         rotation=[0, 0, 90])))
    else:
        body = [part("Face", mesh("BevelBox", [0.07, 0.72, 0.58], face[0], (0, 0, 0), face[1])),
                part("Point", mesh("BevelBox", [0.07, 0.36, 0.36], face[0], (0, -0.38, 0), face[1], rotation=[45, 0, 0])),
                part("Rim", mesh("BevelBox", [0.05, 0.77, 0.63], rim, (0.008, 0, 0), "metal"))]
    crest = mesh("Sphere", 0.12 + 0.02 * level, rim if level else DARK_STEEL, (-0.04, 0, 0), "metal")
    if level == 4:
        crest["emissive"] = [0.4, 0.7, 1.0]
    body.append(part("Boss", crest))
    return {"name": f"Shield_{level}", "children": body}


def turkey_model(name, meat):
    """A drumstick along +z; `meat` is how much is left on it (1 whole, 0 bare bone)."""
    kids = [part("Bone", mesh("Cylinder", [0.05, 0.32, 0.05], BONE_WHITE, (0, 0, 0.05), "", rotation=[90, 0, 0])),
            part("Knob1", mesh("Sphere", 0.07, BONE_WHITE, (0.025, 0, -0.12), "")),
            part("Knob2", mesh("Sphere", 0.07, BONE_WHITE, (-0.025, 0, -0.12), ""))]
    if meat > 0:
        r = 0.08 + 0.14 * meat
        kids.append(part("Meat", mesh("Capsule", [r, 0.05 + 0.09 * meat, r], MEAT, (0, 0, 0.2 + 0.06 * meat), "",
                                      rotation=[90, 0, 0])))
    return {"name": name, "children": kids}


def turkey_parts():
    whole = turkey_model("TurkeyLeg_Whole", 1.0)
    legs = {f"Prefabs/Knight/TurkeyLeg_Bitten{i + 1}": turkey_model(f"TurkeyLeg_Bitten{i + 1}", m)
            for i, m in enumerate((0.75, 0.5, 0.25, 0.0))}
    leg = {"name": "TurkeyLeg", "components": [
        {"type": "TurkeySword", "BaseLeg": "Prefabs/Knight/TurkeyLeg_Whole", "Legs": list(legs)}]}

    def piece(name, m, position, size):
        return {"name": name, "layer": DEBRIS_LAYER, "position": list(position), "components": [
            m, {"type": "Collider", "shape": "Box", "size": size}, {"type": "Rigidbody", "mass": 1}]}
    debris = {"name": "TurkeyDebris", "children": [
        piece("Bone", mesh("Cylinder", [0.05, 0.34, 0.05], BONE_WHITE, (0, 0, 0), "", rotation=[90, 0, 0]),
              (0, 0, 0), [0.1, 0.1, 0.36]),
        piece("Scrap1", mesh("Sphere", [0.12, 0.09, 0.1], MEAT, (0, 0, 0), ""), (0.1, 0.05, 0.15), [0.12, 0.09, 0.1]),
        piece("Scrap2", mesh("Sphere", [0.09, 0.08, 0.11], MEAT, (0, 0, 0), ""), (-0.1, 0.0, 0.2), [0.09, 0.08, 0.11]),
    ]}
    out = {"Prefabs/Knight/TurkeyLeg": leg, "Prefabs/Knight/TurkeyLeg_Whole": whole,
           "Prefabs/Knight/TurkeyDebris": debris}
    out.update(legs)
    return out


def emitter(**fields):
    return {"type": "ParticleEmitter", **fields}


def power_visuals():
    # Both ride on the knight's model; their ending particles warn that the power runs out.
    rampage = {"name": "RampageVisual", "components": [
        {"type": "RampageVis", "EndingVisualization": "EndingVisualization", "RampageGlow": "RampageGlow"}],
               "children": [
        {"name": "Flames", "position": [0, -0.6, 0], "components": [
            emitter(playOnAwake=True, rate=45, lifetime=0.5, speed=1.6, spread=0.5, gravity=-3, size=0.16,
                    color=[1.0, 0.35, 0.08, 1])]},
        {"name": "EndingVisualization", "components": [
            emitter(looping=False, duration=0.25, rate=260, lifetime=0.6, speed=5, spread=1.0, gravity=2, size=0.2,
                    color=[1.0, 0.2, 0.05, 1])]},
        {"name": "RampageGlow", "components": [{"type": "Light", "color": [1.0, 0.35, 0.15], "intensity": 2.0,
                                                "range": 6}]},
        # The aura: a hot shell about the body, with embers thrown off it.
        {"name": "Aura", "position": [0, 0.95, 0], "components": [
            mesh("Sphere", [1.25, 2.3, 1.25], [1.0, 0.42, 0.1, 0.2], (0, 0, 0), "", emissive=[1.0, 0.35, 0.05],
                 unlit=True, castsShadow=False)]},
        {"name": "Embers", "position": [0, 0.9, 0], "components": [
            emitter(playOnAwake=True, rate=60, lifetime=0.7, speed=2.8, spread=1.0, gravity=-2, size=0.09,
                    color=[1.0, 0.75, 0.2, 1])]}]}
    mana = {"name": "ManaMadVisual", "components": [
        {"type": "ManaVis", "MainVisualization": "MainVisualization", "EndingVisualization": "EndingVisualization"}],
            "children": [
        {"name": "MainVisualization", "position": [0, 0.9, 0], "components": [
            emitter(playOnAwake=True, rate=70, lifetime=0.7, speed=2.2, spread=1.0, gravity=-1, size=0.12,
                    color=[0.55, 0.3, 1.0, 1])]},
        {"name": "EndingVisualization", "position": [0, 0.9, 0], "components": [
            emitter(looping=False, duration=0.3, rate=300, lifetime=0.5, speed=6, spread=1.0, gravity=0, size=0.18,
                    color=[0.8, 0.6, 1.0, 1])]},
        # The trail: specks left hanging where the knight passed, drawn out by its speed.
        {"name": "Trail", "position": [0, 0.9, 0], "components": [
            emitter(playOnAwake=True, rate=140, lifetime=0.9, speed=0.4, spread=1.0, gravity=0, size=0.32,
                    color=[0.55, 0.75, 1.0, 1])]},
        {"name": "ManaGlow", "position": [0, 1.2, 0], "components": [
            {"type": "Light", "color": [0.55, 0.35, 1.0], "intensity": 2.2, "range": 7}]}]}
    # The sword coin burst is the pick-ups' effect ("Prefabs/Effects/SwordCoinBurst").
    return {"Prefabs/Knight/RampageVisual": rampage, "Prefabs/Knight/ManaMadVisual": mana}


def knight_parts():
    """The knight's trigger objects and swing trail, made when the knight is built."""
    trigger = {"name": "CharacterTrigger", "layer": KNIGHT_LAYER, "components": [
        {"type": "Collider", "shape": "Box", "size": [0.7, 1.7, 0.7]},
        {"type": "Rigidbody", "kinematic": True, "useGravity": False},
        {"type": "CharTrigger"}]}
    ragdoll = {"name": "RagdollTrigger", "layer": RAGDOLL_LAYER, "components": [
        {"type": "Collider", "shape": "Box", "size": [0.6, 0.6, 0.6]},
        {"type": "Rigidbody", "kinematic": True, "useGravity": False},
        {"type": "RagdollAfterEffects"}]}
    swing = {"name": "SwordSwing", "components": [
        mesh("Wedge", [0.05, 0.5, 1.8], [1.0, 0.9, 0.6, 0.45], (0, 0, 0), "", emissive=[1.0, 0.8, 0.4], unlit=True,
             castsShadow=False)]}
    # Splinters fly, heavy chunks drop and a slow cloud of dust hangs where the thing stood.
    smash = {"name": "ObstacleSmash", "components": [
        {"type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.15, "rate": 400,
         "lifetime": 0.9, "speed": 7, "spread": 1.0, "gravity": 12, "size": 0.22, "color": [0.75, 0.6, 0.4, 1]}],
             "children": [
        {"name": "Chunks", "components": [emitter(playOnAwake=True, looping=False, duration=0.08, rate=500,
                                                  lifetime=1.1, speed=9, spread=0.8, gravity=22, size=0.3,
                                                  color=[0.42, 0.3, 0.2, 1])]},
        {"name": "Dust", "position": [0, -0.6, 0], "components": [
            emitter(playOnAwake=True, looping=False, duration=0.2, rate=220, lifetime=1.4, speed=2.2, spread=1.0,
                    gravity=-0.6, size=0.55, color=[0.55, 0.5, 0.44, 0.35])]}]}
    parts = {"Prefabs/Knight/CharacterTrigger": trigger, "Prefabs/Knight/RagdollTrigger": ragdoll,
             "Prefabs/Knight/SwordSwing": swing, "Prefabs/Effects/ObstacleSmash": smash}
    for level in range(SWORD_LOOKS):
        parts[f"Prefabs/Knight/Sword_{level}"] = sword(level)
        parts[f"Prefabs/Knight/Shield_{level}"] = shield(level)
    parts.update(turkey_parts())
    parts.update(power_visuals())
    parts.update(outfits.outfit_templates(knight_model, DEBRIS_LAYER))
    return parts


def physics_settings():
    # The path's volumes only listen for the knight, its ragdoll and thrown things; the knight's
    # own kinematic volumes push nothing.
    ignore = [[TRIGGER_LAYER, l] for l in (0, FLOOR, WALL, 10, 11, TRIGGER_LAYER)]
    ignore += [[KNIGHT_LAYER, l] for l in (0, FLOOR, WALL, 10, 11, RAGDOLL_LAYER, DEBRIS_LAYER, KNIGHT_LAYER)]
    ignore += [[RAGDOLL_LAYER, RAGDOLL_LAYER]]
    return {"name": "Physics", "components": [{"type": "PhysicsSettings", "ignore": ignore}]}


def game_scene():
    audio = {"name": "Audio", "components": [{"type": "AudioManager", "OneShotSoundSource": "Audio/OneShot",
                                              "CoinPickup": "Audio/Coin", "JellyBit": "Audio/JellyBit",
                                              "MusicAudioSource": "Audio/Music", "VoiceOverAudioSlot": "Audio/Voice",
                                              "MusicEnabled": True, "UseSoundBank": True,
                                              "InstancesWith3DSound": ["Knight"]}],
             "children": [{"name": n, "components": [{"type": "AudioSource", **extra}]} for n, extra in (
                 ("OneShot", {}), ("Coin", {"clip": "coin_pickup_wav"}), ("JellyBit", {"clip": "jellycube_bits"}),
                 ("Music", {"clip": "music_dungeon", "loop": True}), ("Voice", {}))]}
    progress = {"name": "Progress", "components": [{"type": "ProgressManager"}]}
    skins = outfits.skin_manager()
    master = {"name": "GameMaster", "components": [
        {"type": "GameMaster", "PathMaster": "Path", "MainCamera": "GameCamera", "TheCharacter": "Knight",
         **keyed_field("QuitRunHeader", "dialogs.quitRunHeader"), **keyed_field("QuitRunText", "dialogs.quitRunText"),
         **keyed_field("NoText", "general.no"), **keyed_field("YesText", "general.yes"),
         **keyed_field("ExitHeader", "dialogs.exitHeader"), **keyed_field("ExitText", "dialogs.exitText"),
         "PostRunFeatsGUI": "PostRunFeatsGUI", "MidRunAchievementPanel": "MidRunAchievement",
         "GoalsPanel": "ObjectivePanel",
         "mainMenuGUI": "MainMenuGUI", "GameOverGUI": "GameOverGUI", "TitleGUI": "TitleGUI",
         "MainMenuCamera": "MenuCamera", "GameGUI": "HUD/Run", "PauseGUI": "HUD/Pause",
         "PauseButton": "HUD/Run/PauseHolder/Button", "CountPlate": "HUD/Resume",
         "StoreGUI": "StoreGUI", "EquipGUI": "EquipGUI"},
        {"type": "SaveGameState", "EnableSaveState": True},
        {"type": "InputManager", "GlitterEnabled": True}, {"type": "UISwipeDetector"},
        {"type": "SwipeVisualization"}]}
    camera = {"name": "GameCamera", "position": [2.8, 2.1, 5.5], "rotation": [8, 208, 0],
              "components": [{"type": "Camera", "fieldOfView": 60, "far": 220, "clearColor": palette.CLEAR_COLOR},
                             {"type": "GameCamera", "StartRunDelay": 0.6, "LerpAccel": 0.08}, {"type": "AudioListener"},
                             {"type": "RunJuice"}]}
    sun = {"name": "Sun", "rotation": [55, 25, 0], "components": [
        {"type": "Light", "kind": "Directional", "color": palette.SUN_COLOR, "intensity": palette.SUN_INTENSITY,
         "ambient": palette.AMBIENT}]}
    look = {"name": "Look", "components": [palette.render_settings()]}
    shadow = {"name": "ShadowBlob", "components": [mesh("Cylinder", [1.0, 0.01, 1.0], [0, 0, 0, 0.45], (0, 0, 0), "",
                                                         unlit=True, castsShadow=False)]}
    path = {"name": "Path", "components": [{"type": "PathMaster", "PathTilePrefab": "Prefabs/Path/PathTile",
                                            "DistanceSignPrefab": "Prefabs/Path/DistanceSign",
                                            "RuleManager": "Prefabs/RuleSet/RuleManager",
                                            "StartingArea": "StartingArea",
                                            "SupportPrefabs": ["Prefabs/Path/SupportBeam_High",
                                                               "Prefabs/Path/SupportBeam_Middle",
                                                               "Prefabs/Path/SupportBeam_Low"],
                                            "LevelMaterials": ["brick", "stone", "noise"],
                                            "LevelLooks": palette.level_looks_field()}],
            "children": [{"template": "Prefabs/Treasure/LootRules"}]}
    start = {"template": "Prefabs/Path/StartingArea", "name": "StartingArea"}
    # After the progress: the achievements' start-up check reads the loaded record.
    feats = {"template": "Prefabs/Progression/Feats", "name": "Feats"}
    store = {"template": "Prefabs/Progression/Store", "name": "Store"}
    potions = {"template": "Prefabs/Progression/Potions", "name": "Potions"}  # written by potions.py
    # After the feats: the trinkets connect the achievements' start-up check as they wake.
    trinkets = {"template": "Prefabs/Progression/Trinkets", "name": "Trinkets"}  # written by trinkets.py
    text = {"template": "UI/GameText", "name": "Text"}  # written by text.py; first, so labels read it
    dialogs = {"template": "UI/Dialogs", "name": "Dialogs"}  # written by interface.py
    options = {"template": "UI/Options", "name": "Options"}
    hud = {"template": "UI/HUD", "name": "HUD"}  # written by hud.py
    menus = {"template": "UI/Menus", "name": "Menus"}  # written by menus.py
    menu_camera = {"template": "UI/MenuCamera", "name": "MenuCamera"}
    equip = {"template": "UI/Equip", "name": "Equip"}  # written by store.py
    outside = {"template": "Prefabs/Services/Outside", "name": "Outside"}  # written by services.py
    # Written by tutorial.py; before the path, which asks the lessons for its first tiles.
    tutorial_ui = {"template": "UI/Tutorial", "name": "TutorialUI"}
    tutorial = {"template": "Prefabs/Tutorial/Tutorial", "name": "Tutorial"}
    return {"name": "Game", "children": [text, physics_settings(), progress, skins, feats, store, potions, trinkets,
                                         audio, dialogs, options, hud, tutorial_ui, menus, equip, outside, master,
                                         tutorial, sun,
                                         look, start, path, knight_object(), shadow, camera, menu_camera]}


write("templates/game_scene.json", {"templates": {"Scenes/Game": game_scene()}})
write("templates/knight_parts.json", {"templates": knight_parts()})
write("animations/knight.json", {"clips": clips()})
