"""The dungeon's look in one place: the value hierarchy of each level (floor light, walls mid,
ceiling dark), the rim colours that make hazards, critters and pick-ups read against the
stone, and the scene-wide light, fog and exposure. dungeon.py, traps.py, critters.py,
pickups.py and knight_and_corridor.py take their look from here; a high-contrast setting
swaps the rim table (the game's own copy of it is RenderSettings' rimHazard/rimCritter/rimPickup).

Colours are as shown on screen (the renderer squares them into linear light and tone maps
the lit result), so a value here is roughly the brightness it has in full light."""

# Roles a mesh can wear (the renderer's LookRole names).
SCENERY, HAZARD, CRITTER, PICKUP = "scenery", "hazard", "critter", "pickup"

# Rim glow per role, added at the silhouette after lighting: warm amber for traps and
# obstacles, acid green for critters, gold for pick-ups. Scenery has none.
RIM = {
    HAZARD: [0.62, 0.4, 0.12],
    CRITTER: [0.45, 0.7, 0.2],
    PICKUP: [0.55, 0.48, 0.22],
}

# Obstacles built of masonry: lighter and warmer than any level's walls, so a heap in a lane
# never reads as the wall behind it.
OBSTACLE_STONE = [0.86, 0.7, 0.48]

# The iron of whatever cuts or crushes: bright steel, where the machinery around it stays black
# iron, so the blade, bar or spike is what the eye finds.
HAZARD_STEEL = [0.66, 0.66, 0.7]

# The scene's light. Exposure lifts the tone-mapped picture; the sun is the cool fill the
# torches' warm pools sit in.
EXPOSURE = 1.6
SUN_COLOR = [0.62, 0.68, 0.85]
SUN_INTENSITY = 0.45
AMBIENT = [0.2, 0.19, 0.22]

# Fog: at the knight's top speed (run speed 20 x mana madness 1.25 = 25 units a second) what
# lies 1.5 s ahead, 38 units past the knight and about 46 from the camera, must still stand
# out: fog starts beyond that and thickens slowly.
FOG_COLOR = [0.07, 0.06, 0.07]
FOG_START = 48.0
FOG_END = 140.0
CLEAR_COLOR = list(FOG_COLOR)

# Materials a level restyles, by the name their meshes carry; walls keep their own
# per-level texture ("dungeon_co_wall", LevelMaterials).
FLOOR, RUNNER, CEILING, TRIM, PILLAR = ("dungeon_lv_floor", "dungeon_lv_runner", "dungeon_lv_ceiling",
                                        "dungeon_lv_trim", "dungeon_lv_pillar")

# The three altitudes as three places: warm sandstone halls at the top, blue-grey slate
# vaults in the middle, mossy basalt deeps at the bottom. Each keeps floor > walls > ceiling.
LEVEL_LOOKS = {
    "High": {
        FLOOR: {"color": [0.52, 0.45, 0.36], "texture": "flagstone"},
        RUNNER: {"color": [0.74, 0.64, 0.5], "texture": "flagstone"},
        CEILING: {"color": [0.3, 0.24, 0.2], "texture": "rough"},
        TRIM: {"color": [0.66, 0.58, 0.47], "texture": "stone"},
        PILLAR: {"color": [0.72, 0.64, 0.54], "texture": "stone"},
    },
    "Middle": {
        FLOOR: {"color": [0.42, 0.46, 0.5], "texture": "flagstone"},
        RUNNER: {"color": [0.6, 0.64, 0.68], "texture": "flagstone"},
        CEILING: {"color": [0.2, 0.23, 0.28], "texture": "rough"},
        TRIM: {"color": [0.52, 0.56, 0.62], "texture": "stone"},
        PILLAR: {"color": [0.6, 0.64, 0.7], "texture": "stone"},
    },
    "Low": {
        FLOOR: {"color": [0.36, 0.42, 0.34], "texture": "stone"},
        RUNNER: {"color": [0.56, 0.64, 0.5], "texture": "stone"},
        CEILING: {"color": [0.16, 0.2, 0.17], "texture": "rough"},
        TRIM: {"color": [0.4, 0.46, 0.38], "texture": "noise"},
        PILLAR: {"color": [0.46, 0.52, 0.44], "texture": "stone"},
    },
}
WALL_MATERIAL = "dungeon_co_wall"
# What the walls of each level are tinted; a level's wall texture comes from LevelMaterials.
WALL = {"High": [0.66, 0.52, 0.46], "Middle": [0.56, 0.58, 0.62], "Low": [0.44, 0.5, 0.42]}

# The start room stands on the top level.
START_LEVEL = "High"


def level_looks_field():
    """The path master's LevelLooks: per level, the look of each named material."""
    out = []
    for level in ("High", "Middle", "Low"):
        looks = {name: dict(look) for name, look in LEVEL_LOOKS[level].items()}
        looks[WALL_MATERIAL] = {"color": WALL[level]}
        out.append(looks)
    return out


def render_settings():
    return {"type": "RenderSettings", "fog": True, "fogColor": FOG_COLOR, "fogStart": FOG_START, "fogEnd": FOG_END,
            "toneMapping": True, "exposure": EXPOSURE, "rimHazard": RIM[HAZARD], "rimCritter": RIM[CRITTER],
            "rimPickup": RIM[PICKUP]}


# ---------------------------------------------------------------------------------------------
# Dressing built templates

def _meshes(node):
    for c in node.get("components", []):
        if c.get("type") == "MeshRenderer":
            yield c


def _walk(node, visit, inherited=None):
    role = visit(node, inherited)
    for kid in node.get("children", []):
        _walk(kid, visit, role)


def mark_role(template, role, layers):
    """Every mesh at or under an object on one of `layers` wears `role` (unless it has one)."""
    def visit(node, inherited):
        here = role if node.get("layer") in layers else inherited
        if here:
            for m in _meshes(node):
                if not m.get("unlit"):
                    m.setdefault("look", here)
        return here
    _walk(template, visit)


def brighten_hazard_iron(template, iron):
    """Hazard meshes authored in the machinery's black iron take the hazard steel instead."""
    def visit(node, inherited):
        for m in _meshes(node):
            if m.get("look") == HAZARD and _close(m.get("color", []), iron):
                m["color"] = list(HAZARD_STEEL) + m["color"][3:]
        return inherited
    _walk(template, visit)


def mark_all(template, role):
    def visit(node, inherited):
        for m in _meshes(node):
            if not m.get("unlit"):
                m.setdefault("look", role)
        return role
    _walk(template, visit)


def _close(a, b):
    return len(a) >= 3 and all(abs(x - y) < 1e-3 for x, y in zip(a[:3], b[:3]))


def name_level_materials(template, authored):
    """Names the plain stone parts by what they are, so each level can restyle them.
    `authored` maps an authored colour (as a tuple) to the material name it stands for."""
    def visit(node, inherited):
        for m in _meshes(node):
            if m.get("material") or m.get("look") or m.get("unlit") or not m.get("texture"):
                continue
            for colour, name in authored.items():
                if _close(m.get("color", []), colour):
                    m["material"] = name
                    look = LEVEL_LOOKS[START_LEVEL][name]
                    # Authored in the start level's look: the start room and the first tiles
                    # show it before any restyling.
                    m["color"] = list(look["color"]) + m["color"][3:]
                    m["texture"] = look["texture"]
                    break
        return inherited
    _walk(template, visit)
