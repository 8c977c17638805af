#!/usr/bin/env python3
"""Writes the dungeon's level art as scene data: every tile visualization
(data/templates/dungeon_terrain.json) and the path parts: the empty path tile, support beams,
distance sign, start room and level materials (data/templates/dungeon_parts.json). The trap
corridors and their machinery are in traps.py, built from the blocks here.

Everything is built from procedural shapes. A tile's origin is its centre, authored facing North
(+z ahead, +x right, y up), floor top at y=0 where the knight enters. The knight runs in three
lanes at x = -3.33, 0, 3.33; corridor walls stand at x = +-6.5 (inner faces at +-6).

Run it after changing the numbers here; the game reads only the JSON it writes. It checks what
it wrote (names, shapes, finite numbers, nothing in the lanes, walls clear of the corridor) and
refuses to write when a check fails."""
import math
import sys
import palette
import trails
from shapes import box_collider, mesh, obj, span, vec
from datafile import write

FLOOR, WALL = 8, 9
LANE = 10.0 / 3.0
TILE = 20.0
HALF = TILE / 2
WALL_IN = 6.0       # inner face of the corridor walls
WALL_H = 6.2        # walls rise to the ceiling slab
CEIL_T = 0.5        # ceiling slab thickness
WALL_MATERIAL = "dungeon_co_wall"  # the path master swaps its texture per level

# Palette: warm stone, dark timber, black iron, a little gold.
FLOOR_BASE = [0.26, 0.24, 0.23]
RUNNER = [0.66, 0.63, 0.6]
RUNNER_ALT = [0.6, 0.6, 0.6]
WALL_COL = palette.WALL["High"]
PILLAR_COL = [0.55, 0.52, 0.49]
TRIM = [0.44, 0.42, 0.4]
CEILING = [0.26, 0.24, 0.24]
TIMBER = [0.4, 0.29, 0.2]
IRON = [0.2, 0.2, 0.22]
RUST = [0.36, 0.22, 0.14]
GOLD = [0.95, 0.74, 0.3]
RED = [0.55, 0.07, 0.08]
BLUE = [0.12, 0.2, 0.45]
HAZARD = [0.92, 0.68, 0.16]
DARK = [0.05, 0.045, 0.05]
BONE = [0.82, 0.78, 0.68]
SLIME = [0.35, 0.85, 0.3]
FLAME = [1.0, 0.72, 0.32]
TORCH_LIGHT = [1.0, 0.62, 0.3]


# ---------------------------------------------------------------------------------------------
# Building blocks

def brick_scale(length, height):
    # The brick pattern has 4 bricks a row and 8 rows per texture repeat: bricks 1.0 x 0.45;
    # 20-unit walls take whole repeats, so walls of neighbouring tiles meet without a seam.
    return [length / 4.0, height / 3.6]


def stone_scale(u, v, cell=1.2):
    return [u / (5 * cell), v / (5 * cell)]


def wall_span(name, x0, x1, y0, y1, z0, z1, color=WALL_COL, solid=True, along="z"):
    length = (z1 - z0) if along == "z" else (x1 - x0)
    return span(name, x0, x1, y0, y1, z0, z1, color, "brick", brick_scale(length, y1 - y0),
                layer=WALL if solid else None, solid=solid, material=WALL_MATERIAL)


def floor_slab(name, x0, x1, z0, z1, top=0.0, thickness=1.0):
    s = span(name, x0, x1, top - thickness, top, z0, z1, FLOOR_BASE, "stone",
             stone_scale(x1 - x0, z1 - z0, 0.9), layer=FLOOR, solid=True)
    s["components"].append({"type": "LightmapAssignment"})
    return s


def runners(prefix, z0, z1, color=RUNNER, lanes=(-1, 0, 1), width=3.0, top=0.02):
    """Flagstone runners along the three lanes; the darker floor between them marks the lanes."""
    out = []
    for i in lanes:
        x = i * LANE
        tone = color if i == 0 else [c * 0.94 for c in color]
        out.append(span(f"{prefix}{['Left', 'Mid', 'Right'][i + 1]}", x - width / 2, x + width / 2, top - 0.04, top,
                        z0, z1, tone, "stone", stone_scale(width, z1 - z0, 0.8), castsShadow=False))
    return out


def ceiling(name, x0, x1, z0, z1, y=WALL_H, color=CEILING):
    return span(name, x0, x1, y, y + CEIL_T, z0, z1, color, "stone", stone_scale(x1 - x0, z1 - z0, 1.6),
                castsShadow=False)


def beam(name, z, y=WALL_H, x0=-WALL_IN, x1=WALL_IN, depth=0.7, height=0.55, color=TIMBER):
    return span(name, x0, x1, y - height, y, z - depth / 2, z + depth / 2, color, "wood", [1, 3])


def pillar(name, x, z, y0=0.0, height=WALL_H, width=1.0, depth=1.2, color=PILLAR_COL):
    """A square pier half sunk in the wall: shaft, plinth and capital on one object."""
    return obj(name, [x, y0, z], [
        mesh("Box", [width, height, depth], color, "stone", [0.5, height / 3], offset=[0, height / 2, 0]),
        mesh("Box", [width + 0.3, 0.45, depth + 0.3], TRIM, "stone", [0.3, 0.1], offset=[0, 0.225, 0]),
        mesh("Box", [width + 0.3, 0.4, depth + 0.3], TRIM, "stone", [0.3, 0.1], offset=[0, height - 0.75, 0]),
    ])


def entry_pillars(prefix="EntryPillar", y0=0.0, height=WALL_H, z=-HALF):
    # Every tile stands a pillar pair at its own entry; the next tile supplies the one at its exit.
    return [pillar(f"{prefix}Left", -WALL_IN, z, y0, height), pillar(f"{prefix}Right", WALL_IN, z, y0, height)]


def torch(name, pos, out, intensity=1.5, rng=13.0, color=TORCH_LIGHT, flame=FLAME):
    """A wall torch: the light and its flicker on one object, the flame and mounts as children.
    `out` is the unit direction from the wall into the room."""
    ox, oz = out
    if abs(ox) > 0.5:
        tilt = [0, 0, 25 if ox < 0 else -25]
    else:
        tilt = [25 if oz > 0 else -25, 0, 0]
    return obj(name, pos, [
        {"type": "Light", "kind": "Point", "color": color, "intensity": intensity, "range": rng},
        {"type": "TorchLightFlicker", "BaseIntensity": intensity, "FlickerAmount": 0.25},
    ], [
        obj("Flame", [0, 0.05, 0], [
            mesh("Sphere", [0.26, 0.36, 0.26], flame, emissive=[1, 0.55, 0.2], unlit=True, castsShadow=False),
            {"type": "ParticleEmitter", "playOnAwake": True, "rate": 16, "lifetime": 0.55, "speed": 1.1,
             "spread": 0.22, "gravity": -1.5, "size": 0.13, "color": [1, 0.55, 0.15, 1]}]),
        obj("Mount", [-ox * 0.22, -0.45, -oz * 0.22], [
            mesh("Cylinder", [0.14, 0.8, 0.14], TIMBER, "wood", rot=tilt),
            mesh("Cylinder", [0.24, 0.16, 0.24], IRON, "metal", offset=[ox * 0.12, 0.36, oz * 0.12]),
            mesh("Box", [0.12 + 0.3 * abs(oz), 0.1, 0.12 + 0.3 * abs(ox)], IRON, "metal",
                 offset=[-ox * 0.12, -0.25, -oz * 0.12])]),
    ])


def side_torch(name, side, z, y=3.4, **kw):
    # side -1 left wall, +1 right wall.
    return torch(name, [side * (WALL_IN - 0.45), y, z], (-side, 0), **kw)


def banner(name, x, z, y_top=5.4, length=3.2, width=1.4, color=RED, emblem=GOLD, facing=None):
    """A cloth banner hanging flat on a wall: rod, cloth, a gold border stripe and an emblem."""
    side = 1 if x > 0 else -1
    fx = -side if facing is None else facing
    depth = 0.06
    return obj(name, [x, y_top, z], [
        mesh("Cylinder", [0.08, width + 0.4, 0.08], IRON, "metal", rot=[90, 0, 0]),
        mesh("Box", [depth, length, width], color, "noise", [0.6, 1.5], offset=[fx * 0.05, -length / 2, 0]),
        mesh("Box", [depth, 0.14, width], emblem, "metal", offset=[fx * 0.06, -0.25, 0], castsShadow=False),
        mesh("Wedge", [width, 0.5, depth], color, "noise", offset=[fx * 0.05, -length - 0.25, 0],
             rot=[0, 90, 180]),
        mesh("Sphere", [0.04, 0.55, 0.55], emblem, "metal", offset=[fx * 0.09, -length * 0.48, 0],
             castsShadow=False),
    ])


def wall_vent(name, x, z, y, w=1.2, h=0.8, bars=4):
    """A barred opening low in a wall: a black hole in a stone frame."""
    side = 1 if x > 0 else -1
    parts = [mesh("Box", [0.1, h + 0.3, w + 0.3], TRIM, "stone", [0.3, 0.3], offset=[-side * 0.03, 0, 0]),
             mesh("Box", [0.1, h, w], DARK, offset=[-side * 0.06, 0, 0], castsShadow=False)]
    for i in range(bars):
        zz = -w / 2 + w * (i + 0.5) / bars
        parts.append(mesh("Cylinder", [0.07, h, 0.07], IRON, "metal", offset=[-side * 0.12, 0, zz]))
    return obj(name, [x, y, z], parts)


def crate(name, pos, s=1.0, yaw=0):
    return obj(name, pos, [
        mesh("Box", [s, s, s], [0.55, 0.4, 0.26], "wood", [1, 1], offset=[0, s / 2, 0]),
        mesh("Box", [s * 1.02, s * 0.12, s * 1.02], IRON, "metal", offset=[0, s * 0.82, 0], castsShadow=False),
        mesh("Box", [s * 1.02, s * 0.12, s * 1.02], IRON, "metal", offset=[0, s * 0.18, 0], castsShadow=False),
    ], rot=[0, yaw, 0])


def barrel(name, pos, r=0.45, h=1.2):
    return obj(name, pos, [
        mesh("Cylinder", [r * 2, h, r * 2], [0.5, 0.35, 0.22], "wood", [3, 1], offset=[0, h / 2, 0]),
        mesh("Cylinder", [r * 2.06, 0.1, r * 2.06], IRON, "metal", offset=[0, h * 0.8, 0], castsShadow=False),
        mesh("Cylinder", [r * 2.06, 0.1, r * 2.06], IRON, "metal", offset=[0, h * 0.2, 0], castsShadow=False),
    ])


def rubble(name, pos, spread=1.0, color=PILLAR_COL, seed=0):
    """A heap of broken masonry against a wall: a flattened mound and a few tumbled blocks, all
    kept on the wall's side of the heap's centre."""
    wall = 1 if pos[0] > 0 else -1
    parts = [mesh("Sphere", [spread * 1.2, spread * 0.55, spread * 1.6], [c * 0.8 for c in color], "stone",
                  [0.5, 0.5], offset=[0, 0.05, 0])]
    for i in range(3):
        a = (seed * 37 + i * 121) % 360
        ox = wall * abs(math.cos(math.radians(a))) * spread * 0.3
        oz = math.sin(math.radians(a)) * spread * 0.5
        s = spread * (0.55 - 0.1 * i)
        parts.append(mesh("Box", [s, s * 0.7, s * 0.9], color, "stone", [0.3, 0.3], offset=[ox, s * 0.3, oz],
                          rot=[(a * 7) % 30 - 15, a, (a * 3) % 40 - 20]))
    return obj(name, pos, parts)


def broken_masonry(name, x, z, y, seed=0):
    """Blocks knocked half out of a wall around a black hole."""
    side = 1 if x > 0 else -1
    parts = [mesh("Box", [0.04, 1.1, 1.4], DARK, offset=[-side * 0.02, 0, 0], castsShadow=False)]
    for i in range(4):
        a = math.radians(seed * 53 + i * 90 + 20)
        oy, oz = math.sin(a) * 0.75, math.cos(a) * 0.95
        parts.append(mesh("Box", [0.4, 0.45, 0.8], [0.5, 0.44, 0.4], "stone", [0.3, 0.3],
                          offset=[-side * 0.12, oy, oz], rot=[(i * 17) % 20 - 10, side * (8 + i * 5), (i * 23) % 16 - 8]))
    return obj(name, [x, y, z], parts)


def hazard_stripes(name, z, width=12.0, depth=1.0):
    # A band of alternating ochre and dark squares across the corridor.
    return span(name, -width / 2, width / 2, 0.0, 0.035, z - depth / 2, z + depth / 2, HAZARD, "checker",
                [width / 6.0, depth / 8.0], castsShadow=False)


def floor_arrow(name, pos, yaw, length=2.2, width=1.8, color=GOLD):
    # A flat chevron inlaid in the floor, pointing along `yaw` (0 = North).
    return obj(name, pos, [mesh("Wedge", [width, length, 0.03], color, "metal", rot=[90, 0, 0],
                                castsShadow=False, emissive=[0.12, 0.08, 0.02])], rot=[0, yaw, 0])


def empty_slot(name, pos=(0, 0, 0)):
    return obj(name, list(pos))


# ---------------------------------------------------------------------------------------------
# Corridor pieces

def corridor_walls(z0=-HALF, z1=HALF, height=WALL_H, left=True, right=True, prefix="Wall"):
    out = []
    if left:
        out.append(wall_span(f"{prefix}Left", -WALL_IN - 1, -WALL_IN, 0, height, z0, z1))
    if right:
        out.append(wall_span(f"{prefix}Right", WALL_IN, WALL_IN + 1, 0, height, z0, z1))
    return out


def skirting(z0=-HALF, z1=HALF, prefix="Skirting"):
    return [span(f"{prefix}{n}", s * WALL_IN - (0.25 if s > 0 else 0), s * WALL_IN + (0.25 if s < 0 else 0),
                 0, 0.35, z0, z1, TRIM, "stone", [4, 0.1], castsShadow=False) for n, s in (("Left", -1), ("Right", 1))]


def cornice(z0=-HALF, z1=HALF, y=5.3, prefix="Cornice"):
    return [span(f"{prefix}{n}", s * WALL_IN - (0.3 if s > 0 else 0), s * WALL_IN + (0.3 if s < 0 else 0),
                 y, y + 0.35, z0, z1, TRIM, "stone", [4, 0.1]) for n, s in (("Left", -1), ("Right", 1))]


def base_corridor(runner_color=RUNNER, with_runners=True):
    """Floor, lane runners, walls, skirting, cornice and ceiling of a plain corridor tile."""
    kids = [floor_slab("Floor", -WALL_IN - 1, WALL_IN + 1, -HALF, HALF)]
    if with_runners:
        kids += runners("Lane", -HALF, HALF, runner_color)
    kids += corridor_walls()
    kids += skirting() + cornice()
    kids.append(ceiling("Ceiling", -WALL_IN - 1, WALL_IN + 1, -HALF, HALF))
    kids += entry_pillars()
    return kids


TRIGGER_LAYER = 12
HAZARD_LAYER = 10


def obstacle(**fields):
    """What makes an obstacle smashable: its score and the burst it leaves."""
    comp = {"type": "AbstractObstacle", "ScoreValue": 50, "DestructionEffect": "Prefabs/Effects/ObstacleSmash",
            "KnightPhrasesShield": ["Shield_Smash_1", "Shield_Smash_2", "Shield_Smash_3", "Shield_Smash_4"]}
    comp.update(fields)
    return comp


def volume(name, pos, size, kind, **fields):
    """An invisible trigger volume on the path's trigger layer."""
    comp = {"type": kind}
    comp.update(fields)
    return obj(name, pos, [{"type": "Collider", "shape": "Box", "size": list(size), "isTrigger": True}, comp],
               layer=TRIGGER_LAYER)


def viz(name, viz_fields, kids):
    comp = {"type": "TileVisualization"}
    comp.update(viz_fields)
    # Below every tile: whatever falls out of the dungeon dies there.
    kids = list(kids) + [volume("FloorDeath", (0, -9, 0), (20, 2, 20), "FloorDeath")]
    return obj(name, None, [comp], kids)


PLAIN = {"SafeLaneForResurrection": "Mid", "SafePositionForResurrection": "Middle"}
NO_REZ = {"SafeLaneForResurrection": "None", "SafePositionForResurrection": "Beginning"}
MID_ROW = list(range(10, 19))  # the pick-up positions across the tile's centre


# ---------------------------------------------------------------------------------------------
# Straights

def straight_01():
    kids = base_corridor()
    kids.append(pillar("PillarLeftMid", -WALL_IN, 0))
    kids.append(pillar("PillarRightMid", WALL_IN, 0))
    kids.append(beam("BeamEntry", -HALF))
    kids.append(beam("BeamMid", 0))
    kids.append(side_torch("TorchLeft", -1, -5))
    kids.append(side_torch("TorchRight", 1, 5))
    # A drain grate and barred vents keep the long corridor from looking stamped out.
    kids.append(span("DrainGrate", -0.7, 0.7, 0.0, 0.03, 6.3, 7.3, IRON, "checker", [0.5, 0.5], castsShadow=False))
    kids.append(wall_vent("VentLeft", -WALL_IN, 4.5, 0.9))
    kids.append(wall_vent("VentRight", WALL_IN, -7.5, 0.9, 1.0, 0.6, 3))
    return viz("dungeon_straight_01_prefab", dict(PLAIN, VizClass="Straight", CanPrecedeTreasureRoom=True,
                                                  WeightingCurve=[[0, 1.0], [1, 1.0]]), kids)


VAULT_H = 8.0


def segmental_arch(prefix, z, half_span, spring, crown, thick=0.5, depth=0.8, segs=6, color=TRIM):
    """Voussoirs of a segmental arch across the corridor at `z`, springing at (+-half_span,
    spring), the crown's underside at `crown`; a gold keystone at the top."""
    rise = crown - spring
    radius = (half_span ** 2 + rise ** 2) / (2 * rise)
    cy = crown - radius
    half_angle = math.asin(half_span / radius)
    parts = []
    for i in range(segs):
        a0 = -half_angle + 2 * half_angle * i / segs
        a1 = -half_angle + 2 * half_angle * (i + 1) / segs
        am = (a0 + a1) / 2
        chord = 2 * (radius + thick) * math.sin((a1 - a0) / 2) + 0.04
        r = radius + thick / 2
        parts.append(mesh("Box", [chord, thick, depth], color, "stone", [0.6, 0.2],
                          offset=[r * math.sin(am), cy + r * math.cos(am), 0], rot=[0, 0, -math.degrees(am)]))
    parts.append(mesh("Box", [0.5, thick + 0.2, depth + 0.1], GOLD, "metal", offset=[0, crown + thick / 2, 0]))
    return obj(prefix, [0, 0, z], parts)


def straight_02():
    """The vaulted tile: pillars every five units carry segmental arches under a raised ceiling;
    headers at both ends bring the ceiling down to the neighbours' height."""
    kids = [floor_slab("Floor", -WALL_IN - 1, WALL_IN + 1, -HALF, HALF)]
    kids += runners("Lane", -HALF, HALF, RUNNER_ALT)
    kids.append(span("NaveBand", -0.3, 0.3, 0.0, 0.03, -HALF, HALF, [0.36, 0.31, 0.27], "stone", [0.2, 6],
                     castsShadow=False))
    kids += corridor_walls(height=VAULT_H)
    kids += skirting()
    for n, z0, z1 in (("Near", -HALF, -HALF + 0.5), ("Far", HALF - 0.5, HALF)):
        kids.append(span(f"Header{n}", -WALL_IN, WALL_IN, WALL_H, VAULT_H, z0, z1, WALL_COL, "brick",
                         brick_scale(12, VAULT_H - WALL_H), material=WALL_MATERIAL))
    for n, s_ in (("Left", -1), ("Right", 1)):
        kids.append(span(f"StringCourse{n}", *sorted((s_ * (WALL_IN - 0.25), s_ * WALL_IN)), WALL_H - 0.1, WALL_H + 0.2,
                         -HALF, HALF, TRIM, "stone", [4, 0.1]))
    kids.append(ceiling("Ceiling", -WALL_IN - 1, WALL_IN + 1, -HALF, HALF, y=VAULT_H))
    kids += entry_pillars()
    spring = 5.3
    for k, z in enumerate((-HALF / 2, 0.0, HALF / 2)):
        for n, s_ in (("Left", -1), ("Right", 1)):
            kids.append(pillar(f"Pillar{n}{k}", s_ * WALL_IN, z, 0.0, spring + 0.45, width=1.1))
        kids.append(segmental_arch(f"Arch{k}", z, WALL_IN - 0.45, spring, VAULT_H - 0.75))
    kids.append(side_torch("TorchLeft", -1, -7.5, y=3.2))
    kids.append(side_torch("TorchRight", 1, 2.5, y=3.2))
    for n, x, z in (("ChainLeft", -3.0, -2.5), ("ChainRight", 3.0, 7.5)):
        kids.append(obj(n, [x, VAULT_H - 0.9, z], [
            mesh("Cylinder", [0.06, 1.8, 0.06], IRON, "metal"),
            mesh("Cylinder", [0.9, 0.12, 0.9], IRON, "metal", offset=[0, -0.95, 0]),
            mesh("Sphere", [0.3, 0.3, 0.3], FLAME, offset=[0, -0.8, 0], emissive=[0.9, 0.5, 0.2], unlit=True,
                 castsShadow=False)]))
    return viz("dungeon_straight_02_prefab", dict(PLAIN, VizClass="Straight", CanPrecedeTreasureRoom=True,
                                                  WeightingCurve=[[0, 0.5], [1, 0.9]]), kids)


def straight_03():
    """The storeroom corridor: alcoves in both walls with crates and barrels, banners between."""
    kids = [floor_slab("Floor", -WALL_IN - 3, WALL_IN + 3, -HALF, HALF)]
    kids += runners("Lane", -HALF, HALF)
    alcove = (-6.5, -0.5)  # left alcove z range
    alcove_r = (1.5, 7.5)
    kids.append(wall_span("WallLeftA", -WALL_IN - 1, -WALL_IN, 0, WALL_H, -HALF, alcove[0]))
    kids.append(wall_span("WallLeftB", -WALL_IN - 1, -WALL_IN, 0, WALL_H, alcove[1], HALF))
    kids.append(wall_span("WallRightA", WALL_IN, WALL_IN + 1, 0, WALL_H, -HALF, alcove_r[0]))
    kids.append(wall_span("WallRightB", WALL_IN, WALL_IN + 1, 0, WALL_H, alcove_r[1], HALF))
    for n, s, (za, zb) in (("Left", -1, alcove), ("Right", 1, alcove_r)):
        x_in, x_back = s * WALL_IN, s * (WALL_IN + 3)
        lo, hi = min(x_in, x_back), max(x_in, x_back)
        kids.append(span(f"Alcove{n}Back", lo if s < 0 else hi - 0.6, lo + 0.6 if s < 0 else hi, 0, WALL_H, za, zb,
                         [0.42, 0.38, 0.36], "stone", [1.2, 1.2], layer=WALL, solid=True))
        olo, ohi = sorted((s * (WALL_IN + 1), s * (WALL_IN + 3)))
        kids.append(span(f"Alcove{n}SideA", olo, ohi, 0, WALL_H, za - 0.6, za, [0.42, 0.38, 0.36], "stone",
                         [0.5, 1.2], layer=WALL, solid=True))
        kids.append(span(f"Alcove{n}SideB", olo, ohi, 0, WALL_H, zb, zb + 0.6, [0.42, 0.38, 0.36], "stone",
                         [0.5, 1.2], layer=WALL, solid=True))
        kids.append(span(f"Alcove{n}Lintel", lo, hi, 4.4, WALL_H, za, zb, WALL_COL, "brick", brick_scale(6, 1.8),
                         material=WALL_MATERIAL))
        kids.append(obj(f"Alcove{n}Guard", [s * (WALL_IN + 0.5), WALL_H / 2, (za + zb) / 2],
                        [box_collider([1, WALL_H, zb - za])], layer=WALL))
        kids.append(span(f"Alcove{n}Header", lo, hi, 4.2, 4.4, za, zb, TIMBER, "wood", [1, 2]))
        kids.append(ceiling(f"Alcove{n}Ceiling", lo, hi, za, zb))
    kids += skirting(prefix="Skirting") + cornice()
    kids.append(ceiling("Ceiling", -WALL_IN - 1, WALL_IN + 1, -HALF, HALF))
    kids += entry_pillars()
    kids.append(beam("BeamMid", 0.5, depth=0.6))
    # Stores in the alcoves, all beyond the walls' line.
    kids.append(crate("CrateLeft1", [-7.6, 0, -5.0], 1.2, 12))
    kids.append(crate("CrateLeft2", [-7.7, 1.2, -5.1], 0.9, -8))
    kids.append(barrel("BarrelLeft1", [-8.2, 0, -2.6]))
    kids.append(barrel("BarrelLeft2", [-7.1, 0, -1.6], 0.4, 1.0))
    kids.append(crate("CrateRight1", [7.7, 0, 3.2], 1.3, -15))
    kids.append(barrel("BarrelRight1", [7.4, 0, 5.6]))
    kids.append(crate("CrateRight2", [8.2, 0, 6.1], 0.8, 30))
    # Small stores tight against the wall, never in the lanes.
    kids.append(barrel("BarrelWallRight", [5.62, 0, -7.0], 0.3, 0.9))
    kids.append(crate("CrateWallLeft", [-5.55, 0, 6.0], 0.7, 4))
    kids.append(banner("BannerLeft", -WALL_IN + 0.02, 3.6, color=RED))
    kids.append(banner("BannerRight", WALL_IN - 0.02, -1.2, color=BLUE))
    kids.append(side_torch("TorchLeft", -1, 4.0))
    kids.append(side_torch("TorchRight", 1, -6.0))
    # A candle in each alcove; the stores stay in half light.
    for n, pos in (("CandleLeft", [-8.1, 2.4, -4.9]), ("CandleRight", [7.9, 2.6, 3.0])):
        kids.append(obj(n, pos, [mesh("Cylinder", [0.12, 0.3, 0.12], [0.9, 0.86, 0.75]),
                                 mesh("Sphere", [0.1, 0.16, 0.1], FLAME, offset=[0, 0.22, 0],
                                      emissive=[1, 0.6, 0.25], unlit=True, castsShadow=False)]))
    return viz("dungeon_straight_03_prefab", dict(PLAIN, VizClass="Straight", CanPrecedeTreasureRoom=True,
                                                  WeightingCurve=[[0, 0.4], [1, 0.8]]), kids)


# ---------------------------------------------------------------------------------------------
# Turns and junctions. Each side is authored as if it were North (n along +z, t along +x) and
# turned into place, so one description serves every combination of exits.

SIDE_YAW = {"N": 0, "E": 90, "S": 180, "W": 270}


def side_group(side, kids):
    return obj(f"Side{side}", [0, 0, 0], None, kids, rot=[0, SIDE_YAW[side], 0])


def closed_side(side):
    kids = [wall_span("Wall", -WALL_IN, WALL_IN, 0, WALL_H, WALL_IN, WALL_IN + 1, along="x")]
    kids.append(span("Skirting", -WALL_IN, WALL_IN, 0, 0.35, WALL_IN - 0.25, WALL_IN, TRIM, "stone", [3, 0.1],
                     castsShadow=False))
    kids.append(span("Cornice", -WALL_IN, WALL_IN, 5.3, 5.65, WALL_IN - 0.3, WALL_IN, TRIM, "stone", [3, 0.1]))
    return side_group(side, kids)


def open_side(side, entry=False):
    kids = []
    for n, s in (("Left", -1), ("Right", 1)):
        x0, x1 = (WALL_IN, WALL_IN + 1) if s > 0 else (-WALL_IN - 1, -WALL_IN)
        kids.append(wall_span(f"ArmWall{n}", x0, x1, 0, WALL_H, WALL_IN + 1, HALF))
        kids.append(span(f"ArmSkirting{n}", s * WALL_IN - (0.25 if s > 0 else 0), s * WALL_IN + (0.25 if s < 0 else 0),
                         0, 0.35, WALL_IN + 0.7, HALF, TRIM, "stone", [1, 0.1], castsShadow=False))
    for i, lane in enumerate(("Left", "Mid", "Right")):
        x = (i - 1) * LANE
        kids.append(span(f"ArmLane{lane}", x - 1.5, x + 1.5, -0.02, 0.02, 4.9, HALF, RUNNER if i == 1 else
                         [c * 0.94 for c in RUNNER], "stone", stone_scale(3, 5, 1.5), castsShadow=False))
    kids.append(ceiling("ArmCeiling", -WALL_IN - 1, WALL_IN + 1, WALL_IN + 1, HALF))
    if entry:
        kids.append(pillar("EntryPillarLeft", -WALL_IN, HALF))
        kids.append(pillar("EntryPillarRight", WALL_IN, HALF))
    return side_group(side, kids)


def turn_tile(name, exits, viz_fields, torches, crest_side):
    """`exits`: the open sides besides the entry (South)."""
    kids = [floor_slab("Floor", -HALF, HALF, -HALF, HALF)]
    for side in ("N", "E", "W"):
        kids.append(open_side(side) if side in exits else closed_side(side))
    kids.append(open_side("S", entry=True))
    # Corner columns: the layer-9 block is the fatal corner, the column around it only shows.
    for cx in (-1, 1):
        for cz in (-1, 1):
            x, z = cx * (WALL_IN + 0.5), cz * (WALL_IN + 0.5)
            label = ("S" if cz < 0 else "N") + ("W" if cx < 0 else "E")
            kids.append(obj(f"Corner{label}", [x, WALL_H / 2, z], [
                mesh("Box", [1, WALL_H, 1], WALL_COL, "brick", brick_scale(1, WALL_H), material=WALL_MATERIAL),
                box_collider([1, WALL_H, 1])], layer=WALL))
            kids.append(obj(f"Column{label}", [x, 0, z], [
                mesh("Cylinder", [1.5, WALL_H, 1.5], PILLAR_COL, "stone", [1.5, 1.2], offset=[0, WALL_H / 2, 0]),
                mesh("Box", [1.9, 0.5, 1.9], TRIM, "stone", [0.4, 0.1], offset=[0, 0.25, 0]),
                mesh("Box", [1.9, 0.45, 1.9], TRIM, "stone", [0.4, 0.1], offset=[0, WALL_H - 0.7, 0])]))
    kids.append(ceiling("Ceiling", -WALL_IN - 1, WALL_IN + 1, -WALL_IN - 1, WALL_IN + 1))
    # The crossing: a round inlay with a brass ring, and chevrons pointing to each way out.
    kids.append(obj("CrossingInlay", [0, 0, 0], [
        mesh("Cylinder", [9.6, 0.05, 9.6], GOLD, "metal", [2, 2], offset=[0, 0.015, 0], castsShadow=False),
        mesh("Cylinder", [9.0, 0.06, 9.0], [0.48, 0.45, 0.42], "stone", [1.2, 1.2], offset=[0, 0.02, 0],
             castsShadow=False),
        mesh("Cylinder", [2.2, 0.07, 2.2], [0.3, 0.27, 0.26], "stone", [0.5, 0.5], offset=[0, 0.025, 0],
             castsShadow=False)]))
    for side in exits:
        yaw = SIDE_YAW[side]
        d = (math.sin(math.radians(yaw)), math.cos(math.radians(yaw)))
        kids.append(floor_arrow(f"Arrow{side}", [d[0] * 3.0, 0.045, d[1] * 3.0], yaw))
    # A crest on the wall the knight runs at, so the dead end reads from afar.
    cs = crest_side
    yaw = SIDE_YAW[cs]
    kids.append(obj("Crest", [0, 0, 0], None, [
        obj("Shield", [0, 3.4, WALL_IN - 0.08], [
            mesh("Cylinder", [2.0, 0.12, 2.4], RED, "noise", rot=[90, 0, 0]),
            mesh("Cylinder", [2.3, 0.08, 2.7], GOLD, "metal", rot=[90, 0, 0], offset=[0, 0, 0.04]),
            mesh("Box", [0.35, 1.7, 0.06], GOLD, "metal", offset=[0, 0, -0.08]),
            mesh("Box", [1.4, 0.35, 0.06], GOLD, "metal", offset=[0, 0.25, -0.08])]),
        obj("SwordLeft", [-1.4, 3.3, WALL_IN - 0.1], [mesh("Box", [0.14, 3.2, 0.06], [0.75, 0.76, 0.8], "metal")],
            rot=[0, 0, 30]),
        obj("SwordRight", [1.4, 3.3, WALL_IN - 0.1], [mesh("Box", [0.14, 3.2, 0.06], [0.75, 0.76, 0.8], "metal")],
            rot=[0, 0, -30]),
    ], rot=[0, yaw, 0]))
    kids += torches
    return viz(name, viz_fields, kids)


def turn_fields(cls, exits):
    # Pick-ups past the crossing on a side with no way on could never be reached. The distance
    # sign needs the right-hand wall at z = -2.5, which an exit to the East leaves open.
    invalid = [] if "N" in exits else list(range(19, 28))
    return dict(NO_REZ, VizClass=cls, InvalidPickUpPositions=invalid, SupressSign="E" in exits,
                WeightingCurve=[[0, 0.6], [1, 1.0]])


def turns():
    out = []
    wall_torch = lambda n, side, t: torch(n, rotate_side(side, t, WALL_IN - 0.45, 3.6),
                                          out_dir(side))
    out.append(turn_tile("dungeon_lturn_01_prefab", ["W"], turn_fields("LTurn", ["W"]),
                         [wall_torch("TorchNorth", "N", -3.2), wall_torch("TorchEast", "E", -2.5)], "N"))
    out.append(turn_tile("dungeon_rturn_01_prefab", ["E"], turn_fields("RTurn", ["E"]),
                         [wall_torch("TorchNorth", "N", 3.2), wall_torch("TorchWest", "W", -2.5)], "N"))
    out.append(turn_tile("dungeon_tjunction_01_prefab", ["W", "E"], turn_fields("TJunction", ["W", "E"]),
                         [wall_torch("TorchNorthLeft", "N", -3.4), wall_torch("TorchNorthRight", "N", 3.4)], "N"))
    out.append(turn_tile("dungeon_leftt_01_prefab", ["W", "N"], turn_fields("LeftT", ["W", "N"]),
                         [wall_torch("TorchEast", "E", -3.5),
                          torch("TorchNorthArm", [-(WALL_IN - 0.45), 3.4, 8.6], (1, 0))], "E"))
    out.append(turn_tile("dungeon_rightt_01_prefab", ["E", "N"], turn_fields("RightT", ["E", "N"]),
                         [wall_torch("TorchWest", "W", -3.5),
                          torch("TorchNorthArm", [WALL_IN - 0.45, 3.4, 8.6], (-1, 0))], "W"))
    return out


def rotate_side(side, t, n, y):
    """Tile coordinates of the point (t along the side, n out from the centre) on a side."""
    yaw = math.radians(SIDE_YAW[side])
    # Turning about +y by yaw takes +z to (sin, cos) and +x to (cos, -sin).
    x = t * math.cos(yaw) + n * math.sin(yaw)
    z = -t * math.sin(yaw) + n * math.cos(yaw)
    return [x, y, z]


def out_dir(side):
    yaw = math.radians(SIDE_YAW[side])
    return (-round(math.sin(yaw)), -round(math.cos(yaw)))


# ---------------------------------------------------------------------------------------------
# Stairs: a single sloped collider carries the knight; the steps only show.

def stairs(name, direction):
    s = -1 if direction == "down" else 1
    rise = 5.0 * s
    floor_y = lambda z: rise * (z + HALF) / TILE
    angle = math.degrees(math.atan2(5.0, TILE))
    length = math.hypot(TILE, 5.0)
    a = math.radians(angle)
    # Down: the slope normal leans towards +z; up: towards -z.
    normal = (0.0, math.cos(a), -s * math.sin(a))
    mid = (0.0, rise / 2, 0.0)
    kids = []
    slope = obj("StairSlope", [mid[0] - 0.5 * normal[0], mid[1] - 0.5 * normal[1], mid[2] - 0.5 * normal[2]],
                [box_collider([2 * WALL_IN + 2, 1.0, length])],
                rot=[-s * angle, 0, 0], layer=FLOOR)
    kids.append(slope)
    steps = 16
    depth = TILE / steps
    for k in range(steps):
        z0 = -HALF + k * depth
        top = floor_y(z0 + depth / 2)
        tone = [c * (0.92 if k % 2 else 1.0) for c in RUNNER]
        kids.append(obj(f"Step{k:02d}", [0, top, z0 + depth / 2], [
            mesh("Box", [2 * WALL_IN, 1.2, depth], tone, "stone", [2.0, 0.25], offset=[0, -0.6, 0]),
            mesh("Box", [2 * WALL_IN, 0.06, 0.14], GOLD if k % 4 == 0 else TRIM, "metal",
                 offset=[0, -0.03, (depth / 2 - 0.07) * (1 if s < 0 else -1)], castsShadow=False)]))
    # Walls: a parallelogram from a band and two right-angled ramps, so both ends stand upright
    # and meet the level walls of the neighbouring tiles.
    lo, hi = min(0.0, rise), max(0.0, rise)
    band0, band1 = hi, WALL_H + lo
    for n, sx in (("Left", -1), ("Right", 1)):
        xc = sx * (WALL_IN + 0.5)
        kids.append(obj(f"Wall{n}Band", [xc, (band0 + band1) / 2, 0], [
            mesh("Box", [1, band1 - band0, TILE], WALL_COL, "brick", brick_scale(TILE, band1 - band0),
                 material=WALL_MATERIAL)]))
        up_rot = [0, 0, 0] if s > 0 else [0, 180, 0]
        low_rot = [180, 0, 0] if s > 0 else [0, 0, 180]
        kids.append(obj(f"Wall{n}Upper", [xc, band1 + 2.5, 0], [
            mesh("Ramp", [1, 5, TILE], WALL_COL, "brick", brick_scale(TILE, 5), rot=up_rot, material=WALL_MATERIAL)]))
        kids.append(obj(f"Wall{n}Lower", [xc, band0 - 2.5, 0], [
            mesh("Ramp", [1, 5, TILE], WALL_COL, "brick", brick_scale(TILE, 5), rot=low_rot, material=WALL_MATERIAL)]))
        kids.append(obj(f"Wall{n}Guard", [xc, (lo + hi + WALL_H) / 2, 0], [box_collider([1, hi - lo + WALL_H, TILE])],
                        layer=WALL))
        # Handrail along the slope.
        kids.append(obj(f"Handrail{n}", [sx * (WALL_IN - 0.2), rise / 2 + 1.1, 0], [
            mesh("Cylinder", [0.14, length, 0.14], IRON, "metal", rot=[90 - s * angle, 0, 0])]))
    ceil_normal_off = 0.5 * CEIL_T
    kids.append(obj("Ceiling", [0, rise / 2 + WALL_H + ceil_normal_off * normal[1], ceil_normal_off * normal[2]], [
        mesh("Box", [2 * WALL_IN + 2, CEIL_T, length + 0.3], CEILING, "stone", [2, 3], castsShadow=False)],
        rot=[-s * angle, 0, 0]))
    for i, z in enumerate((-HALF, -HALF / 2, HALF / 2)):
        kids.append(beam(f"Beam{i}", z, y=floor_y(z) + WALL_H))
    kids += entry_pillars()
    for n, sx in (("Left", -1), ("Right", 1)):
        ends = (floor_y(-0.6), floor_y(0.6))
        y0, y1 = min(ends) - 0.3, max(ends) + WALL_H
        kids.append(pillar(f"PillarMid{n}", sx * WALL_IN, 0.0, y0, y1 - y0))
    kids.append(side_torch("TorchLeft", -1, -5, y=floor_y(-5) + 3.4))
    kids.append(side_torch("TorchRight", 1, 5, y=floor_y(5) + 3.4))
    if s > 0:
        # Reaching the top of a climb counts towards an achievement.
        kids.append(volume("StairwayToHeaven", (0, floor_y(8) + 1.5, 8), (11, 3, 2), "StairwaytoHeavenTrigger"))
    cls = "LevelChangeDown" if s < 0 else "LevelChangeUp"
    banned = ["Low"] if s < 0 else ["High"]
    return viz(name, dict(NO_REZ, VizClass=cls, DisallowedAltitudes=banned, SupressSign=True,
                          InvalidPickUpPositions=stair_invalid_pickups(floor_y),
                          WeightingCurve=[[0, 0.5], [1, 0.8]]), kids)


PICKUP_LANES, PICKUP_HEIGHTS, PICKUP_ROWS = (-3, 0, 3), (0.5, 2.5, 4.0), (-5, 0, 5)


def pickup_positions():
    """Position number -> (x, y, z) in the tile frame: 1..27, near row first."""
    out = {}
    for r, z in enumerate(PICKUP_ROWS):
        for h, y in enumerate(PICKUP_HEIGHTS):
            for l, x in enumerate(PICKUP_LANES):
                out[1 + 9 * r + 3 * h + l] = (x, y, z)
    return out


def stair_invalid_pickups(floor_y):
    bad = []
    for p, (x, y, z) in pickup_positions().items():
        above = y - floor_y(z)
        nominal = y
        if above < 0.4 or above > WALL_H - 0.8 or abs(above - nominal) > 1.3:
            bad.append(p)
    return bad


# ---------------------------------------------------------------------------------------------
# The great hall (two tiles) and the treasure room

HALL_W = 9.0   # inner face of the hall's side walls
HALL_H = 12.0


def portal_wall(prefix, z0, z1, top=HALL_H, inner=HALL_W):
    """The wall across a widened room's end, leaving the corridor's opening."""
    kids = []
    for n, s in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted((s * WALL_IN, s * (inner + 1)))
        kids.append(wall_span(f"{prefix}{n}", x0, x1, 0, top, z0, z1, along="x"))
    kids.append(span(f"{prefix}Over", -WALL_IN, WALL_IN, WALL_H, top, z0, z1, WALL_COL, "brick",
                     brick_scale(12, top - WALL_H), material=WALL_MATERIAL))
    kids.append(span(f"{prefix}Lintel", -WALL_IN - 0.3, WALL_IN + 0.3, WALL_H - 0.5, WALL_H + 0.4,
                     min(z0, z1) - 0.15, max(z0, z1) + 0.15, TRIM, "stone", [3, 0.2]))
    return kids


def hall_column(name, x, z, height=HALL_H - 1.0):
    return obj(name, [x, 0, z], [
        mesh("Cylinder", [1.5, height, 1.5], PILLAR_COL, "stone", [2, 2.5], offset=[0, height / 2, 0]),
        mesh("Box", [2.0, 0.6, 2.0], TRIM, "stone", [0.5, 0.15], offset=[0, 0.3, 0]),
        mesh("Cylinder", [1.8, 0.25, 1.8], GOLD, "metal", offset=[0, 0.72, 0], castsShadow=False),
        mesh("Box", [2.0, 0.7, 2.0], TRIM, "stone", [0.5, 0.15], offset=[0, height - 0.35, 0]),
    ])


def hall_common(prefix, z0, z1):
    kids = [floor_slab("Floor", -HALF, HALF, -HALF, HALF)]
    kids += runners("Lane", -HALF, HALF)
    # A red carpet with gold borders down the middle lane, the aisles paved lighter.
    kids.append(span("Carpet", -1.3, 1.3, 0.02, 0.05, -HALF, HALF, RED, "noise", [0.5, 4], castsShadow=False))
    kids.append(span("CarpetBorderLeft", -1.45, -1.3, 0.02, 0.05, -HALF, HALF, GOLD, "metal", [0.1, 4],
                     castsShadow=False))
    kids.append(span("CarpetBorderRight", 1.3, 1.45, 0.02, 0.05, -HALF, HALF, GOLD, "metal", [0.1, 4],
                     castsShadow=False))
    for n, s in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted((s * WALL_IN, s * HALL_W))
        kids.append(span(f"Aisle{n}", x0, x1, 0.0, 0.25, -HALF, HALF, [0.46, 0.43, 0.4], "stone",
                         stone_scale(3, 20, 1.0), castsShadow=False))
        wx0, wx1 = sorted((s * HALL_W, s * (HALL_W + 1)))
        kids.append(wall_span(f"HallWall{n}", wx0, wx1, 0, HALL_H, z0, z1))
        for k, z in enumerate((-HALF / 2, HALF / 2)):
            kids.append(hall_column(f"Column{n}{k}", s * 6.9, z))
        kids.append(banner(f"Banner{n}", s * (HALL_W - 0.02), 0.0, y_top=10.5, length=5.0, width=2.0,
                           color=RED if s < 0 else BLUE))
        kids.append(span(f"Gallery{n}", x0, x1, 7.6, 8.0, -HALF, HALF, TRIM, "stone", [1, 4]))
    kids.append(ceiling("Ceiling", -HALF, HALF, -HALF, HALF, y=HALL_H))
    for k, z in enumerate((-HALF / 2, HALF / 2)):
        kids.append(beam(f"Beam{k}", z, y=HALL_H, x0=-HALL_W, x1=HALL_W, depth=1.0, height=0.9))
    return kids


def chandelier(name, pos, light=True):
    ring = []
    for i in range(6):
        a = math.radians(i * 60)
        ring.append(mesh("Sphere", [0.22, 0.3, 0.22], FLAME, offset=[math.cos(a) * 1.3, 0.3, math.sin(a) * 1.3],
                         emissive=[1, 0.6, 0.25], unlit=True, castsShadow=False))
    comps = [mesh("Cylinder", [2.8, 0.18, 2.8], IRON, "metal"),
             mesh("Cylinder", [0.1, HALL_H - pos[1], 0.1], IRON, "metal", offset=[0, (HALL_H - pos[1]) / 2, 0])] + ring
    kids = []
    if light:
        kids.append(obj("Glow", [0, 0.4, 0], [
            {"type": "Light", "kind": "Point", "color": [1, 0.7, 0.4], "intensity": 1.6, "range": 15},
            {"type": "TorchLightFlicker", "BaseIntensity": 1.6, "FlickerAmount": 0.12}]))
    return obj(name, pos, comps, kids)


def hall_start():
    kids = hall_common("Hall", -HALF + 1, HALF)
    kids += portal_wall("Portal", -HALF, -HALF + 1)
    kids += entry_pillars()
    kids.append(obj("Pediment", [0, WALL_H + 0.4, -HALF + 1.2], [
        mesh("Wedge", [13.0, 2.6, 0.4], TRIM, "stone", [2, 0.5], offset=[0, 1.3, 0]),
        mesh("Cylinder", [1.2, 0.2, 1.2], GOLD, "metal", rot=[90, 0, 0], offset=[0, 1.0, 0.15])]))
    kids.append(chandelier("Chandelier", [0, 8.6, 0]))
    kids.append(torch("TorchColumnLeft", [-6.1, 3.6, -HALF / 2], (1, 0)))
    kids.append(torch("TorchColumnRight", [6.1, 3.6, -HALF / 2], (-1, 0)))
    return viz("dungeon_hall_start_prefab", dict(PLAIN, VizClass="Straight", SupressSign=True,
                                                 VisualizationsMustFollow=["dungeon_hall_end_prefab"],
                                                 StartTile=8, WeightingCurve=[[0, 0.25], [1, 0.5]]), kids)


def hall_end():
    kids = hall_common("Hall", -HALF, HALF - 1)
    kids += portal_wall("Portal", HALF - 1, HALF)
    # A rose window over the way out, glowing.
    kids.append(obj("RoseWindow", [0, 9.4, HALF - 1.05], [
        mesh("Cylinder", [4.2, 0.2, 4.2], TRIM, "stone", rot=[90, 0, 0]),
        mesh("Cylinder", [3.6, 0.22, 3.6], [0.35, 0.5, 0.9], rot=[90, 0, 0], emissive=[0.2, 0.32, 0.7],
             unlit=True, castsShadow=False),
        mesh("Cylinder", [1.4, 0.24, 1.4], [0.9, 0.3, 0.2], rot=[90, 0, 0], emissive=[0.7, 0.2, 0.1], unlit=True,
             castsShadow=False),
        mesh("Box", [3.6, 0.14, 0.26], TRIM, "stone"),
        mesh("Box", [0.14, 3.6, 0.26], TRIM, "stone")]))
    kids.append(chandelier("Chandelier", [0, 8.6, 0]))
    kids.append(torch("TorchColumnLeft", [-6.1, 3.6, HALF / 2], (1, 0)))
    kids.append(torch("TorchColumnRight", [6.1, 3.6, HALF / 2], (-1, 0)))
    return viz("dungeon_hall_end_prefab", dict(PLAIN, VizClass="MultiTile", SupressSign=True), kids)


TREASURE_W = 8.6
TREASURE_H = 8.0


def pedestal(name, x, z, kind):
    top = 1.2
    comps = [mesh("Box", [1.3, top, 1.3], [0.5, 0.46, 0.44], "stone", [0.4, 0.3], offset=[0, top / 2, 0]),
             mesh("Box", [1.5, 0.18, 1.5], GOLD, "metal", offset=[0, top + 0.09, 0]),
             mesh("Box", [1.5, 0.18, 1.5], GOLD, "metal", offset=[0, 0.09, 0], castsShadow=False)]
    glint = [0.25, 0.18, 0.05]
    if kind == "coins":
        comps.append(mesh("Sphere", [1.1, 0.5, 1.1], GOLD, "metal", offset=[0, top + 0.35, 0], emissive=glint))
    elif kind == "chest":
        comps.append(mesh("Box", [1.0, 0.55, 0.7], [0.45, 0.25, 0.12], "wood", offset=[0, top + 0.46, 0]))
        comps.append(mesh("Cylinder", [0.7, 1.0, 0.7], [0.45, 0.25, 0.12], "wood", rot=[0, 0, 90],
                          offset=[0, top + 0.74, 0]))
        comps.append(mesh("Box", [1.04, 0.1, 0.74], GOLD, "metal", offset=[0, top + 0.7, 0], emissive=glint))
    elif kind == "goblet":
        comps.append(mesh("Cylinder", [0.5, 0.12, 0.5], GOLD, "metal", offset=[0, top + 0.24, 0]))
        comps.append(mesh("Cylinder", [0.12, 0.5, 0.12], GOLD, "metal", offset=[0, top + 0.5, 0]))
        comps.append(mesh("Sphere", [0.55, 0.45, 0.55], GOLD, "metal", offset=[0, top + 0.88, 0], emissive=glint))
    else:  # gem
        comps.append(mesh("Sphere", [0.6, 0.8, 0.6], [0.3, 0.9, 0.6], offset=[0, top + 0.55, 0],
                          emissive=[0.1, 0.45, 0.3], castsShadow=False))
    return obj(name, [x, 0, z], comps)


def treasure_room():
    kids = [floor_slab("Floor", -HALF, HALF, -HALF, HALF)]
    kids += runners("Lane", -HALF, HALF, [0.66, 0.6, 0.5])
    kids.append(span("Carpet", -1.3, 1.3, 0.02, 0.05, -HALF, HALF, RED, "noise", [0.5, 4], castsShadow=False))
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(span(f"CarpetGold{n}", s * 1.3 - 0.08, s * 1.3 + 0.08, 0.02, 0.055, -HALF, HALF, GOLD,
                         "metal", [0.1, 4], castsShadow=False))
        x0, x1 = sorted((s * TREASURE_W, s * (TREASURE_W + 1)))
        kids.append(wall_span(f"RoomWall{n}", x0, x1, 0, TREASURE_H, -HALF + 1, HALF - 1))
        ix0, ix1 = sorted((s * (TREASURE_W - 0.15), s * TREASURE_W))
        kids.append(span(f"GoldTrimLow{n}", ix0, ix1, 0.4, 0.7, -HALF + 1, HALF - 1, GOLD, "metal", [4, 0.1],
                         emissive=[0.12, 0.08, 0.02]))
        kids.append(span(f"GoldTrimHigh{n}", ix0, ix1, 6.6, 6.9, -HALF + 1, HALF - 1, GOLD, "metal", [4, 0.1],
                         emissive=[0.12, 0.08, 0.02]))
        kids.append(span(f"Dais{n}", *sorted((s * WALL_IN, s * TREASURE_W)), 0.0, 0.3, -HALF + 1, HALF - 1,
                         [0.5, 0.44, 0.38], "stone", [1, 3], castsShadow=False))
        for k, (z, kind) in enumerate(((-5.5, "chest" if s < 0 else "goblet"), (0.0, "coins"),
                                       (5.5, "gem" if s < 0 else "chest"))):
            kids.append(pedestal(f"Pedestal{n}{k}", s * 7.4, z, kind))
        for k, z in enumerate((-2.75, 2.75)):
            kids.append(obj(f"CoinHeap{n}{k}", [s * 8.1, 0.3, z], [
                mesh("Sphere", [1.1, 0.45, 1.4], GOLD, "metal", emissive=[0.2, 0.14, 0.04])]))
        kids.append(obj(f"Pilaster{n}", [s * (TREASURE_W - 0.2), 0, 0], [
            mesh("Box", [0.5, TREASURE_H, 0.9], PILLAR_COL, "stone", [0.2, 1.5], offset=[0, TREASURE_H / 2, 0]),
            mesh("Box", [0.6, 0.3, 1.0], GOLD, "metal", offset=[0, TREASURE_H - 1.0, 0])]))
    kids += portal_wall("PortalIn", -HALF, -HALF + 1, TREASURE_H, TREASURE_W)
    kids += portal_wall("PortalOut", HALF - 1, HALF, TREASURE_H, TREASURE_W)
    kids += entry_pillars()
    kids.append(ceiling("Ceiling", -HALF, HALF, -HALF, HALF, y=TREASURE_H, color=[0.3, 0.24, 0.2]))
    for k, z in enumerate((-4.5, 0.0, 4.5)):
        kids.append(beam(f"Beam{k}", z, y=TREASURE_H, x0=-TREASURE_W, x1=TREASURE_W, color=[0.45, 0.3, 0.16]))
        kids.append(span(f"BeamGold{k}", -TREASURE_W, TREASURE_W, TREASURE_H - 0.6, TREASURE_H - 0.52, z - 0.36,
                         z + 0.36, GOLD, "metal", [4, 0.1], castsShadow=False))
    # A golden glow hangs over the middle; two torches light the pedestals.
    kids.append(obj("GoldenLamp", [0, 6.4, 0], [
        mesh("Sphere", [1.2, 1.2, 1.2], GOLD, "metal", emissive=[0.6, 0.45, 0.15]),
        mesh("Cylinder", [0.08, 1.6, 0.08], GOLD, "metal", offset=[0, 1.2, 0]),
        {"type": "Light", "kind": "Point", "color": [1.0, 0.8, 0.45], "intensity": 1.4, "range": 14}]))
    kids.append(torch("TorchLeft", [-(TREASURE_W - 0.45), 3.8, -2.75], (1, 0)))
    kids.append(torch("TorchRight", [TREASURE_W - 0.45, 3.8, 2.75], (-1, 0)))
    return viz("dungeon_treasure_room_01_prefab", dict(PLAIN, VizClass="Treasure", FillWithTreasure=True,
                                                       SupressSign=True, StartTile=15), kids)


# ---------------------------------------------------------------------------------------------
# Obstacle, trap and critter corridors: the corridor and the fixed parts; the hazards follow.

def hazard_fields(cls, **kw):
    # The hazard comes at the centre; a distance sign would clash with the housings.
    d = dict(NO_REZ, VizClass=cls, InvalidPickUpPositions=list(MID_ROW), SupressSign=True)
    d.update(kw)
    return d


def obstacle_lowbeam():
    kids = base_corridor()
    kids.append(hazard_stripes("WarningNear", -5.0))
    kids.append(hazard_stripes("WarningFar", 5.0))
    # A collapsed ceiling: broken beams hanging at the walls, rubble below.
    # A cracked beam sagging in the middle, one broken end dangling at each wall.
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(obj(f"SaggingBeam{n}", [s * 3.0, 5.72, 2.5], [
            mesh("Box", [6.0, 0.45, 0.6], TIMBER, "wood", [1, 2])], rot=[0, 0, s * 5]))
        kids.append(obj(f"DanglingEnd{n}", [s * 5.55, 4.9, -3.0 * s], [
            mesh("Box", [0.45, 2.2, 0.5], TIMBER, "wood", [0.3, 1])], rot=[18 * s, 0, 0]))
    kids.append(rubble("RubbleLeft", [-5.75, 0, -3.0], 0.7, seed=1))
    kids.append(rubble("RubbleRight", [5.75, 0, 2.4], 0.75, seed=2))
    kids.append(span("CeilingHole", -2.5, 2.5, WALL_H - 0.04, WALL_H, -1.5, 1.5, DARK, castsShadow=False))
    kids.append(side_torch("TorchLeft", -1, -7))
    kids.append(side_torch("TorchRight", 1, 7))
    # The obstacle: a fallen beam across every lane at chest height. Slide under it (its collider
    # steps aside while the knight slides) or jump high over it.
    beam_obj = obj("Beam", [0, 2.1, 0], [mesh("Box", [11.6, 1.8, 0.8], TIMBER, "wood", [4, 1]),
                                         {"type": "Collider", "shape": "Box", "size": [11.6, 1.8, 0.8]},
                                         obstacle()], layer=HAZARD_LAYER)
    dodge = volume("DodgeSlide", (0, 1.5, -7), (12, 3, 1), "MoveTrigger", intent="Slide")
    slot = obj("ObstacleSlot", [0, 0, 0], [{"type": "DisableCollisionOnSlide", "colliders": ["Beam"]}], [beam_obj, dodge])
    kids.append(slot)
    return viz("dungeon_obstacle_lowbeam_prefab", hazard_fields("Obstacle", StartTile=4), kids)


def obstacle_block():
    kids = base_corridor()
    kids.append(hazard_stripes("WarningNear", -6.0))
    for i, (x, z, s) in enumerate(((-5.75, -1.5, 0.75), (5.75, 1.0, 0.75), (-5.8, 5.5, 0.6), (5.8, -6.0, 0.55))):
        kids.append(rubble(f"Rubble{i}", [x, 0, z], s, seed=i + 3))
    # Cracked wall patches and dust sifting down from a split in the ceiling.
    kids.append(broken_masonry("BrokenWallLeft", -WALL_IN, 0.5, 3.0, 1))
    kids.append(broken_masonry("BrokenWallRight", WALL_IN, -2.5, 2.2, 2))
    kids.append(obj("Dust", [0, WALL_H - 0.1, 0], [
        {"type": "ParticleEmitter", "playOnAwake": True, "rate": 10, "lifetime": 2.5, "speed": 0.3, "spread": 1.0,
         "gravity": 1.0, "size": 0.06, "color": [0.5, 0.45, 0.4, 0.5]}]))
    kids.append(beam("BeamMid", 3.0))
    kids.append(side_torch("TorchLeft", -1, -6))
    kids.append(side_torch("TorchRight", 1, 6))
    # The obstacle: a low wall of crates across every lane; jump it.
    crates = [obj(f"Crate{i}", [(i - 2) * 2.3, 0.65, 0], [mesh("Box", [2.2, 1.3, 1.2], [0.55, 0.38, 0.22], "wood", [1, 1])])
              for i in range(5)]
    block = obj("Block", [0, 0, 0], [{"type": "Collider", "shape": "Box", "size": [11.6, 1.3, 1.2], "center": [0, 0.65, 0]},
                                     obstacle()], crates, layer=HAZARD_LAYER)
    dodge = volume("DodgeJump", (0, 1.5, -5), (12, 3, 1), "MoveTrigger", intent="Jump", JumpSpeed=-17)
    kids.append(obj("ObstacleSlot", [0, 0, 0], None, [block, dodge]))
    return viz("dungeon_obstacle_block_prefab", hazard_fields("Obstacle", StartTile=2), kids)


def obstacle_lanes():
    kids = base_corridor()
    # Each lane gets a chevron pointing on: the obstacle will close some of them.
    for i, lane in enumerate(("Left", "Mid", "Right")):
        kids.append(floor_arrow(f"Arrow{lane}", [(i - 1) * LANE, 0.045, -5.5], 0, 1.6, 1.4, HAZARD))
    kids.append(hazard_stripes("WarningNear", -3.0))
    kids.append(span("DividerLeft", -LANE / 2 - 0.1, -LANE / 2 + 0.1, 0.0, 0.04, -2.5, HALF, HAZARD, castsShadow=False))
    kids.append(span("DividerRight", LANE / 2 - 0.1, LANE / 2 + 0.1, 0.0, 0.04, -2.5, HALF, HAZARD, castsShadow=False))
    kids.append(rubble("RubbleLeft", [-5.75, 0, 4.0], 0.7, seed=7))
    kids.append(beam("BeamMid", 0))
    kids.append(side_torch("TorchLeft", -1, -4))
    kids.append(side_torch("TorchRight", 1, 6))
    # The obstacle: rubble heaps close the left and middle lanes; the right one stays open.
    heaps = []
    for lane in (-1, 0):
        # Smashing one heap brings both down.
        heaps.append(obj(f"Heap{lane + 1}", [lane * LANE, 0, 1.5], [
            mesh("Box", [3.0, 3.2, 1.6], palette.OBSTACLE_STONE, "stone", [1, 1], offset=[0, 1.6, 0]),
            {"type": "Collider", "shape": "Box", "size": [3.0, 3.2, 1.6], "center": [0, 1.6, 0]},
            obstacle()], layer=HAZARD_LAYER, tag="MutualDestruction"))
    # Mana madness steps right twice: from any lane it ends in the open one.
    heaps.append(volume("DodgeRight1", (0, 1.5, -8), (12, 3, 1), "MoveTrigger", intent="ShiftRight"))
    heaps.append(volume("DodgeRight2", (0, 1.5, -4), (12, 3, 1), "MoveTrigger", intent="ShiftRight"))
    kids.append(obj("ObstacleSlot", [0, 0, 0], None, heaps))
    return viz("dungeon_obstacle_lanes_prefab", hazard_fields("Obstacle", StartTile=6), kids)


def slotted_wall(side, prefix, slots, z0=-HALF, z1=HALF):
    """A wall with openings: `slots` are (za, zb, ya, yb) holes. Pieces are cut around them, a dark
    housing behind each, and one layer-9 guard the full length keeps the wall fatal."""
    s = side
    x0, x1 = sorted((s * WALL_IN, s * (WALL_IN + 1)))
    kids = [obj(f"{prefix}Guard", [s * (WALL_IN + 0.5), WALL_H / 2, (z0 + z1) / 2], [box_collider([1, WALL_H, z1 - z0])],
                layer=WALL)]
    # Split along z at every slot edge; within each z band, cut out the slots' heights.
    cuts = sorted({z0, z1, *[v for sl in slots for v in sl[:2]]})
    piece = 0
    for za, zb in zip(cuts, cuts[1:]):
        holes = sorted((ya, yb) for (sa, sb, ya, yb) in slots if sa <= za and zb <= sb)
        y = 0.0
        for ya, yb in holes + [(WALL_H, WALL_H)]:
            if ya > y + 1e-6:
                kids.append(wall_span(f"{prefix}Piece{piece}", x0, x1, y, ya, za, zb, solid=False))
                piece += 1
            y = max(y, yb)
    for i, (sa, sb, ya, yb) in enumerate(slots):
        hx0, hx1 = sorted((s * (WALL_IN + 1), s * (WALL_IN + 2.2)))
        kids.append(span(f"{prefix}Housing{i}", hx0, hx1, ya - 0.2, yb + 0.2, sa - 0.2, sb + 0.2, DARK))
        fx0, fx1 = sorted((s * (WALL_IN - 0.08), s * WALL_IN))
        for k, (fy0, fy1) in enumerate(((ya - 0.16, ya), (yb, yb + 0.16))):
            kids.append(span(f"{prefix}Frame{i}{k}", fx0, fx1, fy0, fy1, sa - 0.1, sb + 0.1, IRON, "metal", [2, 0.1],
                             castsShadow=False))
    return kids


def critter_gork():
    kids = base_corridor(runner_color=[0.5, 0.47, 0.42])
    # A lair: gnawed bones along the walls, claw marks, a broken cage.
    for i, (x, z, a) in enumerate(((-5.6, -4.0, 20), (5.6, 2.0, -40), (-5.6, 5.5, 75), (5.6, -6.5, 10))):
        kids.append(obj(f"Bones{i}", [x, 0.1, z], [
            mesh("Capsule", [0.14, 0.4, 0.14], BONE, "noise", rot=[90, a, 0]),
            mesh("Capsule", [0.12, 0.32, 0.12], BONE, "noise", rot=[90, a + 70, 0], offset=[0.1, 0.05, 0.2]),
            mesh("Sphere", [0.45, 0.4, 0.5], BONE, "noise", offset=[0.0, 0.12, -0.35])]))
    for n, s in (("Left", -1), ("Right", 1)):
        marks = [mesh("Box", [0.02, 1.5, 0.1], [0.15, 0.1, 0.08], offset=[0, i * 0.05, i * 0.28],
                      rot=[25, 0, 0], castsShadow=False) for i in range(3)]
        kids.append(obj(f"ClawMarks{n}", [s * (WALL_IN - 0.01), 2.8, -1.0 * s], marks))
    kids.append(obj("BrokenCage", [-5.5, 0, 1.5], [
        mesh("Box", [0.9, 0.1, 1.4], IRON, "metal", offset=[0, 0.05, 0]),
        mesh("Cylinder", [0.07, 1.8, 0.07], IRON, "metal", offset=[0.35, 0.9, 0.6]),
        mesh("Cylinder", [0.07, 1.8, 0.07], IRON, "metal", offset=[0.35, 0.9, -0.6]),
        mesh("Cylinder", [0.07, 1.7, 0.07], IRON, "metal", offset=[-0.3, 0.8, 0.6], rot=[0, 0, 12])]))
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(obj(f"BonePile{n}", [s * 5.7, 0, -0.5 * s], [
            mesh("Sphere", [0.9, 0.5, 1.6], [0.6, 0.56, 0.48], "noise", offset=[0, 0.1, 0]),
            mesh("Sphere", [0.45, 0.42, 0.5], BONE, "noise", offset=[-s * 0.05, 0.45, 0.3]),
            mesh("Sphere", [0.4, 0.38, 0.45], BONE, "noise", offset=[s * 0.05, 0.38, -0.45]),
            mesh("Capsule", [0.12, 0.4, 0.12], BONE, "noise", offset=[0, 0.35, 0.9], rot=[80, 0, 10])]))
        kids.append(obj(f"Shackles{n}", [s * (WALL_IN - 0.05), 3.6, 4.0 * s], [
            mesh("Box", [0.1, 0.3, 0.3], IRON, "metal"),
            mesh("Cylinder", [0.05, 1.2, 0.05], IRON, "metal", offset=[-s * 0.06, -0.6, -0.2]),
            mesh("Cylinder", [0.05, 1.2, 0.05], IRON, "metal", offset=[-s * 0.06, -0.6, 0.2]),
            mesh("Cylinder", [0.3, 0.08, 0.3], IRON, "metal", offset=[-s * 0.08, -1.25, -0.2]),
            mesh("Cylinder", [0.3, 0.08, 0.3], IRON, "metal", offset=[-s * 0.08, -1.25, 0.2])]))
    kids.append(beam("BeamMid", 0))
    kids.append(side_torch("TorchLeft", -1, -6, color=[1.0, 0.45, 0.25], intensity=1.3))
    kids.append(side_torch("TorchRight", 1, 6, color=[1.0, 0.45, 0.25], intensity=1.3))
    # The gork walks a loop through all three lanes; its spline is its sibling in the slot.
    from critters import GORK_LOOP, patrol_spline
    kids.append(obj("CritterSlot", [0, 0, 0], None, [
        patrol_spline(GORK_LOOP),
        {"name": "Gork", "template": "Prefabs/Critters/Gork", "position": vec(GORK_LOOP[0])}]))
    return viz("dungeon_critter_gork_prefab", hazard_fields("Critter", StartTile=6), kids)


def critter_jelly():
    kids = base_corridor(runner_color=[0.48, 0.52, 0.46])
    for i, (x, z, s) in enumerate(((-5.3, -3.0, 1.3), (5.4, 1.5, 1.6), (-5.5, 6.0, 1.0), (5.5, -7.0, 0.9))):
        kids.append(obj(f"SlimePool{i}", [x, 0.0, z], [
            mesh("Sphere", [s * 1.2, 0.12, s * 1.6], SLIME, emissive=[0.06, 0.22, 0.05], castsShadow=False)]))
    for n, s in (("Left", -1), ("Right", 1)):
        drips = [mesh("Capsule", [0.12, 0.5 + 0.2 * i, 0.12], SLIME, offset=[0, -i * 0.3, i * 1.1 - 1.0],
                      emissive=[0.06, 0.22, 0.05], castsShadow=False) for i in range(3)]
        kids.append(obj(f"Drips{n}", [s * (WALL_IN - 0.04), 4.2, 2.0 * s], drips))
    kids.append(obj("SlimeGlow", [0, 1.2, 0], [
        {"type": "Light", "kind": "Point", "color": [0.45, 1.0, 0.45], "intensity": 0.9, "range": 10}]))
    kids.append(side_torch("TorchLeft", -1, -7))
    # The slot faces the knight, so the cube's lanes lie along its x (+x the knight's left).
    kids.append(obj("CritterSlot", [0, 0, 1.0], None, [
        {"name": "JellyCube", "template": "Prefabs/Critters/JellyCube"}], rot=[0, 180, 0]))
    return viz("dungeon_critter_jelly_prefab", hazard_fields("Critter", StartTile=10), kids)


def critter_mimic():
    kids = base_corridor()
    # Bait: a gilded niche on each side, coins spilled towards the middle of the tile.
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(obj(f"GildedArch{n}", [s * (WALL_IN - 0.06), 0, 0], [
            mesh("Box", [0.12, 4.2, 0.3], GOLD, "metal", offset=[0, 2.1, -1.6]),
            mesh("Box", [0.12, 4.2, 0.3], GOLD, "metal", offset=[0, 2.1, 1.6]),
            mesh("Box", [0.12, 0.3, 3.5], GOLD, "metal", offset=[0, 4.2, 0]),
            mesh("Box", [0.06, 3.9, 2.9], [0.16, 0.06, 0.05], offset=[0.04 * s, 1.95, 0], castsShadow=False)]))
        for k, z in enumerate((-1.0, 0.8)):
            kids.append(obj(f"Coins{n}{k}", [s * 5.4, 0.05, z], [
                mesh("Cylinder", [0.35, 0.05, 0.35], GOLD, "metal", emissive=[0.2, 0.14, 0.04], castsShadow=False),
                mesh("Cylinder", [0.35, 0.05, 0.35], GOLD, "metal", offset=[0.3, 0.0, 0.4],
                     emissive=[0.2, 0.14, 0.04], castsShadow=False)]))
    kids.append(beam("BeamMid", 0))
    kids.append(side_torch("TorchLeft", -1, -5))
    kids.append(side_torch("TorchRight", 1, 5))
    # The bait's chest in the middle lane, between the gilded niches.
    kids.append(obj("CritterSlot", [0, 0, 0], None, [
        {"name": "Mimic", "template": "Prefabs/Treasure/Mimic", "position": [0.0, 0.0, 1.0]}]))
    return viz("dungeon_critter_mimic_prefab", hazard_fields("Critter", StartTile=12), kids)


# ---------------------------------------------------------------------------------------------
# Path parts

def support_beam(level, depth, stone, texture, brace):
    """Piers under a tile reaching down into the dark; deeper levels get shorter ones, so all
    of them end at the same depth. No collider: nothing stands on them."""
    top = -1.0
    bottom = top - depth
    h = top - bottom
    kids = []
    darker = [c * 0.7 for c in stone]
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(obj(f"Pier{n}", [s * 5.0, (top + bottom) / 2, 0], [
            mesh("Box", [1.6, h, 1.6], stone, texture, [0.5, h / 4]),
            mesh("Box", [2.1, 0.8, 2.1], darker, texture, [0.6, 0.2], offset=[0, h / 2 - 0.4, 0])]))
        for k in range(int(h // 6)):
            kids.append(obj(f"Band{n}{k}", [s * 5.0, top - 4.0 - 6.0 * k, 0], [
                mesh("Box", [1.75, 0.3, 1.75], IRON, "metal", castsShadow=False)]))
    kids.append(obj("Girder", [0, top - 0.6, 0], [mesh("Box", [12.0, 1.2, 1.6], darker, texture, [3, 0.3])]))
    for k in range(3):
        y = top - 3.5 - 7.0 * k
        if y - 3 < bottom:
            break
        kids.append(obj(f"Brace{k}", [0, y, 0], [
            mesh("Box", [11.0, 0.5, 0.6], brace, "wood" if brace == TIMBER else "metal", [3, 0.2],
                 rot=[0, 0, 28 if k % 2 else -28])]))
    return obj(f"SupportBeam_{level}", None, None, kids)


SIGN_Z = -2.5  # between the pillars of every straight, clear of their torches


def distance_sign():
    """A board on an iron bar out of the right wall, turned towards the runner. The game writes
    the distance on the child "Label"."""
    yaw = 35.0
    a = math.radians(yaw)
    normal = (-math.sin(a), -math.cos(a))  # the board's face, towards the corridor and the runner
    centre = (5.6, 3.5, SIGN_Z)
    return obj("DistanceSign", None, [{"type": "DistanceSign"}], [
        obj("Board", list(centre), [
            mesh("Box", [1.2, 0.7, 0.1], [0.5, 0.36, 0.22], "wood", [1, 0.5]),
            mesh("Box", [1.26, 0.07, 0.12], GOLD, "metal", offset=[0, 0.36, 0], castsShadow=False),
            mesh("Box", [1.26, 0.07, 0.12], GOLD, "metal", offset=[0, -0.36, 0], castsShadow=False),
            mesh("Cylinder", [0.04, 0.42, 0.04], IRON, "metal", offset=[0.42, 0.58, 0]),
            mesh("Cylinder", [0.04, 0.42, 0.04], IRON, "metal", offset=[-0.42, 0.58, 0]),
            mesh("Box", [1.25, 0.08, 0.08], IRON, "metal", offset=[0.05, 0.8, 0])], rot=[0, yaw, 0]),
        obj("Bracket", [5.97, 4.0, SIGN_Z - 0.3], [mesh("Box", [0.1, 0.9, 0.25], IRON, "metal")]),
        obj("Label", [centre[0] + normal[0] * 0.12, centre[1], centre[2] + normal[1] * 0.12]),
    ])


def door_leaf(name, hinge_x, width, height, inward):
    """A door leaf whose object sits at its hinge; the leaf reaches `inward` (+1 towards +x) so it
    swings about its outer edge."""
    w2 = inward * width / 2
    parts = [mesh("Box", [width, height, 0.25], [0.42, 0.27, 0.16], "wood", [2, 2], offset=[w2, height / 2, 0])]
    for y in (1.0, height - 1.2):
        parts.append(mesh("Box", [width * 0.92, 0.22, 0.32], IRON, "metal", [2, 0.2],
                          offset=[w2 * 0.92, y, 0], castsShadow=False))
    parts.append(mesh("Cylinder", [0.5, 0.1, 0.5], GOLD, "metal", rot=[90, 0, 0],
                      offset=[inward * (width - 0.7), height * 0.5, -0.2], castsShadow=False))
    parts.append(mesh("Box", [0.3, height * 0.96, 0.34], IRON, "metal", offset=[inward * 0.15, height / 2, 0]))
    return obj(name, [hinge_x, 0, HALF], parts)


def brazier(name, pos):
    return obj(name, pos, [
        mesh("Cylinder", [0.3, 1.2, 0.3], IRON, "metal", offset=[0, 0.6, 0]),
        mesh("Cylinder", [1.0, 0.4, 1.0], IRON, "metal", offset=[0, 1.3, 0]),
        mesh("Sphere", [0.85, 0.35, 0.85], [0.3, 0.1, 0.05], offset=[0, 1.5, 0], emissive=[0.6, 0.15, 0.02]),
        mesh("Sphere", [0.55, 0.95, 0.55], FLAME, offset=[0, 1.85, 0], emissive=[1, 0.5, 0.15], unlit=True,
             castsShadow=False),
        mesh("Sphere", [0.3, 0.55, 0.3], [1, 0.95, 0.7], offset=[0, 1.8, 0], emissive=[1, 0.85, 0.5], unlit=True,
             castsShadow=False)], [
        obj("Fire", [0, 1.9, 0], [
            {"type": "Light", "kind": "Point", "color": TORCH_LIGHT, "intensity": 1.6, "range": 14},
            {"type": "TorchLightFlicker", "BaseIntensity": 1.6, "FlickerAmount": 0.25},
            {"type": "ParticleEmitter", "playOnAwake": True, "rate": 30, "lifetime": 0.7, "speed": 1.5,
             "spread": 0.3, "gravity": -1.0, "size": 0.18, "color": [1, 0.5, 0.12, 1]}])])


def throne():
    return obj("Throne", [0, 0, -17.0], None, [
        obj("Dais", [0, 0, 0], [
            mesh("Box", [7.0, 0.4, 4.0], [0.45, 0.42, 0.4], "stone", [1.5, 1], offset=[0, 0.2, 0]),
            mesh("Box", [5.0, 0.4, 3.0], [0.5, 0.47, 0.44], "stone", [1, 0.6], offset=[0, 0.6, -0.2]),
            mesh("Box", [5.1, 0.1, 3.1], GOLD, "metal", offset=[0, 0.82, -0.2], castsShadow=False)]),
        obj("Seat", [0, 0.8, -0.6], [
            mesh("Box", [2.2, 1.0, 1.6], [0.35, 0.22, 0.14], "wood", offset=[0, 0.5, 0]),
            mesh("Box", [1.9, 0.2, 1.4], RED, "noise", offset=[0, 1.1, 0.05]),
            mesh("Box", [2.2, 4.2, 0.35], [0.35, 0.22, 0.14], "wood", offset=[0, 2.1, -0.75]),
            mesh("Box", [1.7, 3.0, 0.1], RED, "noise", offset=[0, 2.3, -0.55]),
            mesh("Wedge", [2.2, 0.9, 0.36], GOLD, "metal", offset=[0, 4.65, -0.75], rot=[0, 90, 0]),
            mesh("Box", [0.3, 0.9, 1.5], [0.35, 0.22, 0.14], "wood", offset=[-1.2, 1.3, 0]),
            mesh("Box", [0.3, 0.9, 1.5], [0.35, 0.22, 0.14], "wood", offset=[1.2, 1.3, 0]),
            mesh("Sphere", [0.4, 0.4, 0.4], GOLD, "metal", offset=[-1.2, 4.4, -0.75]),
            mesh("Sphere", [0.4, 0.4, 0.4], GOLD, "metal", offset=[1.2, 4.4, -0.75]),
            mesh("Sphere", [0.5, 0.5, 0.5], [0.85, 0.15, 0.15], offset=[0, 3.9, -0.5], emissive=[0.4, 0.05, 0.05])]),
    ])


def knight_statue(name, x):
    stone = [0.58, 0.57, 0.56]
    s = 1 if x > 0 else -1
    return obj(name, [x, 0, -17.5], [
        mesh("Box", [1.8, 1.4, 1.8], [0.45, 0.42, 0.4], "stone", [0.5, 0.4], offset=[0, 0.7, 0]),
        mesh("Box", [1.9, 0.15, 1.9], GOLD, "metal", offset=[0, 1.45, 0], castsShadow=False),
        mesh("Capsule", [0.9, 1.2, 0.6], stone, "stone", [0.5, 0.5], offset=[0, 3.6, 0]),
        mesh("Capsule", [0.35, 0.7, 0.35], stone, "stone", offset=[-0.25, 2.2, 0]),
        mesh("Capsule", [0.35, 0.7, 0.35], stone, "stone", offset=[0.25, 2.2, 0]),
        mesh("Sphere", [0.6, 0.7, 0.6], stone, "stone", offset=[0, 5.2, 0]),
        mesh("Box", [0.12, 3.4, 0.12], stone, "stone", offset=[-s * 0.65, 3.2, 0.4]),
        mesh("Box", [0.6, 0.12, 0.12], stone, "stone", offset=[-s * 0.65, 4.0, 0.4]),
        mesh("Cylinder", [1.0, 1.2, 0.2], stone, "stone", rot=[90, 0, 0], offset=[s * 0.55, 3.5, 0.4]),
    ], rot=[0, 0, 0])


def starting_area():
    back, front = -20.0, -10.0
    room_w, room_h = 9.5, 10.0
    kids = []
    # The back chamber, behind the knight: the room's main body is its back wall.
    kids.append(obj("MainMesh", [0, room_h / 2, back + 0.5], [
        mesh("Box", [2 * room_w + 2, room_h, 1.0], WALL_COL, "brick", brick_scale(2 * room_w + 2, room_h),
             material=WALL_MATERIAL), box_collider([2 * room_w + 2, room_h, 1.0])], layer=WALL))
    kids.append(floor_slab("ChamberFloor", -room_w - 1, room_w + 1, back, front))
    for n, s in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted((s * room_w, s * (room_w + 1)))
        kids.append(wall_span(f"ChamberWall{n}", x0, x1, 0, room_h, back + 1, front))
        kids.append(wall_span(f"ChamberFront{n}", *sorted((s * WALL_IN, s * room_w)), 0, room_h, front - 1, front,
                              along="x"))
        kids.append(banner(f"Banner{n}", s * 4.6, back + 1.02, y_top=8.8, length=5.2, width=1.8,
                           color=RED if s < 0 else BLUE, facing=-1))
        kids.append(hall_column(f"ChamberColumn{n}", s * 8.0, -12.5, room_h - 1.0))
        kids.append(knight_statue(f"Statue{n}", s * 7.2))
    # Banners hang flat on the back wall, facing the knight.
    for b in kids:
        if b["name"].startswith("Banner"):
            b["rotation"] = [0, 90, 0]
            b["position"][2] = back + 1.05
    kids.append(span("ChamberOver", -WALL_IN, WALL_IN, WALL_H, room_h, front - 1, front, WALL_COL, "brick",
                     brick_scale(12, room_h - WALL_H), material=WALL_MATERIAL))
    kids.append(span("ChamberArch", -WALL_IN - 0.4, WALL_IN + 0.4, WALL_H - 0.4, WALL_H + 0.6, front - 1.2,
                     front + 0.05, TRIM, "stone", [3, 0.2]))
    kids.append(ceiling("ChamberCeiling", -room_w - 1, room_w + 1, back, front - 1, y=room_h))
    kids.append(throne())
    # The red carpet from the throne to the doors.
    kids.append(span("Carpet", -1.2, 1.2, 0.02, 0.06, -15.5, HALF - 0.2, RED, "noise", [0.5, 6], castsShadow=False))
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(span(f"CarpetGold{n}", s * 1.2 - 0.07, s * 1.2 + 0.07, 0.02, 0.065, -15.5, HALF - 0.2, GOLD,
                         "metal", [0.1, 6], castsShadow=False))
    # The doorway at the room's far end; the leaves swing out, away from the knight.
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(span(f"DoorPost{n}", *sorted((s * 5.3, s * 7.6)), 0, 7.2, HALF - 0.8, HALF + 0.8,
                         PILLAR_COL, "stone", [0.5, 1.5]))
    kids.append(span("DoorLintel", -7.6, 7.6, 5.9, 7.6, HALF - 0.8, HALF + 0.8, TRIM, "stone", [3, 0.4]))
    kids.append(obj("DoorCrest", [0, 6.75, HALF - 0.85], [
        mesh("Cylinder", [1.4, 0.1, 1.6], RED, "noise", rot=[90, 0, 0]),
        mesh("Cylinder", [1.6, 0.08, 1.8], GOLD, "metal", rot=[90, 0, 0], offset=[0, 0, 0.03])]))
    kids.append(door_leaf("LeftDoor", -5.15, 5.15, 5.9, 1))
    kids.append(door_leaf("RightDoor", 5.15, 5.15, 5.9, -1))
    kids.append(obj("DoorSound", [0, 2.5, HALF], [{"type": "AudioSource", "clip": "door_open", "volume": 0.9, "positional": True}]))
    # Light: braziers before the dais and a lamp over the throne.
    kids.append(brazier("BrazierLeft", [-3.9, 0, -13.6]))
    kids.append(brazier("BrazierRight", [3.9, 0, -13.6]))
    kids.append(obj("ThroneLamp", [0, 7.6, -16.0], [
        mesh("Cylinder", [1.6, 0.15, 1.6], IRON, "metal"),
        mesh("Cylinder", [0.08, 2.4, 0.08], IRON, "metal", offset=[0, 1.2, 0]),
        mesh("Sphere", [0.5, 0.6, 0.5], FLAME, offset=[0, 0.35, 0], emissive=[1, 0.6, 0.25], unlit=True,
             castsShadow=False),
        {"type": "Light", "kind": "Point", "color": [1.0, 0.72, 0.42], "intensity": 1.4, "range": 12},
        {"type": "TorchLightFlicker", "BaseIntensity": 1.4, "FlickerAmount": 0.1}]))
    root = {"type": "StartingArea", "LeftDoor": "LeftDoor", "RightDoor": "RightDoor", "DoorSound": "DoorSound",
            "MainMesh": "MainMesh", "OpenSpeed": 1}
    return obj("StartingArea", None, [root], kids)


def path_tile():
    return {"name": "PathTile", "tag": "PathTile", "components": [{"type": "PathTile"}]}


def level_materials():
    return {"name": "LevelMaterials", "components": [{"type": "LevelMaterials", "High": "brick", "Middle": "stone",
                                                       "Low": "noise"}]}


# ---------------------------------------------------------------------------------------------
# Checks

SHAPES = {"Box", "Cylinder", "Sphere", "Capsule", "Plane", "Ramp", "Wedge"}
TEXTURES = {"checker", "stone", "brick", "wood", "noise", "metal", "lava", "flagstone", "rough"}


def mat_mul(a, b):
    return [[sum(a[i][k] * b[k][j] for k in range(3)) for j in range(3)] for i in range(3)]


def euler_matrix(d):
    # R = Ry * Rx * Rz, as the engine composes Euler angles.
    x, y, z = (math.radians(v) for v in d)
    rx = [[1, 0, 0], [0, math.cos(x), -math.sin(x)], [0, math.sin(x), math.cos(x)]]
    ry = [[math.cos(y), 0, math.sin(y)], [0, 1, 0], [-math.sin(y), 0, math.cos(y)]]
    rz = [[math.cos(z), -math.sin(z), 0], [math.sin(z), math.cos(z), 0], [0, 0, 1]]
    return mat_mul(ry, mat_mul(rx, rz))


class Frame:
    def __init__(self, rot=None, pos=(0, 0, 0)):
        self.rot = rot or [[1, 0, 0], [0, 1, 0], [0, 0, 1]]
        self.pos = list(pos)

    def child(self, pos, euler):
        p = self.apply(pos)
        return Frame(mat_mul(self.rot, euler_matrix(euler)), p)

    def apply(self, p):
        return [self.pos[i] + sum(self.rot[i][k] * p[k] for k in range(3)) for i in range(3)]


def box_corners(half):
    return [[sx * half[0], sy * half[1], sz * half[2]] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]


def aabb(frame, centre, half, rot=None):
    f = frame.child(centre, rot or [0, 0, 0])
    pts = [f.apply(c) for c in box_corners(half)]
    return [min(p[i] for p in pts) for i in range(3)], [max(p[i] for p in pts) for i in range(3)]


def walk(node, frame, visit, path=""):
    f = frame.child(node.get("position", [0, 0, 0]), node.get("rotation", [0, 0, 0]))
    here = f"{path}/{node.get('name', '?')}"
    visit(node, f, here)
    for kid in node.get("children", []):
        walk(kid, f, visit, here)


def finite_numbers(value, where, errors):
    if isinstance(value, bool):
        return
    if isinstance(value, (int, float)):
        if not math.isfinite(value):
            errors.append(f"{where}: number not finite")
    elif isinstance(value, dict):
        for k, v in value.items():
            finite_numbers(v, f"{where}.{k}", errors)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            finite_numbers(v, f"{where}[{i}]", errors)


def mesh_extent(m):
    shape = m.get("shape", "Box")
    size = m.get("size", [1, 1, 1])
    half = [size[0] / 2, size[1] / 2, size[2] / 2]
    if shape == "Capsule":
        half[1] = size[1]
    if shape == "Plane":
        half[1] = 0.0
    return half


def collider_extent(c):
    shape = c.get("shape", "Box")
    if shape == "Box":
        size = c.get("size", [1, 1, 1])
        return [size[0] / 2, size[1] / 2, size[2] / 2]
    r = c.get("radius", 0.5)
    if shape == "Sphere":
        return [r, r, r]
    return [r, max(c.get("height", 2.0) / 2, r), r]


def overlaps(lo, hi, region):
    (x0, x1), (y0, y1), (z0, z1) = region
    return lo[0] < x1 and hi[0] > x0 and lo[1] < y1 and hi[1] > y0 and lo[2] < z1 and hi[2] > z0


class TileRules:
    """What must stay clear on a tile: the lanes (nothing between the floor and head height) and
    the corridor (no wall collider). Rectangles in x/z; `floor(z)` is the floor height."""

    def __init__(self, lanes, corridor, floor=lambda z: 0.0, allowed=(), tolerance=0.08):
        self.lanes, self.corridor, self.floor = lanes, corridor, floor
        self.allowed, self.tolerance = allowed, tolerance


STRAIGHT_LANES = [((-5, 5), (-HALF, HALF))]
STRAIGHT_CORRIDOR = [((-5.9, 5.9), (-HALF, HALF))]


def turn_rules(exits):
    lanes = [((-5, 5), (-HALF, 5))]
    corridor = [((-5.9, 5.9), (-HALF, 5.9))]
    for side in exits:
        if side == "N":
            lanes.append(((-5, 5), (-5, HALF)))
            corridor.append(((-5.9, 5.9), (-5.9, HALF)))
        if side == "W":
            lanes.append(((-HALF, 5), (-5, 5)))
            corridor.append(((-HALF, 5.9), (-5.9, 5.9)))
        if side == "E":
            lanes.append(((-5, HALF), (-5, 5)))
            corridor.append(((-5.9, HALF), (-5.9, 5.9)))
    return TileRules(lanes, corridor)


def check_template(path, node, rules, errors, warnings):
    finite_numbers(node, path, errors)
    counts = {"mesh": 0, "light": 0}

    def visit(o, f, where):
        if not isinstance(o.get("name"), str) or not o["name"]:
            errors.append(f"{where}: object without a name")
        comps = o.get("components", [])
        layer = o.get("layer", 0)
        for c in comps:
            t = c.get("type")
            if t == "MeshRenderer":
                counts["mesh"] += 1
                if c.get("shape", "Box") not in SHAPES:
                    errors.append(f"{where}: unknown shape {c.get('shape')}")
                if c.get("texture") and c["texture"] not in TEXTURES:
                    errors.append(f"{where}: unknown texture {c['texture']}")
                # The hazards in their slots stand in the lanes on purpose.
                in_slot = any(slot in where for slot in ("/ObstacleSlot", "/TrapSlot", "/CritterSlot"))
                if rules and not in_slot and not any(a in where for a in rules.allowed):
                    lo, hi = aabb(f, c.get("offset", [0, 0, 0]), mesh_extent(c), c.get("meshRotation"))
                    for (xr, zr) in rules.lanes:
                        zs = [max(lo[2], zr[0]), min(hi[2], zr[1])]
                        if zs[0] >= zs[1]:
                            continue
                        fl = [rules.floor(z) for z in (zs[0], zs[1])]
                        region = (xr, (max(fl) + rules.tolerance, min(fl) + 5.0), zr)
                        if overlaps(lo, hi, region):
                            errors.append(f"{where}: mesh in the lanes ({fmt(lo)}..{fmt(hi)})")
                            break
            elif t == "Collider":
                if rules and layer == WALL:
                    lo, hi = aabb(f, c.get("center", [0, 0, 0]), collider_extent(c))
                    for (xr, zr) in rules.corridor:
                        fl = [rules.floor(z) for z in zr]
                        region = (xr, (min(fl) + 0.1, max(fl) + 5.0), zr)
                        if overlaps(lo, hi, region):
                            errors.append(f"{where}: wall collider in the corridor ({fmt(lo)}..{fmt(hi)})")
                            break
            elif t == "Light":
                counts["light"] += 1
            elif t == "TorchLightFlicker":
                if not any(k.get("type") == "Light" for k in comps):
                    errors.append(f"{where}: torch flicker without a light on its object")
    walk(node, Frame(), visit)
    if counts["light"] > 3:
        errors.append(f"{path}: {counts['light']} point lights")
    if counts["mesh"] > 110:
        warnings.append(f"{path}: {counts['mesh']} meshes")
    return counts


def fmt(v):
    return "(" + ", ".join(f"{x:.2f}" for x in v) + ")"


def check_floor_cover(path, node, rects, errors):
    """Level tiles: layer-8 boxes cover the walkable rectangles with their top at y=0."""
    boxes = []

    def visit(o, f, where):
        if o.get("layer") == FLOOR:
            for c in o.get("components", []):
                if c.get("type") == "Collider":
                    boxes.append(aabb(f, c.get("center", [0, 0, 0]), collider_extent(c)))
    walk(node, Frame(), visit)
    for (xr, zr) in rects:
        for i in range(11):
            for j in range(11):
                x = xr[0] + (xr[1] - xr[0]) * i / 10
                z = zr[0] + (zr[1] - zr[0]) * j / 10
                if not any(lo[0] <= x <= hi[0] and lo[2] <= z <= hi[2] and abs(hi[1]) < 1e-3 for lo, hi in boxes):
                    errors.append(f"{path}: no floor at ({x:.1f}, {z:.1f})")
                    return


def check_all(terrain, parts):
    errors, warnings, report = [], [], []
    folder = "Prefabs/Dungeons/Terrain/"
    turn_exits = {"lturn": ["W"], "rturn": ["E"], "tjunction": ["W", "E"], "leftt": ["W", "N"],
                  "rightt": ["E", "N"]}
    for path, node in terrain.items():
        name = path[len(folder):]
        comps = [c for c in node.get("components", []) if c.get("type") == "TileVisualization"]
        if len(comps) != 1:
            errors.append(f"{path}: needs one TileVisualization")
        kind = next((k for k in turn_exits if f"_{k}_" in name), None)
        if kind:
            rules = turn_rules(turn_exits[kind])
        elif "stairs" in name:
            rise = -5.0 if "down" in name else 5.0
            # The steps only show; their noses stand up to a sixth of a unit above the slope.
            rules = TileRules(STRAIGHT_LANES, STRAIGHT_CORRIDOR, lambda z, r=rise: r * (z + HALF) / TILE,
                              tolerance=0.2)
        else:
            rules = TileRules(STRAIGHT_LANES, STRAIGHT_CORRIDOR)
        counts = check_template(path, node, rules, errors, warnings)
        if "stairs" not in name:
            check_floor_cover(path, node, rules.lanes, errors)
        for slot in (("obstacle", "ObstacleSlot"), ("CONST_", "TrapSlot"), ("critter", "CritterSlot")):
            if slot[0] in name and not any(k.get("name") == slot[1] for k in node.get("children", [])):
                errors.append(f"{path}: no {slot[1]}")
        report.append(f"  {name}: {counts['mesh']} meshes, {counts['light']} lights")
    for path, node in parts.items():
        rules = None
        if path.endswith("StartingArea"):
            rules = TileRules([((-5, 5), (-1, HALF))], STRAIGHT_CORRIDOR, allowed=("LeftDoor", "RightDoor"))
        elif path.endswith("DistanceSign"):
            rules = TileRules([((-5, 5), (-HALF, HALF))], STRAIGHT_CORRIDOR)
        counts = check_template(path, node, rules, errors, warnings)
        report.append(f"  {path}: {counts['mesh']} meshes, {counts['light']} lights")
        if path.startswith("Prefabs/Path/SupportBeam"):
            def no_colliders(o, f, where):
                if any(c.get("type") == "Collider" for c in o.get("components", [])) or o.get("layer"):
                    errors.append(f"{where}: support beams carry no collider or layer")
            walk(node, Frame(), no_colliders)
    sa = parts["Prefabs/Path/StartingArea"]
    for child in ("LeftDoor", "RightDoor", "DoorSound", "MainMesh"):
        if not any(k.get("name") == child for k in sa.get("children", [])):
            errors.append(f"StartingArea: no child {child}")
    for door in (k for k in sa["children"] if k["name"] in ("LeftDoor", "RightDoor")):
        if "rotation" in door or any(c.get("type") == "Collider" for c in door.get("components", [])):
            errors.append(f"{door['name']}: doors start unrotated and carry no collider")
    sign = parts["Prefabs/Path/DistanceSign"]
    if not any(k.get("name") == "Label" for k in sign.get("children", [])):
        errors.append("DistanceSign: no Label child")
    return errors, warnings, report


# ---------------------------------------------------------------------------------------------

def terrain_templates():
    import traps  # the trap corridors, built from the blocks above
    tiles = [straight_01(), straight_02(), straight_03()] + turns() + [
        stairs("dungeon_downstairs_01_prefab", "down"), stairs("dungeon_upstairs_01_prefab", "up"),
        hall_start(), hall_end(), treasure_room(),
        obstacle_lowbeam(), obstacle_block(), obstacle_lanes()] + traps.trap_templates() + [
        critter_gork(), critter_jelly(), critter_mimic()]
    return {f"Prefabs/Dungeons/Terrain/{t['name']}": t for t in tiles}


def part_templates():
    stone = [0.42, 0.4, 0.38]
    return {
        "Prefabs/Path/PathTile": path_tile(),
        "Prefabs/Path/SupportBeam_High": support_beam("High", 35.0, stone, "stone", TIMBER),
        "Prefabs/Path/SupportBeam_Middle": support_beam("Middle", 30.0, [0.45, 0.36, 0.32], "brick", IRON),
        "Prefabs/Path/SupportBeam_Low": support_beam("Low", 25.0, [0.32, 0.31, 0.3], "noise", IRON),
        "Prefabs/Path/DistanceSign": distance_sign(),
        "Prefabs/Path/StartingArea": starting_area(),
        "Prefabs/Path/LevelMaterials": level_materials(),
    }


def dress(templates):
    """The look's pass over built templates: the plain stone parts take their level's
    materials, and whatever can kill the knight wears the hazard (or critter) rim."""
    side = lambda c: tuple(round(x * 0.94, 4) for x in c)
    authored = {tuple(FLOOR_BASE): palette.FLOOR, tuple(RUNNER): palette.RUNNER, side(RUNNER): palette.RUNNER,
                tuple(RUNNER_ALT): palette.RUNNER, side(RUNNER_ALT): palette.RUNNER,
                tuple(CEILING): palette.CEILING, tuple(TRIM): palette.TRIM, tuple(PILLAR_COL): palette.PILLAR}
    for t in templates.values():
        palette.mark_role(t, palette.HAZARD, {HAZARD_LAYER})
        palette.brighten_hazard_iron(t, IRON)
        palette.name_level_materials(t, authored)


def main():
    terrain, parts = terrain_templates(), part_templates()
    trails.add_trail_points(terrain)
    dress(terrain)
    dress(parts)
    errors, warnings, report = check_all(terrain, parts)
    for w in warnings:
        print("warning:", w)
    if errors:
        for e in errors:
            print("error:", e)
        sys.exit(1)
    if "-v" in sys.argv:
        print("\n".join(report))
    write("templates/dungeon_terrain.json", {"templates": terrain})
    write("templates/dungeon_parts.json", {"templates": parts})


if __name__ == "__main__":
    main()
