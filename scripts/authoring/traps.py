"""The trap corridors of the dungeon and their machinery, for dungeon.py to write.

Each trap tile is a corridor (walls, floor, lights, the fixed housings) with its machinery under a
child named "TrapSlot": the parts that kill (on the hazard layer, 10), the volumes that start them
(on the trigger layer, 12), their tweens and sounds. One look should tell the player what to do:

- spikes      "CONST_dungeon_straight_spike_01": three rows rise from the floor plates, farthest
              first, and stay up two seconds: jump the plates.
- pendulum    "CONST_dungeon_straight_pendulum_01": a blade sweeps across every lane, its edge at
              chest height at the bottom of the swing: slide under it.
- wall blades "CONST_dungeon_straight_wall_blades_01": saws slide out of both walls at head height
              and meet past the middle: slide under them (or jump them).
- wall press  "CONST_dungeon_wall_press_01": both walls of the bay slam in as the knight comes and
              stop short of the middle: keep to the middle lane.
- blade drums "CONST_dungeon_straight_CWOD_moving_01": two spinning drums on a carriage block two
              lanes; the carriage slides over and opens the other side: take the open lane.
- ram         "CONST_dungeon_ram_lower_01": a low ram thrusts across every lane from the left wall:
              jump it, or pass while it is drawn back.
- portcullis  "CONST_dungeon_straight_portcullis_01": the gate drops as the knight comes and stops
              a slide's height above the floor: slide under it.

Deadly edges are bright steel with a faint red glow; gold chevrons mark a safe lane where there is
one; ochre stripes on the floor come before every trap."""
import math

import dungeon as d
from dungeon import HALF, HAZARD_LAYER, IRON, LANE, TIMBER, TRIGGER_LAYER, WALL_H, WALL_IN
from shapes import box_collider, mesh, obj, span, vec

STEEL = [0.78, 0.79, 0.83]
EDGE = [0.7, 0.7, 0.74]
EDGE_GLOW = [0.12, 0.012, 0.012]  # what kills glows a little red
DRUM = [0.3, 0.26, 0.24]
SMASH = "Prefabs/Effects/ObstacleSmash"


# ---------------------------------------------------------------------------------------------
# Building blocks of the machinery

def smashable(**fields):
    """What a rampage, mana madness, a shield or charged lightning can smash (never the sword)."""
    comp = {"type": "AbstractTrap", "ScoreValue": 50, "DestructionEffect": SMASH}
    comp.update(fields)
    return comp


def trap_fields(kind, **fields):
    """A trap kind's own component, carrying the smash fields of every trap."""
    comp = smashable(**fields)
    comp["type"] = kind
    return comp


def sound(clip, loop=False, volume=1.0):
    return {"type": "AudioSource", "clip": clip, "loop": loop, "positional": True, "volume": volume}


def tween(start, path, duration, loops=-1, **kw):
    """A position tween from `start` through `path`, equal time per leg; repeated points hold."""
    t = {"type": "Tween", "property": "position", "from": vec(start), "path": [vec(p) for p in path],
         "duration": duration, "loops": loops}
    t.update(kw)
    return t


def start_volume(name, z, kind, size=(12, 3, 2), **fields):
    """A trigger volume across the corridor that the knight's own trigger runs into."""
    comp = {"type": kind}
    comp.update(fields)
    return obj(name, [0, size[1] / 2, z], [{"type": "Collider", "shape": "Box", "size": list(size), "isTrigger": True},
                                           comp], layer=TRIGGER_LAYER)


def auto_play(offset):
    """The tile's own start: `offset` seconds from the moment the knight would reach its centre."""
    return {"type": "AutoPlay", "DelayOffset": offset}


def safe_lane_arrows(prefix, x, zs):
    return [d.floor_arrow(f"{prefix}{i}", [x, 0.045, z], 0, 1.6, 1.3) for i, z in enumerate(zs)]


# ---------------------------------------------------------------------------------------------
# The corridor shell shared by the traps

def trap_corridor(walls=None, ceiling_parts=None, with_cornice=True):
    kids = [d.floor_slab("Floor", -WALL_IN - 3, WALL_IN + 3, -HALF, HALF)]
    kids += d.runners("Lane", -HALF, HALF, [0.52, 0.5, 0.48])
    kids += walls if walls is not None else d.corridor_walls()
    kids += d.skirting() + (d.cornice() if with_cornice else [])
    if ceiling_parts is None:
        kids.append(d.ceiling("Ceiling", -WALL_IN - 1, WALL_IN + 1, -HALF, HALF))
    else:
        kids += ceiling_parts
    kids += d.entry_pillars()
    return kids


def trap(name, trap_type, kids, machinery, traps, start=0, root_comps=(), **kw):
    """The trap tile: corridor `kids`, the `machinery` under TrapSlot, `traps` named in TrapList."""
    kids = kids + [obj("TrapSlot", [0, 0, 0], None, machinery)]
    fields = d.hazard_fields("Trap", VizTrapType=trap_type, StartTile=start, TrapList=list(traps), **kw)
    node = d.viz(name, fields, kids)
    node["components"] += list(root_comps)
    return node


# ---------------------------------------------------------------------------------------------
# Spikes

SPIKE_ROWS = (4.0, 0.0, -4.0)  # farthest first: the order they rise in


def spike_group(z):
    """One row of spikes, authored up; the trap sinks it below the floor when the tile is spawned."""
    spikes = []
    for row, dz in enumerate((-0.35, 0.35)):
        for i in range(10):
            x = -4.95 + i * 1.1 + (0.3 if row else 0.0)
            spikes.append(mesh("Wedge", [0.34, 1.3, 0.34], EDGE, "metal", offset=[x, 0.65, dz],
                               rot=[0, 90 if (i + row) % 2 else 0, 0], emissive=EDGE_GLOW))
    base = mesh("Box", [10.6, 0.2, 1.3], IRON, "metal", [4, 0.5], offset=[0, -0.1, 0])
    return obj("trap_spikes_prefab", [0, 0, z], [base] + spikes + [box_collider([10.6, 1.3, 1.2], [0, 0.65, 0])],
               layer=HAZARD_LAYER)


def trap_spikes():
    kids = trap_corridor()
    # Perforated plates where the rows rise, and a warning band before them.
    for i, z in enumerate(SPIKE_ROWS):
        kids.append(span(f"SpikePlate{i}", -5.2, 5.2, 0.0, 0.045, z - 0.8, z + 0.8, [0.3, 0.3, 0.32], "checker",
                         [6.5, 1.0], castsShadow=False))
        kids.append(span(f"SpikePlateRim{i}", -5.4, 5.4, 0.0, 0.035, z - 0.95, z + 0.95, IRON, "metal", [3, 1],
                         castsShadow=False))
    kids.append(d.hazard_stripes("WarningNear", -7.0))
    kids.append(obj("Stain", [-2.2, 0.05, 2.0], [mesh("Cylinder", [1.3, 0.01, 0.9], [0.25, 0.03, 0.03],
                                                       castsShadow=False)]))
    kids.append(d.side_torch("TorchLeft", -1, -2.0))
    kids.append(d.side_torch("TorchRight", 1, 2.0))
    machinery = [obj("SpikeTrap", [0, 0, 0], [trap_fields("Spikes"), sound("trap_spikes", volume=0.9)],
                     [spike_group(z) for z in SPIKE_ROWS])]
    # The rows go up as the knight comes into view of them and stay up while it crosses.
    return trap("CONST_dungeon_straight_spike_01", "SpikeTrap", kids, machinery, ["SpikeTrap"], 3,
                root_comps=[auto_play(-1.5)], InvalidPickUpPositions=[1, 2, 3] + d.MID_ROW + [19, 20, 21])


# ---------------------------------------------------------------------------------------------
# Pendulum

PIVOT_Y = 10.0
BLADE_DROP = 8.35  # pivot to blade centre: the edge passes 1.15 above the floor


def pendulum():
    blade = obj("PendulumBlade", [0, -BLADE_DROP, 0], [
        mesh("Box", [2.6, 0.6, 0.1], STEEL, "metal", [1, 0.3], offset=[0, 0.15, 0]),
        mesh("Wedge", [0.1, 0.35, 2.6], EDGE, "metal", offset=[0, -0.32, 0], rot=[0, 90, 180], emissive=EDGE_GLOW),
        mesh("Box", [2.2, 0.3, 0.24], IRON, "metal", offset=[0, 0.5, 0]),
        mesh("Sphere", [0.5, 0.5, 0.5], IRON, "metal", offset=[0, 0.6, 0]),
        box_collider([2.6, 1.0, 0.3], [0, 0.0, 0])], layer=HAZARD_LAYER)
    arm = obj("PendulumArm", [0, 0, 0], [
        mesh("Cylinder", [0.22, BLADE_DROP - 0.6, 0.22], IRON, "metal", offset=[0, -(BLADE_DROP - 0.6) / 2, 0]),
        mesh("Sphere", [0.7, 0.7, 0.7], IRON, "metal")])
    # Half a swing a second, so the whoosh (repeated each second) comes as the blade passes low.
    return obj("Pendulum", [0, PIVOT_Y, 0], [
        trap_fields("Pendulum", AngularVelocity=3.14159, maxAngle=60),
        sound("trap_pendulum", volume=0.8), {"type": "PlayTriggerSound"}], [arm, blade])


def trap_pendulum():
    # Slots in both walls take the blade at the top of its swing; a shaft in the ceiling holds
    # the gantry from which it hangs.
    slot = [(-0.45, 0.45, 1.2, WALL_H)]
    walls = d.slotted_wall(-1, "WallLeft", slot) + d.slotted_wall(1, "WallRight", slot)
    shaft = 1.4
    ceil = [d.ceiling("CeilingNear", -WALL_IN - 1, WALL_IN + 1, -HALF, -shaft),
            d.ceiling("CeilingFar", -WALL_IN - 1, WALL_IN + 1, shaft, HALF)]
    kids = trap_corridor(walls, ceil, with_cornice=False)
    top = 11.5
    for n, z in (("Near", -shaft - 0.5), ("Far", shaft + 0.5)):
        kids.append(span(f"Shaft{n}", -WALL_IN - 1, WALL_IN + 1, WALL_H, top, z - 0.5, z + 0.5, d.WALL_COL, "brick",
                         d.brick_scale(14, top - WALL_H), material=d.WALL_MATERIAL))
    kids.append(d.ceiling("ShaftTop", -WALL_IN - 2, WALL_IN + 2, -shaft - 1, shaft + 1, y=top))
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(span(f"ShaftSide{n}", *sorted((s * (WALL_IN + 1), s * (WALL_IN + 2))), WALL_H, top, -shaft, shaft,
                         d.WALL_COL, "brick", d.brick_scale(2 * shaft, top - WALL_H), material=d.WALL_MATERIAL))
    kids.append(span("GantryBeam", -WALL_IN - 0.5, WALL_IN + 0.5, 10.3, 11.0, -0.7, 0.7, TIMBER, "wood", [3, 1]))
    kids.append(obj("GantryHub", [0, PIVOT_Y, 0], [
        mesh("Cylinder", [1.0, 1.6, 1.0], IRON, "metal", rot=[90, 0, 0]),
        mesh("Box", [1.6, 0.5, 1.8], IRON, "metal", offset=[0, 0.45, 0])]))
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(obj(f"GantryBrace{n}", [s * 4.4, 9.4, 0], [mesh("Box", [3.2, 0.4, 0.5], TIMBER, "wood")],
                        rot=[0, 0, -s * 32]))
    # Iron-shod beams frame the shaft under the ceiling, and the floor is marked under the swing.
    for n, z in (("Near", -shaft - 0.35), ("Far", shaft + 0.35)):
        kids.append(span(f"ShaftBeam{n}", -WALL_IN, WALL_IN, WALL_H - 0.6, WALL_H, z - 0.35, z + 0.35, TIMBER, "wood",
                         [3, 0.5]))
        kids.append(span(f"ShaftBeamIron{n}", -WALL_IN, WALL_IN, WALL_H - 0.66, WALL_H - 0.58, z - 0.37, z + 0.37,
                         IRON, "metal", [3, 0.1], castsShadow=False))
    kids.append(d.hazard_stripes("WarningSwing", 0.0, depth=0.8))
    kids.append(d.hazard_stripes("WarningNear", -6.5))
    kids.append(d.side_torch("TorchLeft", -1, -5))
    kids.append(d.side_torch("TorchRight", 1, 5))
    return trap("CONST_dungeon_straight_pendulum_01", "Pendulum", kids, [pendulum()], ["Pendulum"], 5)


# ---------------------------------------------------------------------------------------------
# Wall blades

BLADE_Y = 1.3                 # saw height: over a sliding knight, into a running one
HOLDER_IN, HOLDER_OUT = -7.2, -0.4  # holder x in its side's frame (the left wall at x = -6)
ARM = 6.8                     # the arm reaches this far back from the saw into the wall
# (name, side, z): left and right saws alternate along the corridor.
HOLDERS = (("BladeHolderL0", -1, -3.5), ("BladeHolderR0", 1, -1.5), ("BladeHolderL1", -1, 1.5),
           ("BladeHolderR1", 1, 3.5))


def saw_disc():
    teeth = []
    for a in (0, 90, 180, 270):
        r = math.radians(a)  # turned by `a` about y, +x goes to (cos a, 0, -sin a)
        teeth.append(mesh("Box", [0.34, 0.08, 0.2], EDGE, "metal", offset=[0.98 * math.cos(r), 0, -0.98 * math.sin(r)],
                          rot=[0, a, 0], emissive=EDGE_GLOW))
    return obj("Saw", [0, 0, 0], [
        mesh("Cylinder", [2.0, 0.06, 2.0], STEEL, "metal", [2, 2]),
        mesh("Cylinder", [0.5, 0.2, 0.5], IRON, "metal")] + teeth + [
        {"type": "WallBlade", "AngularVelocity": 14}])


def blade_holder(name, z):
    """A saw on an arm, authored as on the left wall; slides out and back in on its tween."""
    arm = [mesh("Box", [ARM, 0.16, 0.45], IRON, "metal", [3, 0.2], offset=[-ARM / 2, 0.04, 0]),
           mesh("Box", [ARM, 0.05, 0.8], EDGE, "metal", [3, 0.2], offset=[-ARM / 2, -0.08, 0], emissive=EDGE_GLOW)]
    sparks = obj("Sparks", [0.6, -0.05, 0], [
        {"type": "ParticleEmitter", "rate": 70, "lifetime": 0.35, "speed": 4.5, "spread": 0.8, "gravity": 9,
         "size": 0.06, "color": [1.0, 0.75, 0.3, 1]}], rot=[0, 0, -70])
    start, out = [HOLDER_IN, BLADE_Y, z], [HOLDER_OUT, BLADE_Y, z]
    # Out in 0.8 s, held out 1.6 s, back in 0.8 s, resting in the wall 0.8 s.
    move = tween(start, [out, out, out, start, start], 4.0)
    return obj(name, start, arm + [
        box_collider([ARM + 1.0, 0.3, 2.0], [-(ARM - 1.0) / 2, 0, 0]),
        {"type": "WallBladeContainer", "Sparks": "Sparks"}, {"type": "WallBladesAutoPlay"}, smashable(),
        sound("trap_wall_blades", volume=0.8), move], [saw_disc(), sparks], layer=HAZARD_LAYER,
        tag="MutualDestruction")  # a lane crosses several arms: smashing one brings all down


def trap_wallblades():
    def slots(side):
        return [(z - 1.15, z + 1.15, BLADE_Y - 0.3, BLADE_Y + 0.3) for _, s, z in HOLDERS if s == side]
    walls = d.slotted_wall(-1, "WallLeft", slots(-1)) + d.slotted_wall(1, "WallRight", slots(1))
    kids = trap_corridor(walls)
    kids.append(d.hazard_stripes("WarningNear", -7.5))
    kids.append(obj("SparkMarks", [0, 0, 0], [
        mesh("Box", [0.02, 0.25, 9.5], [0.1, 0.09, 0.09], offset=[s * (WALL_IN - 0.005), BLADE_Y + 0.45, 0],
             castsShadow=False) for s in (-1, 1)]))
    kids.append(d.side_torch("TorchLeft", -1, -8, y=3.2))
    kids.append(d.side_torch("TorchRight", 1, 8, y=3.2))
    left = [blade_holder(n, z) for n, s, z in HOLDERS if s < 0]
    # The right wall's holders hang under a side turned about, so they slide out along their own -x.
    right = [blade_holder(n, -z) for n, s, z in HOLDERS if s > 0]
    machinery = [obj("WallBlades", [0, 0, 0], [{"type": "TweenResumer"}], [
        obj("BladesLeft", [0, 0, 0], None, left),
        obj("BladesRight", [0, 0, 0], None, right, rot=[0, 180, 0])])]
    return trap("CONST_dungeon_straight_wall_blades_01", "WallBlades", kids, machinery, [n for n, _, _ in HOLDERS], 10,
                root_comps=[auto_play(-1.5)])


# ---------------------------------------------------------------------------------------------
# Wall press

BAY = (-5.0, 5.0)
BAY_DEPTH = 2.8
PRESS_GAP = 1.5  # the pressing faces stop this far either side of the centre line


def press_wall(name, side):
    s = side
    thick = BAY_DEPTH
    open_x = s * (WALL_IN + thick / 2)
    shut_x = s * (PRESS_GAP + thick / 2)
    length = BAY[1] - BAY[0] - 0.2
    face = -s * thick / 2  # the pressing face, in the wall's own frame
    studs = [mesh("Wedge", [0.5, 0.6, 0.5], EDGE, "metal", offset=[face - s * 0.3, y, z], rot=[0, 0, 90 * s],
                  emissive=EDGE_GLOW) for y in (1.2, 3.2) for z in (-3.0, 0.0, 3.0)]
    comps = [mesh("Box", [thick, WALL_H, length], [0.5, 0.47, 0.45], "stone", [1.5, 3], offset=[0, WALL_H / 2, 0]),
             mesh("Box", [0.12, WALL_H - 0.4, length - 0.4], IRON, "metal", [3, 3],
                  offset=[face - s * 0.06, WALL_H / 2, 0]),
             mesh("Box", [thick + 0.1, 0.5, 0.12], d.HAZARD, "checker", [2, 0.2], offset=[0, 1.2, BAY[0] + 0.04]),
             mesh("Box", [thick + 0.1, 0.5, 0.12], d.HAZARD, "checker", [2, 0.2], offset=[0, 3.2, BAY[0] + 0.04])]
    # Shut in 0.8 s, held 2.4 s, drawn back in 0.8 s; once.
    shut = [shut_x, 0, 0]
    move = tween([open_x, 0, 0], [shut, shut, shut, shut, [open_x, 0, 0]], 4.0, loops=0)
    return obj(name, [open_x, 0, 0], comps + studs + [
        box_collider([thick, WALL_H, length], [0, WALL_H / 2, 0]), {"type": "WallPressAutoPlay"}, smashable(), move],
        layer=HAZARD_LAYER, tag="MutualDestruction")


def trap_wallpress():
    walls = []
    for n, s in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted((s * WALL_IN, s * (WALL_IN + 1)))
        walls.append(d.wall_span(f"Wall{n}Near", x0, x1, 0, WALL_H, -HALF, BAY[0]))
        walls.append(d.wall_span(f"Wall{n}Far", x0, x1, 0, WALL_H, BAY[1], HALF))
        bx0, bx1 = sorted((s * (WALL_IN + BAY_DEPTH), s * (WALL_IN + BAY_DEPTH + 1)))
        walls.append(d.wall_span(f"Bay{n}Back", bx0, bx1, 0, WALL_H, BAY[0], BAY[1]))
        sx0, sx1 = sorted((s * WALL_IN, s * (WALL_IN + BAY_DEPTH)))
        walls.append(d.ceiling(f"Bay{n}Ceiling", sx0, sx1, BAY[0], BAY[1]))
        for k, z in enumerate(BAY):
            walls.append(span(f"Bay{n}Jamb{k}", min(s * (WALL_IN - 0.3), s * (WALL_IN + 0.4)),
                              max(s * (WALL_IN - 0.3), s * (WALL_IN + 0.4)), 0, WALL_H, z - 0.35, z + 0.35,
                              IRON, "metal", [0.3, 2]))
        # Where the walls will stand: ochre across the outer lanes.
        walls.append(span(f"Crush{n}", *sorted((s * PRESS_GAP, s * WALL_IN)), 0.0, 0.035, BAY[0], BAY[1], d.HAZARD,
                          "checker", [1.5, 3], castsShadow=False))
    kids = trap_corridor(walls)
    kids += safe_lane_arrows("SafeLane", 0.0, (-7.0, -3.0, 1.0))
    kids.append(obj("Chains", [0, 0, 0], [
        mesh("Cylinder", [0.08, 3.0, 0.08], IRON, "metal", offset=[-WALL_IN - 1.5, 4.6, -5.6]),
        mesh("Cylinder", [0.08, 3.0, 0.08], IRON, "metal", offset=[WALL_IN + 1.5, 4.6, 5.6])]))
    kids.append(d.side_torch("TorchLeft", -1, -7.5))
    kids.append(d.side_torch("TorchRight", 1, 7.5))
    # The volume sits before the tile, so the walls are shut when the knight reaches the bay.
    press = obj("WallPress", [0, 0, 0], [{"type": "TweenResumer"}], [
        press_wall("PressLeft", -1), press_wall("PressRight", 1),
        obj("PressSound", [0, 3, 0], [sound("trap_wall_press"), {"type": "PlayTriggerSound"}]),
        start_volume("PressStart", -16.0, "WallPressTrigger")])
    return trap("CONST_dungeon_wall_press_01", "WallPress", kids, [press], ["PressLeft", "PressRight"], 15)


# ---------------------------------------------------------------------------------------------
# Blade drums on a sliding carriage

CARRIAGE = LANE / 2  # the carriage stands half a lane off the centre, one way or the other


def blade_drum(name, x):
    # Eight blades standing out of the core, two by two across it.
    fins = [mesh("Box", [0.08, 4.4, 2.2], EDGE, "metal", [0.2, 2], offset=[0.0, 2.6, 0.0], rot=[0, a, 0],
                 emissive=EDGE_GLOW) for a in (0, 45, 90, 135)]
    return obj(name, [x, 0, 0], [
        mesh("Cylinder", [1.1, 4.8, 1.1], d.RUST, "metal", [2, 3], offset=[0, 2.6, 0]),
        mesh("Cylinder", [1.5, 0.2, 1.5], IRON, "metal", offset=[0, 5.05, 0]),
        mesh("Cylinder", [1.5, 0.2, 1.5], IRON, "metal", offset=[0, 0.3, 0])] + fins + [
        {"type": "Collider", "shape": "Capsule", "radius": 1.05, "height": 5.0, "center": [0, 2.7, 0]},
        trap_fields("CarWash", AngularVelocity=10), sound("trap_blade_drum", loop=True, volume=0.7)],
        layer=HAZARD_LAYER)


def trap_carwash():
    kids = trap_corridor()
    # The rail: posts at the walls and a header over the lanes on which the carriage rolls.
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(span(f"GantryPost{n}", *sorted((s * 5.35, s * WALL_IN)), 0, WALL_H, -0.5, 0.5, IRON, "metal",
                         [0.3, 2]))
    kids.append(span("GantryHeader", -WALL_IN, WALL_IN, 5.6, 5.95, -0.6, 0.6, IRON, "metal", [3, 0.3]))
    kids.append(span("GantryRivets", -WALL_IN, WALL_IN, 5.7, 5.8, -0.62, 0.62, d.RUST, "metal", [6, 0.1],
                     castsShadow=False))
    kids.append(span("FloorTrack", -5.4, 5.4, 0.0, 0.04, -0.3, 0.3, IRON, "metal", [3, 0.1], castsShadow=False))
    kids.append(d.hazard_stripes("WarningNear", -3.5))
    kids.append(d.hazard_stripes("WarningFar", 3.5))
    kids.append(d.side_torch("TorchLeft", -1, -6))
    kids.append(d.side_torch("TorchRight", 1, 6))
    # Drums over the left and middle lanes at rest (the right lane open); started, the carriage
    # rolls over in 1.5 s and holds there 1.5 s (the left lane open), then back.
    a, b = [-CARRIAGE, 0, 0], [CARRIAGE, 0, 0]
    trolley = obj("Trolley", [0, 5.35, 0], [mesh("Box", [2 * LANE + 1.6, 0.35, 0.9], IRON, "metal", [2, 0.2]),
                                           mesh("Box", [0.5, 0.3, 1.3], d.RUST, "metal", offset=[-LANE, 0.1, 0]),
                                           mesh("Box", [0.5, 0.3, 1.3], d.RUST, "metal", offset=[LANE, 0.1, 0])])
    carriage = obj("DrumCarriage", a, [{"type": "CwodAutoPlay"}, tween(a, [b, b, a, a], 6.0)], [
        trolley, blade_drum("BladeDrumLeft", -CARRIAGE), blade_drum("BladeDrumRight", CARRIAGE)])
    machinery = [obj("BladeDrums", [0, 0, 0], [{"type": "TweenResumer"}], [carriage])]
    # Started 2.5 s before the knight reaches the drums: the carriage has just rolled over.
    return trap("CONST_dungeon_straight_CWOD_moving_01", "CWOD", kids, machinery, ["BladeDrumLeft", "BladeDrumRight"],
                20, root_comps=[auto_play(-2.5)])


# ---------------------------------------------------------------------------------------------
# Battering ram

RAM_Y = 1.2
RAM_IN, RAM_OUT = -6.4, 5.6  # where its head stands, at rest in the left port and thrust across
RAM_LENGTH = 10.0


def battering_ram():
    at = [RAM_IN, RAM_Y, 0]
    out = [RAM_OUT, RAM_Y, 0]
    # Thrust in 0.5 s, held 0.5 s, drawn back in 1 s, at rest 1.5 s.
    move = tween(at, [out, out, [0, RAM_Y, 0], at, at, at], 3.0)
    # Warning-painted bands: the log reads as a hazard even at rest in its dark niche.
    bands = [mesh("Cylinder", [1.4, 0.25, 1.4], d.HAZARD, "metal", offset=[-x, 0, 0], rot=[0, 0, 90])
             for x in (2.5, 5.0, 7.5)]
    return obj("BatteringRam", at, [
        mesh("Cylinder", [1.3, RAM_LENGTH, 1.3], TIMBER, "wood", [1, 4], offset=[-RAM_LENGTH / 2, 0, 0],
             rot=[0, 0, 90]),
        mesh("Cylinder", [1.6, 0.7, 1.6], IRON, "metal", offset=[-0.35, 0, 0], rot=[0, 0, 90]),
        mesh("Sphere", [1.1, 1.1, 1.1], [0.34, 0.34, 0.37], "metal", offset=[0.05, 0, 0])] + bands + [
        box_collider([RAM_LENGTH + 0.6, 1.3, 1.3], [-(RAM_LENGTH - 0.6) / 2, 0, 0]),
        {"type": "BatteringRam"}, {"type": "TweenResumer"}, smashable(), sound("trap_ram"), move],
        layer=HAZARD_LAYER)


def trap_ram():
    port = [(-1.6, 1.6, 0.0, 3.6)]
    walls = d.slotted_wall(-1, "WallLeft", port) + d.slotted_wall(1, "WallRight", port)
    kids = trap_corridor(walls)
    for n, s in (("Left", -1), ("Right", 1)):
        x0, x1 = sorted((s * (WALL_IN - 0.15), s * (WALL_IN + 0.1)))
        kids.append(span(f"PortJambNear{n}", x0, x1, 0, 3.8, -1.9, -1.6, IRON, "metal", [0.2, 1]))
        kids.append(span(f"PortJambFar{n}", x0, x1, 0, 3.8, 1.6, 1.9, IRON, "metal", [0.2, 1]))
        kids.append(obj(f"PortSkull{n}", [s * (WALL_IN - 0.1), 4.4, 0], [
            mesh("Sphere", [0.5, 0.55, 0.5], d.BONE, "noise"),
            mesh("Box", [0.1, 0.12, 0.36], d.DARK, offset=[-s * 0.22, 0.0, 0], castsShadow=False)]))
    kids.append(d.hazard_stripes("WarningNear", -4.0))
    kids.append(span("RamPath", -5.9, 5.9, 0.0, 0.035, -0.9, 0.9, [0.22, 0.2, 0.19], "noise", [4, 0.5],
                     castsShadow=False))
    kids.append(d.beam("BeamNear", -2.4))
    kids.append(d.beam("BeamFar", 2.4))
    kids.append(d.side_torch("TorchLeft", -1, -6.5))
    kids.append(d.side_torch("TorchRight", 1, 6.5))
    # At full speed the knight meets it fully thrust: the jump is the way over.
    return trap("CONST_dungeon_ram_lower_01", "BatteringRam", kids, [battering_ram()], ["BatteringRam"], 12,
                root_comps=[auto_play(-1.0)])


# ---------------------------------------------------------------------------------------------
# Portcullis

GATE_LOW = 1.2  # the gate's lower bar over the floor once down: room to slide, not to run


def portcullis_gate():
    """Hangs at local height 8 and falls to 3; its bars reach from GATE_LOW - 3 to 6.2 - 3 below
    and above its origin, so down it leaves GATE_LOW under it and up it clears the ceiling."""
    lo, hi = GATE_LOW - 3.0, WALL_H - 3.0
    bars = [mesh("Cylinder", [0.16, hi - lo, 0.16], IRON, "metal", offset=[x, (lo + hi) / 2, 0])
            for x in (-4.8, -3.6, -2.4, -1.2, 0.0, 1.2, 2.4, 3.6, 4.8)]
    rails = [mesh("Box", [10.4, 0.16, 0.16], IRON, "metal", [4, 0.1], offset=[0, y, 0])
             for y in (lo + 0.1, 0.8, hi - 0.3)]
    teeth = [mesh("Wedge", [0.22, 0.22, 0.22], EDGE, "metal", offset=[x, lo - 0.1, 0], rot=[0, 0, 180],
                  emissive=EDGE_GLOW) for x in (-4.8, -3.6, -2.4, -1.2, 0.0, 1.2, 2.4, 3.6, 4.8)]
    return obj("trap_portcullis_gate", [0, 8, 0], bars + rails + teeth + [
        box_collider([10.4, hi - lo, 0.3], [0, (lo + hi) / 2, 0]), {"type": "PortcullisMove", "MoveTime": 3},
        smashable(), sound("trap_portcullis"), {"type": "PlayTriggerSound"}], layer=HAZARD_LAYER)


def trap_portcullis():
    slot = 0.35
    ceil = [d.ceiling("CeilingNear", -WALL_IN - 1, WALL_IN + 1, -HALF, -slot),
            d.ceiling("CeilingFar", -WALL_IN - 1, WALL_IN + 1, slot, HALF)]
    kids = trap_corridor(None, ceil)
    top = 12.0
    # The gatehouse: the raised gate hangs between two slabs over the corridor.
    for n, (z0, z1) in (("Near", (-1.2, -slot)), ("Far", (slot, 1.2))):
        kids.append(span(f"Gatehouse{n}", -WALL_IN - 1, WALL_IN + 1, 5.1, top, z0, z1, d.WALL_COL, "brick",
                         d.brick_scale(14, top - 5.1), material=d.WALL_MATERIAL))
    kids.append(d.ceiling("GatehouseTop", -WALL_IN - 1, WALL_IN + 1, -1.2, 1.2, y=top))
    kids.append(span("GateLintel", -WALL_IN, WALL_IN, 5.05, 5.5, -1.35, -1.2, d.TRIM, "stone", [3, 0.2]))
    for n, s in (("Left", -1), ("Right", 1)):
        kids.append(span(f"GatePost{n}", *sorted((s * 5.3, s * WALL_IN)), 0, 5.5, -1.2, 1.2, d.PILLAR_COL, "stone",
                         [0.4, 1.2]))
        kids.append(span(f"GateGroove{n}", *sorted((s * 5.2, s * 5.3)), 0, 5.5, -slot, slot, IRON, "metal",
                         [0.1, 2], castsShadow=False))
        kids.append(obj(f"Winch{n}", [s * 5.0, 5.7, -1.75], [
            mesh("Cylinder", [0.9, 0.6, 0.9], TIMBER, "wood", rot=[0, 0, 90]),
            mesh("Cylinder", [0.1, 1.4, 0.1], IRON, "metal", rot=[0, 0, 90])]))
    kids.append(span("GateSill", -5.2, 5.2, 0.0, 0.04, -slot, slot, IRON, "metal", [3, 0.1], castsShadow=False))
    kids.append(d.hazard_stripes("WarningNear", -3.0))
    kids.append(d.side_torch("TorchLeft", -1, -4))
    kids.append(d.side_torch("TorchRight", 1, -4))
    # Entered 18 before the gate, it is down by the time a knight at full speed gets there.
    gate = obj("Portcullis", [0, 0, 0], None, [
        start_volume("GateStart", -18.0, "PortcullisTrigger", MoveDistance=6.0), portcullis_gate()])
    return trap("CONST_dungeon_straight_portcullis_01", "Portcullis", kids, [gate], ["trap_portcullis_gate"], 8)


def trap_templates():
    return [trap_spikes(), trap_pendulum(), trap_wallblades(), trap_wallpress(), trap_carwash(), trap_ram(),
            trap_portcullis()]
