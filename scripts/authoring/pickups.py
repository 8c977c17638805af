#!/usr/bin/env python3
"""Writes the pick-ups as scene data (data/templates/pickups.json): the pick-up rules with their
gaps and tables, the rampage (a big leg of meat), five looks each of the shield and the sword (one
per store level), the glowing mana crystal, the twelve collectibles of the vault in the order of
their types, and the effects that come with them (bursts, glows, the collectibles' spotlight,
god ray and light ring, the powers' companions).

Everything is built from procedural shapes. A pick-up's origin is its grid point on the tile
(floor points stand 0.5 above the floor, high points 4); the knight comes from -z. Pick-ups lie
on the Pickup layer with a solid collider on their own object: the knight's forward sweep finds
them there and offers them through "collided".

Run it after changing the numbers here; the game reads only the JSON it writes. It checks what
it wrote (names, shapes, finite numbers, layers and colliders, every template it names exists,
the collectibles in type order) and refuses to write when a check fails."""
import math
import sys

import palette
from shapes import box_collider, light, mesh, obj, particles, r4, sphere_collider
from datafile import write

PICKUP = 11
SHAPES = {"Box", "Cylinder", "Sphere", "Capsule", "Plane", "Ramp", "Wedge"}
TEXTURES = {"checker", "stone", "brick", "wood", "noise", "metal", "lava", "flagstone", "rough"}

COLLECTIBLE_TYPES = ["BlackPearl", "CrystalSkull", "GoldenStitch", "GoldenTeapot", "HolyGrail", "PuzzleCube",
                     "KingsCrown", "MingVase", "QueeStatue", "SilverAnkh", "TempleIdol", "Ruvaveror"]
LOOKS = 5  # shield and sword looks: store look levels 0 to 4

GOLD = [0.95, 0.74, 0.3]
GOLD_GLINT = [0.3, 0.2, 0.05]
SILVER = [0.78, 0.8, 0.86]
IRON = [0.3, 0.3, 0.33]
WOOD = [0.45, 0.3, 0.17]
LEATHER = [0.36, 0.22, 0.13]
BONE = [0.92, 0.88, 0.78]
MEAT = [0.62, 0.3, 0.14]
MANA = [0.3, 0.65, 1.0]
MANA_GLOW = [0.15, 0.45, 1.0]

RULES = "Prefabs/RuleSet/PickUpRules"
FOLDER = "Prefabs/PickUps/"
EFFECTS = "Prefabs/Effects/"


# ---------------------------------------------------------------------------------------------
# Building blocks

def sheen(color, amount=0.18):
    """A little light of its own, so a pick-up reads in the dark between torches."""
    return [r4(c * amount) for c in color[:3]]


def glowing(shape, size, color, offset=None, rot=None, alpha=1.0, emissive=None):
    """An unlit shape that carries its own light: glows, rays, crystals."""
    return mesh(shape, size, list(color[:3]) + [alpha], offset=offset, rot=rot, unlit=True, castsShadow=False,
                emissive=emissive if emissive is not None else list(color[:3]))


def pickup(name, kind, fields, collider, kids):
    """The pick-up's own object: its kind, its collider, on the Pickup layer; looks beneath."""
    return obj(name, comps=[dict({"type": kind}, **fields), collider], kids=kids, layer=PICKUP)


# ---------------------------------------------------------------------------------------------
# The four powers

def rampage():
    # A leg of meat as long as a knight's arm, hung up high: jump for it.
    meat = obj("Meat", rot=[0, 0, -35], kids=[
        obj("Flesh", comps=[mesh("Sphere", [1.2, 1.45, 1.15], MEAT, "noise", offset=[0, -0.2, 0],
                                 emissive=sheen(MEAT, 0.3))]),
        obj("Crust", comps=[mesh("Sphere", [0.95, 0.7, 0.95], [0.55, 0.25, 0.1], "noise", offset=[0.12, -0.55, 0.06],
                                 emissive=sheen(MEAT, 0.2))]),
        obj("Glaze", comps=[mesh("Sphere", [0.5, 0.7, 0.3], [0.95, 0.6, 0.3], offset=[-0.2, -0.05, -0.45],
                                 emissive=sheen(MEAT, 0.35))]),
        obj("Bone", comps=[mesh("Cylinder", [0.22, 0.9, 0.22], BONE, offset=[0, 0.75, 0], emissive=sheen(BONE))]),
        obj("KnobA", comps=[mesh("Sphere", 0.28, BONE, offset=[-0.11, 1.22, 0], emissive=sheen(BONE))]),
        obj("KnobB", comps=[mesh("Sphere", 0.28, BONE, offset=[0.11, 1.22, 0], emissive=sheen(BONE))]),
    ])
    aura = obj("Aura", comps=[particles(10, 0.9, 0.6, 0.8, -0.8, 0.14, [1.0, 0.45, 0.15, 1])])
    warmth = obj("Warmth", [0, -0.6, -0.8], comps=[light([1.0, 0.55, 0.25], 1.4, 5.0)])
    return pickup("Rampage", "Rampage",
                  {"SoundEffect": "meaty_chomp1", "ParticleEffect": EFFECTS + "MeatBurst",
                   "ParticleEffect2": EFFECTS + "RampageFlash"},
                  sphere_collider(1.0), [meat, aura, warmth])


def shield_look(level):
    """Wood with an iron rim, iron, steel with gold, gold, and the blue of the best one."""
    face = [WOOD, IRON, SILVER, GOLD, [0.2, 0.35, 0.8]][level]
    rim = [IRON, [0.5, 0.5, 0.55], GOLD, [1.0, 0.85, 0.4], SILVER][level]
    boss = [IRON, SILVER, GOLD, [0.75, 0.1, 0.1], [0.6, 0.9, 1.0]][level]
    texture = "wood" if level == 0 else "metal"
    radius = 0.62 + 0.04 * level
    kids = [
        obj("Face", comps=[mesh("Cylinder", [radius * 2, 0.12, radius * 2], face, texture, rot=[90, 0, 0],
                                emissive=sheen(face, 0.25))]),
        obj("Rim", comps=[mesh("Cylinder", [radius * 2 + 0.12, 0.08, radius * 2 + 0.12], rim, "metal",
                               rot=[90, 0, 0], offset=[0, 0, 0.03], emissive=sheen(rim))]),
        obj("Boss", comps=[mesh("Sphere", [0.32, 0.32, 0.2], boss, "metal", offset=[0, 0, -0.1],
                                emissive=sheen(boss, 0.3))]),
    ]
    if level >= 2:  # a cross of the rim's metal
        kids.append(obj("BandV", comps=[mesh("Box", [0.12, radius * 1.9, 0.03], rim, "metal", offset=[0, 0, -0.07])]))
        kids.append(obj("BandH", comps=[mesh("Box", [radius * 1.9, 0.12, 0.03], rim, "metal", offset=[0, 0, -0.07])]))
    if level == 4:
        kids.append(obj("Runes", comps=[glowing("Cylinder", [0.7, 0.02, 0.7], [0.5, 0.85, 1.0], rot=[90, 0, 0],
                                                offset=[0, 0, -0.075], alpha=0.8)]))
    # Stood on its edge on the floor (half a unit below the grid point), leaning back a little,
    # facing the knight.
    return obj("Shield", [0, radius - 0.47, 0.1], rot=[-12, 0, 0], scale=1.25, kids=kids)


def shield(level):
    return pickup(f"Shield_{level}", "Shield",
                  {"SoundEffect": "shield_pickup", "ParticleEffect": EFFECTS + "PickUpBurst",
                   "ParticleEffect2": EFFECTS + "PickUpFlash", "ManaMadPickupParticle": EFFECTS + "ManaMadPickup",
                   "IndicatorGlow": EFFECTS + "PowerGlow"},
                  box_collider([1.4, 1.8, 0.8], [0, 0.6, 0]), [shield_look(level)])


def sword_look(level):
    blade = [[0.56, 0.57, 0.62], SILVER, SILVER, [0.95, 0.9, 0.75], [0.55, 0.85, 1.0]][level]
    guard = [IRON, [0.55, 0.5, 0.45], GOLD, GOLD, SILVER][level]
    length = 1.25 + 0.1 * level
    kids = [
        obj("Blade", comps=[mesh("Box", [0.14, length, 0.035], blade, "metal", offset=[0, length / 2, 0],
                                 emissive=[c * 0.12 for c in blade])]),
        obj("Tip", comps=[mesh("Wedge", [0.14, 0.2, 0.035], blade, "metal", rot=[0, 90, 0],
                               offset=[0, length + 0.1, 0])]),
        obj("Fuller", comps=[mesh("Box", [0.04, length * 0.8, 0.04], [c * 0.7 for c in blade], "metal",
                                  offset=[0, length * 0.45, 0])]),
        obj("Guard", comps=[mesh("Box", [0.62 + 0.04 * level, 0.09, 0.12], guard, "metal", offset=[0, -0.02, 0])]),
        obj("Grip", comps=[mesh("Cylinder", [0.08, 0.34, 0.08], LEATHER, offset=[0, -0.23, 0])]),
        obj("Pommel", comps=[mesh("Sphere", 0.15, guard, "metal", offset=[0, -0.44, 0])]),
    ]
    if level >= 3:
        kids.append(obj("Gem", comps=[glowing("Sphere", 0.1, [1.0, 0.2, 0.2] if level == 3 else [0.4, 0.8, 1.0],
                                              offset=[0, -0.02, -0.07])]))
    if level == 4:
        kids.append(obj("Edge", comps=[glowing("Box", [0.17, length, 0.02], [0.5, 0.85, 1.0],
                                               offset=[0, length / 2, 0], alpha=0.35)]))
    # Point first in the floor (half a unit below the grid point), hilt up, leaning towards the knight.
    return obj("Sword", [0, 1.25 * (length + 0.2) - 0.55, 0], rot=[170, 0, 8], scale=1.25, kids=kids)


def sword(level):
    return pickup(f"Sword_{level}", "Sword",
                  {"SoundEffect": "weapon_pickup", "ParticleEffect": EFFECTS + "PickUpBurst",
                   "ParticleEffect2": EFFECTS + "PickUpFlash", "ManaMadPickupParticle": EFFECTS + "ManaMadPickup",
                   "IndicatorGlow": EFFECTS + "PowerGlow"},
                  box_collider([1.2, 2.0, 0.8], [0, 0.7, 0]), [sword_look(level)])


def mana_crystal():
    shards = [((0, 0.55, 0), (0.34, 1.2, 0.34), (0, 45, 0)),
              ((0.28, 0.28, 0.05), (0.2, 0.65, 0.2), (0, 20, -28)),
              ((-0.25, 0.25, -0.08), (0.18, 0.55, 0.18), (12, 60, 30)),
              ((0.04, 0.22, 0.26), (0.15, 0.45, 0.15), (30, 10, 5))]
    kids = []
    for i, (at, size, rot) in enumerate(shards):
        kids.append(obj(f"Shard{i}", at, rot=rot, comps=[
            glowing("Box", size, MANA, alpha=0.88, emissive=MANA_GLOW),
            glowing("Wedge", [size[0], size[0] * 1.2, size[2]], MANA, offset=[0, size[1] / 2 + size[0] * 0.6, 0],
                    alpha=0.88, emissive=MANA_GLOW)]))
    kids.append(obj("Core", [0, 0.5, 0], comps=[glowing("Sphere", 0.35, [0.75, 0.9, 1.0], alpha=0.9)]))
    kids.append(obj("Halo", [0, 0.55, 0], comps=[glowing("Sphere", 0.95, MANA, alpha=0.07)]))
    kids.append(obj("Glow", [0, 0.8, 0], comps=[light([0.35, 0.6, 1.0], 1.6, 5.5)]))
    kids.append(obj("Motes", [0, 0.2, 0], comps=[particles(14, 1.1, 0.9, 0.6, -0.6, 0.09, [0.5, 0.8, 1.0, 1])]))
    kids.append(obj("Pool", [0, -0.48, 0], comps=[glowing("Cylinder", [1.4, 0.01, 1.4], MANA, alpha=0.25)]))
    return pickup("ManaCrystal", "ManaCrystal",
                  {"SoundEffect": "mana_crystal", "ParticleEffect": EFFECTS + "ManaBurst"},
                  box_collider([1.0, 1.6, 1.0], [0, 0.4, 0]), kids)


# ---------------------------------------------------------------------------------------------
# Collectibles. Authored at half size: the template stands at scale 2, like the glow, light,
# god ray and light ring placed beneath it.

def stand(color=GOLD):
    return obj("Stand", [0, -0.34, 0], comps=[mesh("Cylinder", [0.36, 0.06, 0.36], color, "metal")])


def black_pearl():
    return [obj("Shell", [0, -0.2, 0.02], rot=[-25, 0, 0], comps=[
                mesh("Sphere", [0.56, 0.14, 0.5], [0.85, 0.78, 0.8], offset=[0, 0, 0])]),
            obj("Pearl", [0, -0.05, 0], comps=[mesh("Sphere", 0.34, [0.06, 0.05, 0.08], "metal",
                                                    emissive=[0.08, 0.03, 0.12])]),
            obj("Shine", [-0.07, 0.04, -0.12], comps=[glowing("Sphere", 0.07, [0.85, 0.8, 1.0], alpha=0.8)])]


def crystal_skull():
    glass = [0.75, 0.9, 1.0]
    return [obj("Cranium", [0, 0.05, 0], comps=[mesh("Sphere", [0.42, 0.4, 0.46], glass + [0.8],
                                                     emissive=[0.12, 0.2, 0.26], castsShadow=False)]),
            obj("Jaw", [0, -0.16, -0.06], comps=[mesh("Box", [0.26, 0.12, 0.24], glass + [0.8],
                                                      emissive=[0.1, 0.17, 0.22], castsShadow=False)]),
            obj("EyeL", [-0.09, 0.04, -0.19], comps=[mesh("Sphere", 0.1, [0.05, 0.08, 0.15])]),
            obj("EyeR", [0.09, 0.04, -0.19], comps=[mesh("Sphere", 0.1, [0.05, 0.08, 0.15])]),
            stand(SILVER)]


def golden_stitch():
    # A golden needle through a spool of golden thread.
    return [obj("Spool", [0, -0.12, 0], rot=[0, 0, 90], comps=[
                mesh("Cylinder", [0.26, 0.3, 0.26], [1.0, 0.82, 0.35], "noise", emissive=GOLD_GLINT)]),
            obj("EndL", [-0.17, -0.12, 0], rot=[0, 0, 90], comps=[mesh("Cylinder", [0.36, 0.04, 0.36], WOOD, "wood")]),
            obj("EndR", [0.17, -0.12, 0], rot=[0, 0, 90], comps=[mesh("Cylinder", [0.36, 0.04, 0.36], WOOD, "wood")]),
            obj("Needle", [0.02, 0.12, 0], rot=[0, 0, -30], comps=[
                mesh("Cylinder", [0.03, 0.62, 0.03], GOLD, "metal", emissive=GOLD_GLINT)]),
            obj("Eye", [0.17, 0.38, 0], comps=[mesh("Sphere", 0.06, GOLD, "metal")])]


def golden_teapot():
    return [obj("Body", [0, -0.08, 0], comps=[mesh("Sphere", [0.44, 0.36, 0.44], GOLD, "metal", emissive=GOLD_GLINT)]),
            obj("Lid", [0, 0.12, 0], comps=[mesh("Cylinder", [0.24, 0.05, 0.24], GOLD, "metal")]),
            obj("Knob", [0, 0.17, 0], comps=[mesh("Sphere", 0.07, GOLD, "metal")]),
            obj("Spout", [0.25, -0.03, 0], rot=[0, 0, -50], comps=[mesh("Cylinder", [0.06, 0.28, 0.06], GOLD, "metal")]),
            obj("Handle", [-0.25, -0.06, 0], comps=[mesh("Box", [0.05, 0.22, 0.05], GOLD, "metal"),
                                                    mesh("Box", [0.1, 0.04, 0.05], GOLD, "metal", offset=[0.05, 0.1, 0]),
                                                    mesh("Box", [0.1, 0.04, 0.05], GOLD, "metal",
                                                         offset=[0.05, -0.1, 0])]),
            obj("Foot", [0, -0.26, 0], comps=[mesh("Cylinder", [0.24, 0.04, 0.24], GOLD, "metal")])]


def holy_grail():
    return [obj("Bowl", [0, 0.12, 0], comps=[mesh("Cylinder", [0.34, 0.2, 0.34], GOLD, "metal", emissive=GOLD_GLINT),
                                            mesh("Sphere", [0.34, 0.2, 0.34], GOLD, "metal", offset=[0, -0.1, 0])]),
            obj("Wine", [0, 0.215, 0], comps=[glowing("Cylinder", [0.3, 0.01, 0.3], [1.0, 0.9, 0.6], alpha=0.9)]),
            obj("Stem", [0, -0.1, 0], comps=[mesh("Cylinder", [0.07, 0.26, 0.07], GOLD, "metal")]),
            obj("Knot", [0, -0.08, 0], comps=[mesh("Sphere", 0.11, GOLD, "metal")]),
            obj("Base", [0, -0.24, 0], comps=[mesh("Cylinder", [0.26, 0.05, 0.26], GOLD, "metal")]),
            obj("Gems", [0, 0.12, -0.17], comps=[glowing("Sphere", 0.06, [1.0, 0.2, 0.25])])]


def puzzle_cube():
    colours = [[0.9, 0.15, 0.15], [0.15, 0.6, 0.2], [0.15, 0.3, 0.85], [0.95, 0.8, 0.15],
               [0.95, 0.5, 0.1], [0.92, 0.92, 0.9], [0.6, 0.2, 0.7], [0.1, 0.7, 0.75]]
    kids, i = [], 0
    for x in (-0.085, 0.085):
        for y in (-0.085, 0.085):
            for z in (-0.085, 0.085):
                kids.append(obj(f"Cubelet{i}", [x, y, z], comps=[mesh("Box", 0.16, colours[i])]))
                i += 1
    return [obj("Cube", rot=[35, 45, 0], kids=kids), stand()]


def kings_crown():
    kids = [obj("Band", comps=[mesh("Cylinder", [0.46, 0.14, 0.46], GOLD, "metal", emissive=GOLD_GLINT)]),
            obj("Velvet", [0, 0.06, 0], comps=[mesh("Sphere", [0.4, 0.3, 0.4], [0.55, 0.05, 0.1], "noise")])]
    for i in range(6):
        a = math.radians(i * 60)
        kids.append(obj(f"Point{i}", [math.sin(a) * 0.21, 0.12, math.cos(a) * 0.21], rot=[0, i * 60, 0], comps=[
            mesh("Wedge", [0.09, 0.16, 0.04], GOLD, "metal"),
            mesh("Sphere", 0.05, GOLD, "metal", offset=[0, 0.1, 0])]))
        kids.append(obj(f"Jewel{i}", [math.sin(a) * 0.235, 0, math.cos(a) * 0.235],
                        comps=[glowing("Sphere", 0.06, [1.0, 0.15, 0.2] if i % 2 else [0.2, 0.5, 1.0])]))
    return [obj("Crown", [0, -0.08, 0], kids=kids)]


def ming_vase():
    porcelain, blue = [0.93, 0.93, 0.9], [0.12, 0.22, 0.62]
    return [obj("Foot", [0, -0.3, 0], comps=[mesh("Cylinder", [0.2, 0.06, 0.2], blue)]),
            obj("Body", [0, -0.1, 0], comps=[mesh("Sphere", [0.36, 0.42, 0.36], porcelain, emissive=sheen(porcelain))]),
            obj("Band2", [0, -0.2, 0], comps=[mesh("Cylinder", [0.33, 0.04, 0.33], blue)]),
            obj("Band", [0, -0.06, 0], comps=[mesh("Cylinder", [0.365, 0.06, 0.365], blue)]),
            obj("Neck", [0, 0.17, 0], comps=[mesh("Cylinder", [0.13, 0.22, 0.13], porcelain)]),
            obj("Lip", [0, 0.28, 0], comps=[mesh("Cylinder", [0.2, 0.04, 0.2], blue)])]


def quee_statue():
    jade = [0.3, 0.62, 0.42]
    return [obj("Plinth", [0, -0.28, 0], comps=[mesh("Box", [0.3, 0.1, 0.22], [0.5, 0.47, 0.44], "stone")]),
            obj("Robe", [0, -0.08, 0], comps=[mesh("Capsule", [0.2, 0.15, 0.16], jade, "noise")]),
            obj("Head", [0, 0.2, 0], comps=[mesh("Sphere", 0.14, jade, "noise")]),
            obj("Crest", [0, 0.3, 0], comps=[mesh("Wedge", [0.14, 0.1, 0.05], GOLD, "metal")]),
            obj("Arms", [0, 0.02, -0.07], comps=[mesh("Box", [0.24, 0.05, 0.06], jade, "noise")])]


def silver_ankh():
    kids = [obj("Stem", [0, -0.1, 0], comps=[mesh("Box", [0.07, 0.42, 0.05], SILVER, "metal", emissive=sheen(SILVER, 0.2))]),
            obj("Arms", [0, 0.1, 0], comps=[mesh("Box", [0.34, 0.07, 0.05], SILVER, "metal", emissive=sheen(SILVER, 0.2))])]
    for i in range(10):  # the loop, as a ring of short bars
        a = math.radians(i * 36)
        kids.append(obj(f"Loop{i}", [math.sin(a) * 0.1, 0.25 + math.cos(a) * 0.12, 0], rot=[0, 0, -i * 36],
                        comps=[mesh("Box", [0.075, 0.06, 0.05], SILVER, "metal", emissive=sheen(SILVER, 0.2))]))
    kids.append(stand(SILVER))
    return kids


def temple_idol():
    return [obj("Body", [0, -0.12, 0], comps=[mesh("Box", [0.26, 0.26, 0.2], GOLD, "metal", emissive=GOLD_GLINT)]),
            obj("Head", [0, 0.12, 0], comps=[mesh("Sphere", [0.3, 0.26, 0.26], GOLD, "metal", emissive=GOLD_GLINT)]),
            obj("EarL", [-0.17, 0.12, 0], comps=[mesh("Sphere", [0.08, 0.14, 0.05], GOLD, "metal")]),
            obj("EarR", [0.17, 0.12, 0], comps=[mesh("Sphere", [0.08, 0.14, 0.05], GOLD, "metal")]),
            obj("EyeL", [-0.06, 0.14, -0.12], comps=[glowing("Sphere", 0.05, [0.2, 1.0, 0.4])]),
            obj("EyeR", [0.06, 0.14, -0.12], comps=[glowing("Sphere", 0.05, [0.2, 1.0, 0.4])]),
            obj("Feet", [0, -0.28, 0], comps=[mesh("Box", [0.3, 0.06, 0.24], GOLD, "metal")])]


def ruvaveror():
    # A humming orb held in golden claws.
    kids = [obj("Orb", [0, 0.06, 0], comps=[mesh("Sphere", 0.3, [0.7, 0.3, 1.0, 0.92], emissive=[0.32, 0.1, 0.48],
                                                 castsShadow=False)]),
            obj("Heart", [0, 0.06, 0], comps=[glowing("Sphere", 0.12, [1.0, 0.8, 1.0])]),
            obj("Swirl", [0, 0.06, 0], comps=[particles(12, 0.7, 0.4, 1.0, 0.0, 0.05, [0.85, 0.5, 1.0, 1])]),
            obj("Base", [0, -0.24, 0], comps=[mesh("Cylinder", [0.26, 0.08, 0.26], GOLD, "metal")])]
    for i in range(4):
        a = math.radians(i * 90 + 45)
        kids.append(obj(f"Claw{i}", [math.sin(a) * 0.14, -0.08, math.cos(a) * 0.14],
                        rot=[math.cos(a) * 25, 0, -math.sin(a) * 25],
                        comps=[mesh("Capsule", [0.05, 0.12, 0.05], GOLD, "metal")]))
    return kids


LOOK_OF = {"BlackPearl": black_pearl, "CrystalSkull": crystal_skull, "GoldenStitch": golden_stitch,
           "GoldenTeapot": golden_teapot, "HolyGrail": holy_grail, "PuzzleCube": puzzle_cube,
           "KingsCrown": kings_crown, "MingVase": ming_vase, "QueeStatue": quee_statue, "SilverAnkh": silver_ankh,
           "TempleIdol": temple_idol, "Ruvaveror": ruvaveror}
# The rarer ones wait for deeper runs.
START_TILE = {"BlackPearl": 0, "CrystalSkull": 40, "GoldenStitch": 0, "GoldenTeapot": 20, "HolyGrail": 80,
              "PuzzleCube": 0, "KingsCrown": 60, "MingVase": 20, "QueeStatue": 40, "SilverAnkh": 60,
              "TempleIdol": 120, "Ruvaveror": 160}


def collectible(kind):
    fields = {"type": "Collectible", "MyType": kind, "StartTile": START_TILE[kind],
              "IndicatorGlow": EFFECTS + "CollectibleGlow", "Spotlight": EFFECTS + "CollectibleSpotlight",
              "GodBeams": EFFECTS + "GodBeams", "LightDonut": EFFECTS + "LightDonut",
              "ParticleEffect": EFFECTS + "CollectibleBurst", "ParticleEffect2": EFFECTS + "PickUpFlash"}
    return obj(kind, comps=[fields, sphere_collider(0.45)], kids=LOOK_OF[kind](), layer=PICKUP, scale=2)


# ---------------------------------------------------------------------------------------------
# Effects

def burst(name, color, count=60, speed=5.0, gravity=6.0, size=0.16, lifetime=0.8, spread=1.0):
    rate = count / 0.12
    return obj(name, comps=[particles(r4(rate), lifetime, speed, spread, gravity, size, color, burst=0.12)])


def effects():
    t = {}
    t[EFFECTS + "PickUpBurst"] = burst("PickUpBurst", [1.0, 0.85, 0.4, 1])
    t[EFFECTS + "PickUpFlash"] = obj("PickUpFlash", comps=[
        particles(300, 0.35, 1.5, 1.0, -1.0, 0.45, [1.0, 0.95, 0.8, 0.8], burst=0.06)])
    t[EFFECTS + "MeatBurst"] = burst("MeatBurst", [0.75, 0.32, 0.15, 1], count=45, speed=4.5, gravity=12, size=0.2)
    t[EFFECTS + "RampageFlash"] = burst("RampageFlash", [1.0, 0.45, 0.1, 1], count=80, speed=7, gravity=2, size=0.14)
    t[EFFECTS + "ManaBurst"] = burst("ManaBurst", [0.45, 0.75, 1.0, 1], count=80, speed=4, gravity=-1, size=0.14,
                                     lifetime=1.0)
    t[EFFECTS + "ManaMadPickup"] = obj("ManaMadPickup", comps=[
        particles(400, 0.6, 2.5, 0.35, -4.0, 0.12, [0.5, 0.8, 1.0, 1], burst=0.15)])
    t[EFFECTS + "CollectibleBurst"] = burst("CollectibleBurst", [1.0, 0.9, 0.55, 1], count=120, speed=6, gravity=3,
                                            size=0.12, lifetime=1.2)
    # The glow that marks a shield or sword: a warm pool on the floor and rising motes.
    t[EFFECTS + "PowerGlow"] = obj("PowerGlow", kids=[
        obj("Pool", [0, -0.47, 0], comps=[glowing("Cylinder", [1.6, 0.01, 1.6], [1.0, 0.8, 0.35], alpha=0.28)]),
        obj("Motes", [0, -0.3, 0], comps=[particles(14, 1.3, 0.9, 0.35, -0.4, 0.09, [1.0, 0.85, 0.45, 1])]),
        obj("Light", [0, 1.2, -0.4], comps=[light([1.0, 0.8, 0.45], 1.3, 4.5)])])
    # Beneath a collectible (which stands at scale 2): a soft glow, a light from above, a ray of
    # light that turns to the camera, and a ring of light on the floor.
    t[EFFECTS + "CollectibleGlow"] = obj("CollectibleGlow", comps=[
        glowing("Sphere", 0.9, [1.0, 0.85, 0.5], alpha=0.14),
        particles(8, 1.0, 0.3, 1.0, -0.2, 0.06, [1.0, 0.9, 0.6, 1])])
    t[EFFECTS + "CollectibleSpotlight"] = obj("CollectibleSpotlight", comps=[light([1.0, 0.9, 0.7], 2.4, 7.0)])
    # The ray turns to the camera with its local z up and its face (local y) to the viewer: three
    # thin wedges, narrow under the ceiling and wide at the treasure, overlap into a soft beam.
    ray = [0.62, 0.55, 0.36]
    t[EFFECTS + "GodBeams"] = obj("GodBeams", comps=[{"type": "GodParticle"}] + [
        glowing("Wedge", [w, 2.6, 0.005], ray, offset=[0, 0, -0.1], rot=[90, 0, 0], alpha=0.3)
        for w in (0.45, 0.8, 1.2)])
    t[EFFECTS + "LightDonut"] = obj("LightDonut", comps=[
        glowing("Cylinder", [1.3, 0.005, 1.3], [1.0, 0.9, 0.65], alpha=0.3)])
    # The powers' companions, made by the knight.
    t[EFFECTS + "SwordCoinBurst"] = obj("SwordCoinBurst", comps=[
        {"type": "SwordCoinBurst", "Coins": "Coins", "Gems": "Gems", "Gems2": "Gems2"}], kids=[
        obj("Coins", comps=[particles(300, 0.8, 6, 0.45, 14, 0.16, GOLD + [1], burst=0.15, play=False)]),
        obj("Gems", comps=[particles(120, 0.8, 5, 0.5, 12, 0.14, [0.3, 1.0, 0.5, 1], burst=0.15, play=False)]),
        obj("Gems2", comps=[particles(120, 0.8, 5, 0.5, 12, 0.14, [0.9, 0.2, 0.3, 1], burst=0.15, play=False)])])
    t[EFFECTS + "LootSparkle"] = obj("LootSparkle", comps=[
        {"type": "LootSparkle"}, particles(200, 0.4, 2.5, 0.6, 0, 0.1, [1.0, 0.9, 0.5, 1], burst=0.1)])
    t[EFFECTS + "ManaSparkle"] = obj("ManaSparkle", comps=[
        {"type": "ManaSparkle"}, particles(40, 0.5, 1.5, 1.0, 0, 0.1, [0.5, 0.8, 1.0, 1])])
    t[EFFECTS + "ManaMadnessEffect"] = obj("ManaMadnessEffect", comps=[
        {"type": "ManaVis", "MainVisualization": "Main", "EndingVisualization": "Ending"}], kids=[
        obj("Main", [0, 1, 0], comps=[particles(50, 0.6, 1.2, 1.0, -1.0, 0.12, [0.45, 0.75, 1.0, 1])]),
        obj("Ending", [0, 1, 0], comps=[particles(500, 0.5, 6, 1.0, 0, 0.2, [0.5, 0.8, 1.0, 1], burst=0.2,
                                                  play=False)])])
    t[EFFECTS + "RampageEffect"] = obj("RampageEffect", comps=[
        {"type": "RampageVis", "EndingVisualization": "Ending", "RampageGlow": "Glow"}], kids=[
        obj("Glow", [0, 1.2, 0], comps=[light([1.0, 0.4, 0.1], 2.0, 6.0)]),
        obj("Embers", [0, 0.8, 0], comps=[particles(30, 0.6, 1.5, 0.8, -1.5, 0.12, [1.0, 0.45, 0.1, 1])]),
        obj("Ending", [0, 1, 0], comps=[particles(500, 0.5, 6, 1.0, 0, 0.2, [1.0, 0.5, 0.15, 1], burst=0.2,
                                                  play=False)])])
    return t


# ---------------------------------------------------------------------------------------------
# The rules

def rules():
    kinds = ["Rampage", "Shield", "Sword", "ManaCrystal"]
    fields = {
        "type": "PickUpRuleManager",
        "RampagePrefab": FOLDER + "Rampage",
        "ShieldPrefabs": [FOLDER + f"Shield_{i}" for i in range(LOOKS)],
        "SwordPrefabs": [FOLDER + f"Sword_{i}" for i in range(LOOKS)],
        "ManaCrystalPrefab": FOLDER + "ManaCrystal",
        # A power every 3 to 7 tiles; a crystal every 4 to 10.
        "MinTilesBetweenPickUp": 3, "MaxTilesBetweenPickUp": 7,
        "MinTilesBetweenMana": 4, "MaxTilesBetweenMana": 10,
        "CollectibleSpamDebugMode": False, "CollectibleMinTiles": 15,
        # The shield first, the sword soon after, crystals and rampages once the run is going.
        "TilesUntilPickupTypeKeys_s": kinds, "TilesUntilPickupTypeValues_s": [18, 3, 5, 8],
        "TilesBetweenPickupTypeKeys_s": kinds, "TilesBetweenPickupTypeValues_s": [14, 3, 3, 0],
        "Collectibles": [FOLDER + "Collectibles/" + k for k in COLLECTIBLE_TYPES],
    }
    return obj("PickUpRules", comps=[fields])


def templates():
    t = {RULES: rules(), FOLDER + "Rampage": rampage(), FOLDER + "ManaCrystal": mana_crystal()}
    for i in range(LOOKS):
        t[FOLDER + f"Shield_{i}"] = shield(i)
        t[FOLDER + f"Sword_{i}"] = sword(i)
    for k in COLLECTIBLE_TYPES:
        t[FOLDER + "Collectibles/" + k] = collectible(k)
    t.update(effects())
    return t


# ---------------------------------------------------------------------------------------------
# Checks

def finite_numbers(value, where, errors):
    if isinstance(value, float) and not math.isfinite(value):
        errors.append(f"{where}: not a finite number")
    elif isinstance(value, dict):
        for k, v in value.items():
            finite_numbers(v, f"{where}.{k}", errors)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            finite_numbers(v, f"{where}[{i}]", errors)


def walk(node, where, visit):
    visit(node, where)
    for child in node.get("children", []):
        walk(child, f"{where}/{child.get('name')}", visit)


def check(t):
    errors = []
    for path, node in t.items():
        finite_numbers(node, path, errors)

        def visit(o, where):
            if not isinstance(o.get("name"), str) or not o["name"]:
                errors.append(f"{where}: object without a name")
            for c in o.get("components", []):
                if c.get("type") == "MeshRenderer":
                    if c.get("shape", "Box") not in SHAPES:
                        errors.append(f"{where}: unknown shape {c.get('shape')}")
                    if c.get("texture") and c["texture"] not in TEXTURES:
                        errors.append(f"{where}: unknown texture {c['texture']}")
                if c.get("type") == "Collider" and where != path:
                    errors.append(f"{where}: only the pick-up's own object carries a collider")
        walk(node, path, visit)

    pickup_kinds = {"Rampage", "Shield", "Sword", "ManaCrystal", "Collectible"}
    for path, node in t.items():
        comps = node.get("components", [])
        kinds = [c for c in comps if c.get("type") in pickup_kinds]
        if not kinds:
            continue
        if node.get("layer") != PICKUP:
            errors.append(f"{path}: pick-ups lie on layer {PICKUP}")
        colliders = [c for c in comps if c.get("type") == "Collider"]
        if len(colliders) != 1 or colliders[0].get("isTrigger"):
            errors.append(f"{path}: needs one solid collider on its own object")
        for field in ("ParticleEffect", "ParticleEffect2", "ManaMadPickupParticle", "IndicatorGlow", "Spotlight",
                      "GodBeams", "LightDonut"):
            name = kinds[0].get(field)
            if name and name not in t:
                errors.append(f"{path}: {field} names the unknown template {name}")

    r = t[RULES]["components"][0]
    for field in ("RampagePrefab", "ManaCrystalPrefab"):
        if r[field] not in t:
            errors.append(f"rules: {field} {r[field]} is unknown")
    for field, kind in (("ShieldPrefabs", "Shield"), ("SwordPrefabs", "Sword")):
        for name in r[field]:
            if name not in t or t[name]["components"][0]["type"] != kind:
                errors.append(f"rules: {field} holds {name}, not a {kind}")
    for i, name in enumerate(r["Collectibles"]):
        node = t.get(name)
        if not node or node["components"][0].get("MyType") != COLLECTIBLE_TYPES[i]:
            errors.append(f"rules: collectible {i} must be {COLLECTIBLE_TYPES[i]} ({name})")
    if len(r["Collectibles"]) != len(COLLECTIBLE_TYPES):
        errors.append("rules: one collectible per type")
    for keys, values in (("TilesUntilPickupTypeKeys_s", "TilesUntilPickupTypeValues_s"),
                         ("TilesBetweenPickupTypeKeys_s", "TilesBetweenPickupTypeValues_s")):
        if len(r[keys]) != len(r[values]):
            errors.append(f"rules: {keys} and {values} must pair up")
    return errors


def main():
    t = templates()
    for name, template in t.items():
        if name.startswith(FOLDER):
            palette.mark_all(template, palette.PICKUP)
    errors = check(t)
    if errors:
        for e in errors:
            print("error:", e)
        sys.exit(1)
    if "-v" in sys.argv:
        print(f"{len(t)} templates")
    write("templates/pickups.json", {"templates": t})


if __name__ == "__main__":
    main()
