#!/usr/bin/env python3
"""Writes the dungeon's critters as scene data: the gork, the jelly cube and the mimic with their
procedural models, the debris they burst into (data/templates/critters.json) and their clips
(data/animations/critters.json).

Every model faces +z, feet at y=0. The critter corridors (dungeon.py) place them: the gork in a
slot that also holds its patrol loop, the jelly cube under a slot turned to face the knight (its
local +x is the knight's left), the mimic on its own, its chest turned towards the knight. The
loot trails take "Prefabs/Treasure/Mimic" from the "Loot" pool too.

Library clips carry the critter's name in front ("gork_run"); each model takes them under the
names its code plays ("run"), so they never clash with the knight's clips.

Run it after changing the numbers here; the game reads only the JSON it writes. It checks what
it wrote and refuses to write when a check fails."""
import math
import sys

import palette
import trails
from shapes import box_collider, obj, r4, vec
from datafile import write

FLOOR, HAZARD, RAGDOLL, DEBRIS = 8, 10, 14, 15
CRITTER_TAG = "CritterChild"

# The gork reads lighter than the stone it stands on: it is what must be seen first.
SKIN = [0.52, 0.64, 0.34]
SKIN_DARK = [0.38, 0.48, 0.26]
HIDE = [0.36, 0.24, 0.15]
BONE = [0.86, 0.82, 0.7]
IRON = [0.2, 0.2, 0.22]
EYE = [1.0, 0.25, 0.1]
JELLY = [0.35, 0.9, 0.35, 0.5]
JELLY_CORE = [0.2, 0.6, 0.22, 0.6]
OAK = [0.5, 0.33, 0.18]
OAK_DARK = [0.36, 0.22, 0.12]
GOLD = [0.95, 0.74, 0.3]
MAW = [0.35, 0.04, 0.06]
TOOTH = [0.92, 0.9, 0.8]

SWORD_PHRASES = ["Sword_Smash_1", "Sword_Smash_2", "Sword_Smash_3", "Sword_Smash_4"]
SHIELD_PHRASES = ["Shield_Smash_1", "Shield_Smash_2", "Shield_Smash_3", "Shield_Smash_4"]


# Critter meshes list their texture before their placement (the shared mesh lists it after);
# kept so the critters' file does not change with every move of the building blocks.
def mesh(shape, size, color, texture=None, offset=None, rot=None, **extra):
    m = {"type": "MeshRenderer", "shape": shape, "size": vec(size), "color": [r4(c) for c in color]}
    if texture:
        m["texture"] = texture
    if offset is not None:
        m["offset"] = vec(offset)
    if rot is not None:
        m["meshRotation"] = vec(rot)
    m.update(extra)
    return m


def bone(name, pos, meshes=(), kids=(), rot=None):
    """A joint of a model: its meshes hang on children of their own, so clips turn them all."""
    parts = [obj(f"{name}_mesh{i}", None, [m]) for i, m in enumerate(meshes)]
    return obj(name, pos, None, parts + list(kids), rot=rot)


def channel(bone_name, prop, keys):
    return {"bone": bone_name, "property": prop, "keys": [[r4(t), r4(v)] for t, v in keys]}


def clip(name, length, wrap, channels, events=None):
    c = {"name": name, "length": length, "wrap": wrap, "channels": channels}
    if events:
        c["events"] = events
    return c


def animation(prefix, names, auto=None):
    comp = {"type": "Animation", "clips": [{"clip": f"{prefix}_{n.lower()}", "as": n} for n in names]}
    if auto:
        comp["playAutomatically"] = auto
    return comp


# ---------------------------------------------------------------------------------------------
# The gork: a hulking brute, three units tall, with long arms and short legs.

GORK_CLIPS = ["patrol", "run", "attack", "rage_idle_01", "rage_idle_02"]


def gork_arm(side):
    s = -1 if side == "Left" else 1
    fist = bone(f"{side}Hand", [0, -0.85, 0], [mesh("Sphere", [0.5, 0.5, 0.55], SKIN_DARK, "noise", offset=[0, 0, 0.05])])
    fore = bone(f"{side}ForeArm", [0, -0.85, 0], [
        mesh("Capsule", [0.42, 0.42, 0.42], SKIN, "noise", offset=[0, -0.4, 0]),
        mesh("Cylinder", [0.48, 0.2, 0.48], IRON, "metal", offset=[0, -0.55, 0])], [fist])
    return bone(f"{side}Arm", [s * 0.95, 0.35, 0], [
        mesh("Sphere", [0.75, 0.7, 0.75], SKIN_DARK, "noise"),
        mesh("Capsule", [0.48, 0.45, 0.48], SKIN, "noise", offset=[0, -0.42, 0])], [fore], rot=[0, 0, -s * 8])


def gork_leg(side):
    s = -1 if side == "Left" else 1
    foot = bone(f"{side}Foot", [0, -0.5, 0], [mesh("Box", [0.5, 0.22, 0.75], SKIN_DARK, "noise", offset=[0, -0.06, 0.12])])
    shin = bone(f"{side}Leg", [0, -0.6, 0], [
        mesh("Capsule", [0.42, 0.32, 0.42], SKIN, "noise", offset=[0, -0.3, 0])], [foot])
    return bone(f"{side}UpLeg", [s * 0.42, -0.05, 0], [
        mesh("Capsule", [0.52, 0.34, 0.52], SKIN, "noise", offset=[0, -0.3, 0])], [shin])


def gork_skeleton():
    """The gork's bones, named as the rig set-up looks for them, so its corpse can go limp."""
    head = bone("Head", [0, 0.7, 0.25], [
        mesh("Sphere", [0.7, 0.62, 0.7], SKIN, "noise", offset=[0, 0.2, 0]),
        mesh("Box", [0.62, 0.2, 0.45], SKIN_DARK, "noise", offset=[0, 0.0, 0.12]),   # jaw
        mesh("Box", [0.6, 0.1, 0.18], SKIN_DARK, "noise", offset=[0, 0.34, 0.26]),   # brow
        mesh("Sphere", [0.11, 0.11, 0.06], EYE, offset=[-0.15, 0.25, 0.33], emissive=[0.9, 0.2, 0.05], unlit=True,
             castsShadow=False),
        mesh("Sphere", [0.11, 0.11, 0.06], EYE, offset=[0.15, 0.25, 0.33], emissive=[0.9, 0.2, 0.05], unlit=True,
             castsShadow=False),
        mesh("Wedge", [0.08, 0.24, 0.08], BONE, offset=[-0.2, 0.14, 0.33]),  # tusks
        mesh("Wedge", [0.08, 0.24, 0.08], BONE, offset=[0.2, 0.14, 0.33])])
    chest = bone("Spine1", [0, 0.55, 0], [
        mesh("Sphere", [2.0, 1.1, 1.2], SKIN, "noise", offset=[0, 0.25, 0]),
        mesh("Box", [1.7, 0.12, 0.12], HIDE, "wood", offset=[0, 0.2, 0.0], rot=[0, 0, 35]),  # strap
        mesh("Sphere", [0.5, 0.3, 0.5], IRON, "metal", offset=[-0.8, 0.62, 0])], [  # pauldron
        head, gork_arm("Left"), gork_arm("Right")])
    spine = bone("Spine", [0, 0.2, 0], [
        mesh("Sphere", [1.5, 1.0, 1.2], SKIN_DARK, "noise", offset=[0, 0.2, 0.08])], [chest])
    hips = bone("Hips", [0, 1.2, 0], [
        mesh("Box", [1.3, 0.5, 0.9], HIDE, "wood", offset=[0, -0.05, 0]),
        mesh("Box", [0.5, 0.55, 0.06], HIDE, "wood", offset=[0, -0.45, 0.42])], [  # loincloth
        spine, gork_leg("Left"), gork_leg("Right")])
    return hips


def gork_model():
    return obj("Gork", None, [animation("gork", GORK_CLIPS, "patrol")], [gork_skeleton()])


def gork():
    roars = [obj(f"Roar{i}", [0, 2.6, 0.3], [{"type": "AudioSource", "clip": f"gork_alert{i}", "positional": True,
                                               "volume": 0.9}]) for i in (1, 2, 3)]
    comp = {"type": "Gork", "ScoreValue": 100, "DestructionEffect": "Prefabs/Effects/GorkSmash",
            "GorkAlertSounds": ["Roar1", "Roar2", "Roar3"], "CastLayers": [FLOOR],
            "KnightPhrasesSword": SWORD_PHRASES, "KnightPhrasesShield": SHIELD_PHRASES}
    return obj("Gork", None, [comp, box_collider([1.9, 2.9, 1.4], [0, 1.45, 0])], [gork_model()] + roars,
               layer=HAZARD, tag=CRITTER_TAG)


def gork_clips():
    out = []
    L = 1.2
    out.append(clip("gork_patrol", L, "loop", [
        channel("LeftUpLeg", "rotation.x", [(0, -22), (L / 2, 20), (L, -22)]),
        channel("RightUpLeg", "rotation.x", [(0, 20), (L / 2, -22), (L, 20)]),
        channel("LeftLeg", "rotation.x", [(0, 10), (L * 0.25, 35), (L * 0.5, 5), (L, 10)]),
        channel("RightLeg", "rotation.x", [(0, 5), (L * 0.5, 10), (L * 0.75, 35), (L, 5)]),
        channel("LeftArm", "rotation.x", [(0, 18), (L / 2, -18), (L, 18)]),
        channel("RightArm", "rotation.x", [(0, -18), (L / 2, 18), (L, -18)]),
        channel("LeftForeArm", "rotation.x", [(0, -15), (L, -15)]),
        channel("RightForeArm", "rotation.x", [(0, -15), (L, -15)]),
        channel("Spine", "rotation.z", [(0, -4), (L / 2, 4), (L, -4)]),
        channel("Spine1", "rotation.x", [(0, 10), (L, 10)]),
        channel("Hips", "position.y", [(0, 1.2), (L / 4, 1.27), (L / 2, 1.2), (L * 0.75, 1.27), (L, 1.2)])]))
    L = 0.6
    out.append(clip("gork_run", L, "loop", [
        channel("LeftUpLeg", "rotation.x", [(0, -45), (L / 2, 40), (L, -45)]),
        channel("RightUpLeg", "rotation.x", [(0, 40), (L / 2, -45), (L, 40)]),
        channel("LeftLeg", "rotation.x", [(0, 20), (L * 0.25, 75), (L * 0.5, 15), (L, 20)]),
        channel("RightLeg", "rotation.x", [(0, 15), (L * 0.5, 20), (L * 0.75, 75), (L, 15)]),
        channel("LeftArm", "rotation.x", [(0, 45), (L / 2, -50), (L, 45)]),
        channel("RightArm", "rotation.x", [(0, -50), (L / 2, 45), (L, -50)]),
        channel("LeftForeArm", "rotation.x", [(0, -50), (L, -50)]),
        channel("RightForeArm", "rotation.x", [(0, -50), (L, -50)]),
        channel("Spine", "rotation.x", [(0, 22), (L, 22)]),
        channel("Head", "rotation.x", [(0, -18), (L, -18)]),
        channel("Hips", "position.y", [(0, 1.15), (L / 4, 1.32), (L / 2, 1.15), (L * 0.75, 1.32), (L, 1.15)])]))
    # Both fists up, then down on whatever stands in front.
    out.append(clip("gork_attack", 0.75, "once", [
        channel("LeftArm", "rotation.x", [(0, 0), (0.3, -165), (0.45, -40), (0.75, -20)]),
        channel("RightArm", "rotation.x", [(0, 0), (0.3, -165), (0.45, -40), (0.75, -20)]),
        channel("LeftForeArm", "rotation.x", [(0, -10), (0.3, -40), (0.45, 0), (0.75, -10)]),
        channel("RightForeArm", "rotation.x", [(0, -10), (0.3, -40), (0.45, 0), (0.75, -10)]),
        channel("Spine", "rotation.x", [(0, 0), (0.3, -18), (0.45, 30), (0.75, 20)]),
        channel("Head", "rotation.x", [(0, 0), (0.3, -25), (0.45, 10), (0.75, 0)])]))
    # The roar: arms thrown wide, head back, chest heaving.
    L = 1.0
    out.append(clip("gork_rage_idle_01", L, "loop", [
        channel("LeftArm", "rotation.z", [(0, -70), (L / 2, -80), (L, -70)]),
        channel("RightArm", "rotation.z", [(0, 70), (L / 2, 80), (L, 70)]),
        channel("LeftArm", "rotation.x", [(0, -40), (L, -40)]),
        channel("RightArm", "rotation.x", [(0, -40), (L, -40)]),
        channel("LeftForeArm", "rotation.x", [(0, -60), (L / 2, -75), (L, -60)]),
        channel("RightForeArm", "rotation.x", [(0, -60), (L / 2, -75), (L, -60)]),
        channel("Head", "rotation.x", [(0, -30), (L / 2, -38), (L, -30)]),
        channel("Spine1", "scale.x", [(0, 1.0), (L / 2, 1.06), (L, 1.0)]),
        channel("Spine1", "scale.z", [(0, 1.0), (L / 2, 1.08), (L, 1.0)])]))
    # After a blow: hunched, breathing hard, fists hanging.
    L = 1.4
    out.append(clip("gork_rage_idle_02", L, "loop", [
        channel("Spine", "rotation.x", [(0, 25), (L / 2, 30), (L, 25)]),
        channel("Head", "rotation.x", [(0, -10), (L / 2, -5), (L, -10)]),
        channel("LeftArm", "rotation.x", [(0, -20), (L / 2, -10), (L, -20)]),
        channel("RightArm", "rotation.x", [(0, -20), (L / 2, -10), (L, -20)]),
        channel("Spine1", "scale.y", [(0, 1.0), (L / 2, 1.07), (L, 1.0)]),
        channel("Hips", "position.y", [(0, 1.12), (L / 2, 1.08), (L, 1.12)])]))
    return out


# ---------------------------------------------------------------------------------------------
# The jelly cube: a translucent block as wide as a lane, with what it swallowed floating inside.

JELLY_CLIPS = ["idle", "roll_left", "roll_right", "impact"]
CUBE = 2.4


def jelly_cube():
    body = bone("Body", [0, CUBE / 2, 0], [
        mesh("Box", [CUBE, CUBE, CUBE], JELLY, emissive=[0.05, 0.2, 0.05], castsShadow=False),
        mesh("Box", [CUBE * 0.55, CUBE * 0.55, CUBE * 0.55], JELLY_CORE, offset=[0, -0.1, 0], castsShadow=False,
             rot=[15, 30, 10])], [
        bone("Swallowed", [0, -0.2, 0], [
            mesh("Sphere", [0.5, 0.45, 0.55], BONE, "noise", offset=[0.35, 0.3, 0.1]),          # a skull
            mesh("Box", [0.14, 0.1, 0.06], [0.1, 0.08, 0.06], offset=[0.27, 0.32, 0.37]),
            mesh("Capsule", [0.12, 0.3, 0.12], BONE, "noise", offset=[-0.4, -0.2, -0.2], rot=[70, 20, 0]),
            mesh("Box", [0.12, 0.7, 0.05], IRON, "metal", offset=[-0.2, 0.2, -0.35], rot=[0, 0, 40]),  # a blade
            mesh("Cylinder", [0.3, 0.05, 0.3], GOLD, "metal", offset=[0.1, -0.5, 0.3], rot=[60, 0, 0])])])
    comp = {"type": "JellyCube", "ScoreValue": 50, "DestructionEffect": "Prefabs/Effects/JellyCubeBurst",
            "LaneChangeTimerMax": 1.5, "PercChanceToChangeLane": 50, "ShiftSpeed": 6.4,
            "KnightPhrasesSword": SWORD_PHRASES, "KnightPhrasesShield": SHIELD_PHRASES}
    squelch = {"type": "AudioSource", "clip": "jellycube_bits", "positional": True, "pitch": 0.6, "volume": 0.8}
    return obj("JellyCube", None, [comp, box_collider([CUBE, CUBE, CUBE], [0, CUBE / 2, 0]), squelch,
                                   animation("jelly", JELLY_CLIPS)], [body], layer=HAZARD, tag=CRITTER_TAG)


def jelly_clips():
    h = CUBE / 2
    out = []
    L = 1.6
    out.append(clip("jelly_idle", L, "loop", [
        channel("Body", "scale.y", [(0, 1.0), (L / 2, 0.94), (L, 1.0)]),
        channel("Body", "scale.x", [(0, 1.0), (L / 2, 1.03), (L, 1.0)]),
        channel("Body", "scale.z", [(0, 1.0), (L / 2, 1.03), (L, 1.0)]),
        channel("Body", "position.y", [(0, h), (L / 2, h * 0.94), (L, h)]),
        channel("Swallowed", "rotation.y", [(0, 0), (L / 2, 12), (L, 0)]),
        channel("Swallowed", "position.y", [(0, -0.2), (L / 2, -0.12), (L, -0.2)])]))
    # A quarter turn over the half second a roll takes (3.2 units at 6.4 a second), squashed
    # in the middle; a turned cube looks like an unturned one.
    for name, sign in (("jelly_roll_left", 1), ("jelly_roll_right", -1)):
        L = 0.5
        out.append(clip(name, L, "once", [
            channel("Body", "rotation.z", [(0, 0), (L, sign * 90)]),
            channel("Body", "position.y", [(0, h), (L / 2, h * 1.25), (L, h)]),
            channel("Body", "scale.y", [(0, 1.0), (L * 0.2, 0.85), (L / 2, 1.05), (L * 0.9, 0.85), (L, 1.0)])]))
    L = 0.6
    out.append(clip("jelly_impact", L, "once", [
        channel("Body", "scale.z", [(0, 1.0), (0.1, 0.7), (0.3, 1.15), (L, 1.0)]),
        channel("Body", "scale.x", [(0, 1.0), (0.1, 1.2), (0.3, 0.92), (L, 1.0)]),
        channel("Body", "scale.y", [(0, 1.0), (0.1, 1.12), (0.3, 0.95), (L, 1.0)]),
        channel("Swallowed", "rotation.x", [(0, 0), (0.2, 40), (L, 10)])]))
    return out


# ---------------------------------------------------------------------------------------------
# The mimic: a treasure chest whose lid is a jaw. The chest turns to face the knight on a
# child that carries the mimic, so the treasure object itself can be placed unturned.

MIMIC_CLIPS = ["idle", "attack", "fast_attack", "Characters_attack"]
CHEST_W, CHEST_D, CHEST_H, LID_H = 1.7, 1.15, 0.9, 0.45
# The jaws close half a second after the chest snaps open: a knight at full speed is then just
# over the chest, so a jumper is bitten, a slider passes beneath, and a knight with a power
# has already smashed it (the open box meets a runner a little before).
BITE = 0.52


def mimic_treasure():
    base = bone("Base", [0, 0, 0], [
        mesh("Box", [CHEST_W, CHEST_H, CHEST_D], OAK, "wood", offset=[0, CHEST_H / 2 + 0.1, 0]),
        mesh("Box", [CHEST_W + 0.04, 0.12, CHEST_D + 0.04], IRON, "metal", offset=[0, 0.2, 0]),
        mesh("Box", [CHEST_W + 0.04, 0.1, CHEST_D + 0.04], IRON, "metal", offset=[0, CHEST_H + 0.05, 0]),
        mesh("Box", [CHEST_W * 0.92, 0.06, CHEST_D * 0.86], MAW, offset=[0, CHEST_H + 0.08, 0], castsShadow=False),
        mesh("Box", [0.22, 0.1, 0.22], OAK_DARK, "wood", offset=[-0.7, 0.05, 0.45]),
        mesh("Box", [0.22, 0.1, 0.22], OAK_DARK, "wood", offset=[0.7, 0.05, 0.45]),
        mesh("Box", [0.22, 0.1, 0.22], OAK_DARK, "wood", offset=[-0.7, 0.05, -0.45]),
        mesh("Box", [0.22, 0.1, 0.22], OAK_DARK, "wood", offset=[0.7, 0.05, -0.45])] + [
        mesh("Wedge", [0.12, 0.16, 0.06], TOOTH, offset=[x, CHEST_H + 0.16, CHEST_D / 2 - 0.06])
        for x in (-0.6, -0.3, 0.0, 0.3, 0.6)], [
        bone("Tongue", [0, CHEST_H + 0.05, -0.1], [
            mesh("Capsule", [0.35, 0.4, 0.12], [0.75, 0.2, 0.3], offset=[0, 0, 0.25], rot=[90, 0, 0])])])
    # The lid hinges on the back edge: opening turns it about x by a negative angle.
    lid = bone("Lid", [0, CHEST_H + 0.1, -CHEST_D / 2], [
        mesh("Box", [CHEST_W, LID_H * 0.55, CHEST_D], OAK, "wood", offset=[0, LID_H * 0.28, CHEST_D / 2]),
        mesh("Cylinder", [LID_H * 0.7, CHEST_W, CHEST_D * 0.98], OAK_DARK, "wood",
             offset=[0, LID_H * 0.55, CHEST_D / 2], rot=[0, 0, 90]),
        mesh("Box", [0.14, LID_H * 0.9, CHEST_D + 0.06], IRON, "metal", offset=[-0.55, LID_H * 0.4, CHEST_D / 2]),
        mesh("Box", [0.14, LID_H * 0.9, CHEST_D + 0.06], IRON, "metal", offset=[0.55, LID_H * 0.4, CHEST_D / 2]),
        mesh("Box", [0.24, 0.28, 0.08], GOLD, "metal", offset=[0, 0.05, CHEST_D + 0.02]),       # the lock
        mesh("Sphere", [0.16, 0.16, 0.1], [1.0, 0.85, 0.2], offset=[-0.3, 0.02, CHEST_D * 0.9],
             emissive=[0.8, 0.6, 0.1], unlit=True, castsShadow=False),                         # eyes under the lid
        mesh("Sphere", [0.16, 0.16, 0.1], [1.0, 0.85, 0.2], offset=[0.3, 0.02, CHEST_D * 0.9],
             emissive=[0.8, 0.6, 0.1], unlit=True, castsShadow=False)] + [
        mesh("Wedge", [0.13, 0.2, 0.06], TOOTH, offset=[x, -0.08, CHEST_D - 0.06], rot=[0, 0, 180]) for x in (-0.45, -0.15, 0.15, 0.45)])
    # Closed, the box stands a little above the floor; open, it rises one unit and a sliding
    # knight passes beneath it.
    critter = {"type": "Mimic", "ScoreValue": 50, "DestructionEffect": "Prefabs/Effects/MimicSmash",
               "KnightPhrasesSword": SWORD_PHRASES, "KnightPhrasesShield": SHIELD_PHRASES}
    chest = obj("MimicCritter", None, [critter, box_collider([CHEST_W, 1.1, CHEST_D], [0, 0.75, 0]),
                                       animation("mimic", MIMIC_CLIPS, "idle")], [base, lid],
                rot=[0, 180, 0], layer=HAZARD, tag=CRITTER_TAG)
    return obj("Mimic", None, None, [chest])


def mimic_clips():
    out = []
    L = 2.4
    out.append(clip("mimic_idle", L, "loop", [
        channel("Lid", "rotation.x", [(0, 0), (L * 0.45, 0), (L * 0.55, -4), (L * 0.65, 0), (L, 0)]),
        channel("Tongue", "rotation.x", [(0, 0), (L, 0)])]))

    def snap(name, open_at, shut_at, length, events=None, chew=True):
        lid = [(0, 0), (open_at, -75), (shut_at, 0)]
        if chew:
            lid += [(shut_at + 0.12, -18), (shut_at + 0.24, 0), (length, 0)]
        return clip(name, length, "once", [
            channel("Lid", "rotation.x", lid),
            channel("Tongue", "rotation.x", [(0, 0), (open_at, -35), (shut_at, 0), (length, 0)]),
            channel("Base", "position.z", [(0, 0), (open_at, 0.25), (shut_at, 0.1), (length, 0)])], events)

    out.append(snap("mimic_attack", 0.3, BITE, 0.9, [{"time": BITE, "function": "ChompCharacter"}]))
    out.append(snap("mimic_fast_attack", 0.1, 0.2, 0.6))
    out.append(snap("mimic_characters_attack", 0.3, BITE, 0.9))
    return out


# ---------------------------------------------------------------------------------------------
# What they burst into: debris on the debris layer, flying on with the knight.

def piece(name, shape, size, color, texture=None, pos=(0, 0, 0), rot=None, mass=20, extra=()):
    if shape == "Sphere":
        col = {"type": "Collider", "shape": "Sphere", "radius": r4(max(size) / 2)}
    else:
        col = {"type": "Collider", "shape": "Box", "size": vec(size)}
    body = {"type": "Rigidbody", "mass": mass, "continuousCollision": True, "angularDrag": 0.3}
    return obj(name, pos, [mesh(shape, size, color, texture), col, body] + list(extra), rot=rot, layer=DEBRIS)


def burst(color, rate=300, speed=6):
    return {"type": "ParticleEmitter", "playOnAwake": True, "looping": False, "duration": 0.15, "rate": rate,
            "lifetime": 0.9, "speed": speed, "spread": 1.0, "gravity": 10, "size": 0.25, "color": color}


def on_layer(o, layer):
    o["layer"] = layer
    for kid in o.get("children", []):
        on_layer(kid, layer)
    return o


def gork_smash():
    """The smashed gork goes limp: its own skeleton as a ragdoll (on the ragdoll layer, whose parts
    never meet each other), thrown on with the knight. The effect is made 2 units above the gork's
    feet, so the corpse stands 2 units down in it."""
    corpse = on_layer(obj("GorkCorpse", [0, -2, 0], [{"type": "Biped", "mass": 250, "automateSetup": "HumanIK"}],
                          [gork_skeleton()]), RAGDOLL)
    return obj("GorkSmash", None, [burst([0.35, 0.45, 0.25, 1]), burst([0.5, 0.08, 0.05, 1], 150, 4)], [corpse])


def jelly_burst():
    kids = []
    for i in range(12):
        a = 2 * math.pi * i / 12
        r = 0.6 + 0.3 * (i % 3)
        y = 0.4 + 0.55 * (i % 4)
        s = 0.45 + 0.1 * (i % 3)
        kids.append(piece(f"Bit{i}", "Box", [s, s, s], JELLY, pos=[r * math.cos(a), y, r * math.sin(a)],
                          rot=[i * 17 % 45, i * 31 % 90, 0], mass=15, extra=[{"type": "JellyCubeBits"}]))
    kids.append(piece("Skull", "Sphere", [0.5, 0.5, 0.5], BONE, "noise", [0.3, 1.1, 0.1], mass=15))
    return obj("JellyCubeBurst", None, [burst([0.4, 0.95, 0.4, 0.8], 400, 7)], kids)


def mimic_smash():
    kids = [
        piece("Lid", "Box", [CHEST_W, 0.3, CHEST_D], OAK, "wood", [0, 0.2, 0], mass=25),
        piece("Front", "Box", [CHEST_W, 0.8, 0.1], OAK, "wood", [0, -0.4, 0.55], mass=15),
        piece("Back", "Box", [CHEST_W, 0.8, 0.1], OAK, "wood", [0, -0.4, -0.55], mass=15),
        piece("SideLeft", "Box", [0.1, 0.8, CHEST_D], OAK_DARK, "wood", [-0.8, -0.4, 0], mass=10),
        piece("SideRight", "Box", [0.1, 0.8, CHEST_D], OAK_DARK, "wood", [0.8, -0.4, 0], mass=10),
        piece("Band", "Box", [CHEST_W, 0.1, 0.1], IRON, "metal", [0, 0.0, 0.6], mass=10),
        piece("Lock", "Box", [0.24, 0.28, 0.08], GOLD, "metal", [0, 0.0, 0.62], mass=5),
    ]
    for i in range(6):
        a = 2 * math.pi * i / 6
        kids.append(piece(f"Coin{i}", "Box", [0.3, 0.05, 0.3], GOLD, "metal", [0.4 * math.cos(a), 0.1, 0.4 * math.sin(a)],
                          mass=3))
    return obj("MimicSmash", None, [burst([0.55, 0.38, 0.22, 1], 250, 6)], kids)


# ---------------------------------------------------------------------------------------------
# The gork's patrol loop, for the corridors: nodes under a spline object and the mapping the
# game would make of them (trails.mapping: the same Catmull-Rom walk as Spline::RemapSpline).

def patrol_spline(points, interval=1.5):
    """A "PatrolSpline" object: a closed loop when the last point repeats the first."""
    nodes = [obj(f"Node{i}", p, [{"type": "SplineNode"}]) for i, p in enumerate(points)]
    spline = {"type": "Spline", "MappingPointIntervals": interval,
              "Mapping": [vec(p) for p in trails.mapping(points, interval)]}
    return obj("PatrolSpline", [0, 0, 0], [spline], nodes)


# The loop a corridor's gork walks: through all three lanes around the tile's middle.
GORK_LOOP = [[0, 0, -2.0], [3.3, 0, -0.5], [3.3, 0, 3.5], [0, 0, 5.0], [-3.3, 0, 3.5], [-3.3, 0, -0.5],
             [0, 0, -2.0]]


# ---------------------------------------------------------------------------------------------
# Checks

SHAPES = {"Box", "Cylinder", "Sphere", "Capsule", "Plane", "Ramp", "Wedge"}
TEXTURES = {"checker", "stone", "brick", "wood", "noise", "metal", "lava", "flagstone", "rough"}


def walk(node, visit, path=""):
    here = f"{path}/{node.get('name', '?')}"
    visit(node, here)
    for kid in node.get("children", []):
        walk(kid, visit, here)


def find(node, name):
    if node.get("name") == name:
        return node
    for kid in node.get("children", []):
        hit = find(kid, name)
        if hit:
            return hit
    return None


def bones_of(model):
    names = []
    walk(model, lambda o, w: names.append(o["name"]))
    return set(names[1:])


def check(templates, clips):
    errors = []
    by_name = {c["name"]: c for c in clips}
    for path, node in templates.items():
        def visit(o, where):
            if not isinstance(o.get("name"), str) or not o["name"]:
                errors.append(f"{where}: object without a name")
            for c in o.get("components", []):
                if c.get("type") == "MeshRenderer":
                    if c.get("shape") not in SHAPES:
                        errors.append(f"{where}: unknown shape {c.get('shape')}")
                    if c.get("texture") and c["texture"] not in TEXTURES:
                        errors.append(f"{where}: unknown texture {c['texture']}")
                    for k in ("size", "offset", "meshRotation", "color"):
                        if any(not math.isfinite(v) for v in c.get(k, [])):
                            errors.append(f"{where}: {k} not finite")
                if c.get("type") == "Animation":
                    names = bones_of(o)
                    for ref in c["clips"]:
                        lib = by_name.get(ref["clip"])
                        if not lib:
                            errors.append(f"{where}: no clip {ref['clip']}")
                            continue
                        for ch in lib["channels"]:
                            if ch["bone"] not in names:
                                errors.append(f"{where}: clip {ref['clip']} moves unknown bone {ch['bone']}")
            if o.get("layer") == DEBRIS and not any(c.get("type") == "Rigidbody" for c in o.get("components", [])):
                errors.append(f"{where}: debris without a rigid body")
        walk(node, visit, path)
    # What the code asks of the data.
    for path, kind, child in (("Prefabs/Critters/Gork", "Gork", None), ("Prefabs/Critters/JellyCube", "JellyCube", None),
                              ("Prefabs/Treasure/Mimic", "Mimic", "MimicCritter")):
        node = templates[path] if child is None else find(templates[path], child)
        comps = {c["type"]: c for c in node.get("components", [])}
        if kind not in comps:
            errors.append(f"{path}: no {kind}")
        if node.get("layer") != HAZARD or "Collider" not in comps or node.get("tag") != CRITTER_TAG:
            errors.append(f"{path}: the critter needs a collider on the hazard layer and the tag {CRITTER_TAG}")
        if comps.get(kind, {}).get("DestructionEffect") not in templates:
            errors.append(f"{path}: its destruction effect is not written here")
    if not find(templates["Prefabs/Critters/Gork"], "Gork").get("components"):
        errors.append("Gork: the model child \"Gork\" carries no animation")
    attack = by_name["mimic_attack"]
    if not any(e["function"] == "ChompCharacter" and 0 < e["time"] < attack["length"] for e in attack["events"]):
        errors.append("mimic_attack: no ChompCharacter while it plays")
    if len(trails.mapping(GORK_LOOP, 1.5)) < 3:
        errors.append("the gork's loop maps too few points")
    return errors


def templates():
    return {
        "Prefabs/Critters/Gork": gork(),
        "Prefabs/Critters/JellyCube": jelly_cube(),
        "Prefabs/Treasure/Mimic": mimic_treasure(),
        "Prefabs/Effects/GorkSmash": gork_smash(),
        "Prefabs/Effects/JellyCubeBurst": jelly_burst(),
        "Prefabs/Effects/MimicSmash": mimic_smash(),
    }


def main():
    t = templates()
    for template in t.values():
        palette.mark_role(template, palette.CRITTER, {HAZARD})
    clips = gork_clips() + jelly_clips() + mimic_clips()
    errors = check(t, clips)
    if errors:
        for e in errors:
            print("error:", e)
        sys.exit(1)
    write("templates/critters.json", {"templates": t})
    write("animations/critters.json", {"clips": clips})


if __name__ == "__main__":
    main()
