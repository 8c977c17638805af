"""Treasure trails: the shapes of the trails (their splines, in the frame of a North-facing
tile) and which trails each tile visualization may carry.

dungeon.py calls add_trail_points() on the visualizations it writes, which fills in their
ValidTrails; treasure.py writes the trail templates themselves from TRAILS. Both read this one
table, so a visualization never names a trail that does not exist.

A trail's lanes are 0 (left), 1 (middle) and 2 (right) as the knight sees them entering the
tile; a trail that turns ends in the lane the knight has after the turn. Mapping points lie on
the floor (y is the floor height there): the game drops each coin onto the floor beneath its
point anyway, and a chest put at the last point stands on it."""
import math

LANE = 10.0 / 3.0
X = (-LANE, 0.0, LANE)      # lane centres across the tile
NAMES = ("L", "M", "R")
ENTER, LEAVE = -9.5, 9.9    # along the tile: coins every 2 units from -9.5 to 8.5
CORNER = 2.0                # how far before a turn's crossing the trail starts to bend
INTERVAL = 2.0              # MappingPointIntervals of every trail spline


def flat(points):
    return [(x, 0.0, z) for x, z in points]


def straight(k):
    return flat([(X[k], ENTER), (X[k], LEAVE)])


def shift(a, b):
    return flat([(X[a], ENTER), (X[a], -4.0), (X[b], 4.0), (X[b], LEAVE)])


def right_turn(k):
    # Lane k leaves East along z = -X[k]: the left lane swings wide, the right one cuts inside.
    z = -X[k]
    return flat([(X[k], ENTER), (X[k], z - CORNER), (X[k] + CORNER, z), (LEAVE, z)])


def left_turn(k):
    z = X[k]
    return flat([(X[k], ENTER), (X[k], z - CORNER), (X[k] - CORNER, z), (-LEAVE, z)])


def stair_floor(direction):
    rise = 5.0 if direction == "up" else -5.0
    return lambda z: rise * (z + 10.0) / 20.0


def stairs(direction, k):
    y = stair_floor(direction)
    return [(X[k], y(z), z) for z in (ENTER, 0.0, LEAVE)]


def dodge(a):
    # Into the right lane before the rubble heaps that close the other two (they start at z 0.7).
    return flat([(X[a], ENTER), (X[a], -6.0), (X[2], -1.5), (X[2], LEAVE)])


def crates(k):
    # Before and after the wall of crates at z 0 (the knight jumps it).
    return [flat([(X[k], ENTER), (X[k], -2.5)]), flat([(X[k], 2.5), (X[k], LEAVE)])]


def trail(start, end, splines):
    return {"startLane": start, "endLane": end, "splines": splines}


def build_trails():
    t = {}
    for k, n in enumerate(NAMES):
        t[f"Trail_Straight_{n}"] = trail(k, k, [straight(k)])
        t[f"Trail_RTurn_{n}"] = trail(k, k, [right_turn(k)])
        t[f"Trail_LTurn_{n}"] = trail(k, k, [left_turn(k)])
        # Splitting: one spline down each way on; such a chain never ends in a chest.
        t[f"Trail_Junction_{n}"] = trail(k, k, [left_turn(k), right_turn(k)])
        t[f"Trail_LeftT_{n}"] = trail(k, k, [straight(k), left_turn(k)])
        t[f"Trail_RightT_{n}"] = trail(k, k, [straight(k), right_turn(k)])
        t[f"Trail_StairsDown_{n}"] = trail(k, k, [stairs("down", k)])
        t[f"Trail_StairsUp_{n}"] = trail(k, k, [stairs("up", k)])
        t[f"Trail_Crates_{n}"] = trail(k, k, crates(k))
    for a, b in ((0, 1), (1, 0), (1, 2), (2, 1), (0, 2), (2, 0)):
        t[f"Trail_Shift_{NAMES[a]}{NAMES[b]}"] = trail(a, b, [shift(a, b)])
    for a in (0, 1):
        t[f"Trail_Dodge_{NAMES[a]}R"] = trail(a, 2, [dodge(a)])
    # The treasure room: every lane full, chests among the coins.
    t["Trail_TreasureRoom"] = trail(1, 1, [straight(k) for k in range(3)])
    return t


TRAILS = build_trails()

STRAIGHTS = [f"Trail_Straight_{n}" for n in NAMES]
SHIFTS = [f"Trail_Shift_{a}{b}" for a, b in ("LM", "ML", "MR", "RM", "LR", "RL")]


def lanes_of(kind):
    return [f"Trail_{kind}_{n}" for n in NAMES]


# Visualization name -> its ValidTrails. The treasure room's trail comes first (the rules fill
# the first one); everything else draws among its list.
VIZ_TRAILS = {
    "dungeon_straight_01_prefab": STRAIGHTS + SHIFTS,
    "dungeon_straight_02_prefab": STRAIGHTS + SHIFTS,
    "dungeon_straight_03_prefab": STRAIGHTS + SHIFTS,
    "dungeon_hall_start_prefab": STRAIGHTS + SHIFTS,
    "dungeon_hall_end_prefab": STRAIGHTS + SHIFTS,
    "dungeon_lturn_01_prefab": lanes_of("LTurn"),
    "dungeon_rturn_01_prefab": lanes_of("RTurn"),
    "dungeon_tjunction_01_prefab": lanes_of("Junction"),
    "dungeon_leftt_01_prefab": STRAIGHTS + lanes_of("LeftT"),
    "dungeon_rightt_01_prefab": STRAIGHTS + lanes_of("RightT"),
    "dungeon_downstairs_01_prefab": lanes_of("StairsDown"),
    "dungeon_upstairs_01_prefab": lanes_of("StairsUp"),
    "dungeon_treasure_room_01_prefab": ["Trail_TreasureRoom"],
    "dungeon_obstacle_lowbeam_prefab": STRAIGHTS,
    "dungeon_obstacle_block_prefab": lanes_of("Crates"),
    "dungeon_obstacle_lanes_prefab": ["Trail_Straight_R", "Trail_Dodge_LR", "Trail_Dodge_MR"],
    "CONST_dungeon_straight_spike_01": STRAIGHTS,
    "CONST_dungeon_straight_pendulum_01": STRAIGHTS,
    "CONST_dungeon_straight_wall_blades_01": STRAIGHTS,
    "CONST_dungeon_wall_press_01": STRAIGHTS,
    "CONST_dungeon_straight_CWOD_moving_01": STRAIGHTS,
    "CONST_dungeon_ram_lower_01": STRAIGHTS,
    "CONST_dungeon_straight_portcullis_01": STRAIGHTS,
    "dungeon_critter_gork_prefab": STRAIGHTS,
    "dungeon_critter_jelly_prefab": STRAIGHTS,
    "dungeon_critter_mimic_prefab": STRAIGHTS,
}


def add_trail_points(vizs):
    """Gives every visualization (a dict of templates, or a list of objects) the trails it may
    carry, by its name. A visualization this table does not know carries none."""
    objects = vizs.values() if isinstance(vizs, dict) else vizs
    for o in objects:
        names = VIZ_TRAILS.get(o.get("name"))
        if not names:
            continue
        missing = [n for n in names if n not in TRAILS]
        if missing:
            raise ValueError(f"{o['name']}: unknown trails {missing}")
        for c in o.get("components", []):
            if c.get("type") == "TileVisualization":
                c["ValidTrails"] = list(names)


# ---------------------------------------------------------------------------------------------
# The mapping, as the game's splines build it: Catmull-Rom through the nodes (the end nodes
# doubled), sampled at 256 steps, a point kept whenever it is at least one interval from the
# last one kept.

def catmull_rom(pts, t):
    n = len(pts)
    s = (n - 3) * t
    a = min(int(math.floor(s)), n - 4)
    u = s - a
    p0, p1, p2 = pts[max(a, 0)], pts[a + 1], pts[a + 2]
    p3 = pts[a + 3] if a + 3 < n else pts[a + 2]
    return tuple(0.5 * (2 * b + (c - a0) * u + (2 * a0 - 5 * b + 4 * c - d) * u * u +
                        (-a0 + 3 * b - 3 * c + d) * u * u * u)
                 for a0, b, c, d in zip(p0, p1, p2, p3))


def mapping(nodes, interval=INTERVAL):
    if len(nodes) < 2:
        return []
    control = [nodes[0]] + list(nodes) + [nodes[-1]]
    out = [tuple(nodes[0])]
    last = out[0]
    for k in range(256):
        p = catmull_rom(control, k / 256.0)
        if math.dist(last, p) >= interval:
            out.append(p)
            last = p
    return out
