"""The knight's outfits: one skinned mesh per outfit on the knight's skeleton (each piece rides on
a named bone), the mayor's hat and monocle, and the outfit manager with the definitions the store
shows. knight_and_corridor.py writes them into the knight's parts and the game scene."""

from text import keyed_field

STEEL = [0.80, 0.83, 0.90]
DARK_STEEL = [0.54, 0.57, 0.64]
TABARD = [0.62, 0.09, 0.10]
LEATHER = [0.36, 0.24, 0.15]
GOLD = [0.9, 0.72, 0.25]
SKIN = [0.94, 0.72, 0.56]
BLACK = [0.06, 0.06, 0.07]
WHITE = [0.95, 0.95, 0.93]

# The order of the skeleton, as knight_and_corridor.py builds it.
BONES = ["Hips", "Spine", "Spine1", "Neck", "Head", "HeadTip",
         "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand", "LeftHandMiddle",
         "RightShoulder", "RightArm", "RightForeArm", "RightHand", "RightHandMiddle",
         "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftFootMiddle",
         "RightUpLeg", "RightLeg", "RightFoot", "RightFootMiddle"]

ORDER = ["Brevarion", "MayorKnight", "ChickenSuit", "MarathonKnight", "DreadKnight"]


def p(bone, shape, size, color, offset=(0, 0, 0), texture="", rotation=None, emissive=None):
    part = {"bone": bone, "shape": shape, "size": size if isinstance(size, list) else [size] * 3,
            "color": color, "offset": list(offset)}
    if texture:
        part["texture"] = texture
    if rotation:
        part["meshRotation"] = rotation
    if emissive:
        part["emissive"] = emissive
    return part


def limbs(upper, fore, hand, thigh, shin, foot, shoulder=None, tex_arm="metal", tex_leg="metal"):
    """Arms and legs of the shapes every outfit shares, in the outfit's colours."""
    out = []
    for side in ("Left", "Right"):
        out += [p(f"{side}Arm", "Capsule", [0.14, 0.15, 0.14], upper, (0, -0.14, 0), tex_arm),
                p(f"{side}ForeArm", "Capsule", [0.12, 0.14, 0.12], fore, (0, -0.13, 0), tex_arm),
                p(f"{side}Hand", "Sphere", 0.12, hand, (0, -0.04, 0)),
                p(f"{side}UpLeg", "Capsule", [0.18, 0.22, 0.18], thigh, (0, -0.22, 0), tex_leg),
                p(f"{side}Leg", "Capsule", [0.15, 0.22, 0.15], shin, (0, -0.22, 0), tex_leg),
                p(f"{side}Foot", "Box", [0.15, 0.09, 0.3], foot, (0, -0.02, 0.06))]
        if shoulder:
            out.append(p(f"{side}Arm", "Sphere", 0.2, shoulder, (0, 0, 0), tex_arm))
    return out


def brevarion():
    """Plate armour with weight to it: bevelled breastplate and faulds over a red tabard whose
    flaps ride on the thighs, round pauldrons, couters and poleyns, a great helm with a visor and
    eye slit, a short cape, and a red plume on the crest (it sways on the run's HeadTip bone)."""
    mail, plume, slit, cape = [0.42, 0.44, 0.5], [0.9, 0.14, 0.12], [0.02, 0.02, 0.03], [0.4, 0.05, 0.07]
    out = []
    for side, s in (("Left", -1), ("Right", 1)):
        out += [
            p(f"{side}Arm", "Sphere", [0.24, 0.19, 0.24], STEEL, (s * 0.02, 0.0, 0), "metal"),  # pauldron
            p(f"{side}Arm", "Capsule", [0.13, 0.13, 0.13], mail, (0, -0.15, 0), "metal"),
            p(f"{side}ForeArm", "Sphere", 0.12, STEEL, (0, 0.0, -0.01), "metal"),  # couter
            p(f"{side}ForeArm", "Capsule", [0.125, 0.12, 0.125], STEEL, (0, -0.14, 0), "metal"),  # vambrace
            p(f"{side}ForeArm", "Cylinder", [0.15, 0.06, 0.15], DARK_STEEL, (0, -0.25, 0), "metal"),  # cuff
            p(f"{side}Hand", "BevelBox", [0.11, 0.13, 0.12], LEATHER, (0, -0.05, 0.01)),  # gauntlet
            p(f"{side}UpLeg", "Capsule", [0.18, 0.2, 0.18], mail, (0, -0.22, 0), "metal"),
            p(f"{side}UpLeg", "BevelBox", [0.17, 0.3, 0.07], STEEL, (0, -0.22, 0.06), "metal"),  # cuisse
            p(f"{side}UpLeg", "BevelBox", [0.17, 0.3, 0.03], TABARD, (s * 0.01, -0.08, 0.12),
              rotation=[-6, 0, 0]),  # tabard flap
            p(f"{side}UpLeg", "BevelBox", [0.17, 0.28, 0.03], TABARD, (s * 0.01, -0.08, -0.12),
              rotation=[6, 0, 0]),
            p(f"{side}Leg", "Sphere", [0.14, 0.13, 0.15], STEEL, (0, 0.0, 0.04), "metal"),  # poleyn
            p(f"{side}Leg", "Capsule", [0.145, 0.2, 0.15], STEEL, (0, -0.23, 0), "metal"),  # greave
            p(f"{side}Foot", "BevelBox", [0.16, 0.11, 0.32], DARK_STEEL, (0, -0.02, 0.06), "metal"),  # sabaton
        ]
    out += [
        p("Hips", "BevelBox", [0.4, 0.18, 0.28], DARK_STEEL, (0, 0.0, 0), "metal"),  # faulds
        p("Hips", "BevelBox", [0.42, 0.06, 0.3], LEATHER, (0, 0.07, 0)),  # belt
        p("Hips", "BevelBox", [0.08, 0.07, 0.03], GOLD, (0, 0.07, 0.15), "metal"),  # buckle
        p("Spine", "BevelBox", [0.39, 0.3, 0.27], TABARD, (0, 0.06, 0)),
        p("Spine1", "BevelBox", [0.46, 0.36, 0.3], STEEL, (0, 0.1, 0.0), "metal"),  # breastplate
        p("Spine1", "Wedge", [0.3, 0.1, 0.3], STEEL, (0, 0.1, 0.13), "metal", rotation=[0, 90, 90]),  # its ridge
        p("Spine1", "BevelBox", [0.16, 0.16, 0.03], TABARD, (0, 0.12, 0.17)),  # the arms on the chest
        p("Spine1", "BevelBox", [0.1, 0.1, 0.035], GOLD, (0, 0.12, 0.18), "metal", rotation=[0, 0, 45]),
        p("Spine1", "BevelBox", [0.44, 0.12, 0.28], DARK_STEEL, (0, 0.3, -0.01), "metal"),  # collar plate
        p("Spine1", "BevelBox", [0.36, 0.2, 0.04], cape, (0, 0.22, -0.17), rotation=[6, 0, 0]),  # cape, at the
        p("Spine1", "BevelBox", [0.44, 0.36, 0.035], cape, (0, -0.02, -0.2), rotation=[16, 0, 0]),  # shoulders, flaring
        p("Neck", "Cylinder", [0.19, 0.12, 0.19], DARK_STEEL, (0, 0.03, 0), "metal"),  # gorget
        p("Head", "BevelBox", [0.31, 0.34, 0.33], STEEL, (0, 0.1, 0), "metal"),  # great helm
        p("Head", "Sphere", [0.31, 0.2, 0.33], STEEL, (0, 0.26, 0), "metal"),  # its dome
        p("Head", "BevelBox", [0.29, 0.13, 0.06], DARK_STEEL, (0, 0.1, 0.155), "metal"),  # visor
        p("Head", "Box", [0.23, 0.028, 0.03], slit, (0, 0.13, 0.18)),  # eye slit
        p("Head", "Box", [0.025, 0.12, 0.03], GOLD, (0, 0.02, 0.175)),  # nasal
        p("Head", "Cylinder", [0.07, 0.05, 0.07], GOLD, (0, 0.34, 0)),  # plume holder
        # The plume rises off the crest and arcs back over the neck.
        p("HeadTip", "Sphere", [0.08, 0.16, 0.12], plume, (0, 0.12, -0.01)),
        p("HeadTip", "Sphere", [0.09, 0.13, 0.2], plume, (0, 0.18, -0.11)),
        p("HeadTip", "Sphere", [0.08, 0.11, 0.2], plume, (0, 0.13, -0.24)),
        p("HeadTip", "Sphere", [0.06, 0.09, 0.16], plume, (0, 0.04, -0.34)),
    ]
    return out


def mayor():
    """A portly mayor in a purple frock coat with gold buttons and a red sash; bare-headed under
    the top hat, with a grand moustache."""
    coat, trousers = [0.32, 0.12, 0.42], [0.14, 0.13, 0.2]
    return limbs(coat, coat, WHITE, trousers, trousers, BLACK, tex_arm="", tex_leg="") + [
        p("LeftForeArm", "Cylinder", [0.15, 0.05, 0.15], GOLD, (0, -0.24, 0)),
        p("RightForeArm", "Cylinder", [0.15, 0.05, 0.15], GOLD, (0, -0.24, 0)),
        p("Hips", "Box", [0.4, 0.2, 0.28], coat),
        p("Hips", "Box", [0.42, 0.3, 0.06], coat, (0, -0.12, -0.13)),  # coat tails
        p("Spine", "Sphere", [0.5, 0.42, 0.42], coat, (0, 0.06, 0.02)),  # the belly
        p("Spine", "Box", [0.14, 0.3, 0.06], WHITE, (0, 0.12, 0.19)),  # shirt front
        p("Spine1", "Box", [0.44, 0.32, 0.3], coat, (0, 0.1, 0)),
        p("Spine1", "Box", [0.5, 0.07, 0.34], [0.8, 0.1, 0.12], (0, 0.02, 0), rotation=[0, 0, 30]),  # sash
        p("Spine1", "Sphere", 0.045, GOLD, (0.05, 0.16, 0.155)),
        p("Spine1", "Sphere", 0.045, GOLD, (0.05, 0.06, 0.155)),
        p("Spine1", "Sphere", 0.045, GOLD, (-0.05, 0.16, 0.155)),
        p("Spine1", "Sphere", 0.045, GOLD, (-0.05, 0.06, 0.155)),
        p("Spine1", "Box", [0.2, 0.08, 0.08], WHITE, (0, 0.26, 0.12)),  # collar
        p("Neck", "Cylinder", [0.12, 0.1, 0.12], SKIN, (0, 0.04, 0)),
        p("Head", "Sphere", 0.3, SKIN, (0, 0.1, 0)),
        p("Head", "Sphere", 0.06, [0.9, 0.55, 0.45], (0, 0.09, 0.15)),  # nose
        p("Head", "Capsule", [0.05, 0.07, 0.05], [0.85, 0.85, 0.82], (0.07, 0.04, 0.14), rotation=[0, 0, 70]),
        p("Head", "Capsule", [0.05, 0.07, 0.05], [0.85, 0.85, 0.82], (-0.07, 0.04, 0.14), rotation=[0, 0, -70]),
        p("Head", "Sphere", [0.32, 0.1, 0.3], [0.85, 0.85, 0.82], (0, 0.16, -0.03)),  # grey hair
    ]


def chicken():
    """A plump white chicken suit: yellow beak, red comb and wattle, stubby wings, orange legs and
    a tail of feathers."""
    plume, orange, red = [0.98, 0.97, 0.92], [1.0, 0.6, 0.1], [0.9, 0.1, 0.1]
    out = []
    for side, s in (("Left", -1), ("Right", 1)):
        out += [p(f"{side}Arm", "Sphere", [0.12, 0.34, 0.2], plume, (s * 0.03, -0.14, 0)),
                p(f"{side}ForeArm", "Box", [0.05, 0.3, 0.22], plume, (s * 0.03, -0.13, 0), rotation=[0, 0, s * 10]),
                p(f"{side}Hand", "Wedge", [0.05, 0.14, 0.2], [0.92, 0.9, 0.85], (s * 0.03, -0.06, 0),
                  rotation=[180, 0, 0]),
                p(f"{side}UpLeg", "Sphere", [0.22, 0.52, 0.22], plume, (0, -0.2, 0)),  # drumsticks
                p(f"{side}Leg", "Cylinder", [0.06, 0.42, 0.06], orange, (0, -0.22, 0)),
                p(f"{side}Foot", "Box", [0.05, 0.03, 0.28], orange, (0, -0.04, 0.06), rotation=[0, 25, 0]),
                p(f"{side}Foot", "Box", [0.05, 0.03, 0.28], orange, (0, -0.04, 0.06), rotation=[0, -25, 0]),
                p(f"{side}Foot", "Box", [0.04, 0.03, 0.24], orange, (0, -0.04, 0.05))]
    return out + [
        p("Hips", "Sphere", [0.5, 0.44, 0.5], plume, (0, 0.04, 0)),
        p("Hips", "Wedge", [0.06, 0.36, 0.2], plume, (0, 0.22, -0.3), rotation=[-35, 0, 0]),  # tail
        p("Hips", "Wedge", [0.06, 0.3, 0.18], plume, (0.09, 0.18, -0.28), rotation=[-35, 0, 20]),
        p("Hips", "Wedge", [0.06, 0.3, 0.18], plume, (-0.09, 0.18, -0.28), rotation=[-35, 0, -20]),
        p("Spine", "Sphere", [0.56, 0.5, 0.52], plume, (0, 0.08, 0.02)),
        p("Spine1", "Sphere", [0.46, 0.42, 0.44], plume, (0, 0.1, 0.03)),
        p("Neck", "Cylinder", [0.2, 0.14, 0.2], plume, (0, 0.04, 0)),
        p("Head", "Sphere", [0.34, 0.36, 0.34], plume, (0, 0.12, 0)),
        p("Head", "Sphere", 0.06, BLACK, (0.08, 0.16, 0.14)),
        p("Head", "Sphere", 0.06, BLACK, (-0.08, 0.16, 0.14)),
        p("Head", "Wedge", [0.12, 0.08, 0.2], [1.0, 0.78, 0.05], (0, 0.08, 0.2), rotation=[90, 0, 0]),  # beak
        p("Head", "Sphere", [0.06, 0.14, 0.08], red, (0, 0.0, 0.18)),  # wattle
        p("Head", "Sphere", [0.08, 0.17, 0.13], red, (0, 0.34, 0.09)),  # comb
        p("Head", "Sphere", [0.08, 0.21, 0.13], red, (0, 0.37, 0.0)),
        p("Head", "Sphere", [0.08, 0.17, 0.13], red, (0, 0.33, -0.09)),
    ]


def marathon():
    """A lean runner: a bright singlet with a race number, shorts, bare arms and legs, a red
    headband and white running shoes."""
    singlet, shorts, band = [0.1, 0.7, 0.85], [0.12, 0.15, 0.4], [0.95, 0.15, 0.12]
    out = []
    for side in ("Left", "Right"):
        out += [p(f"{side}Arm", "Capsule", [0.11, 0.15, 0.11], SKIN, (0, -0.14, 0)),
                p(f"{side}ForeArm", "Capsule", [0.095, 0.14, 0.095], SKIN, (0, -0.13, 0)),
                p(f"{side}ForeArm", "Cylinder", [0.11, 0.05, 0.11], band, (0, -0.22, 0)),  # sweatband
                p(f"{side}Hand", "Sphere", 0.1, SKIN, (0, -0.04, 0)),
                p(f"{side}UpLeg", "Capsule", [0.17, 0.1, 0.17], shorts, (0, -0.09, 0)),
                p(f"{side}UpLeg", "Capsule", [0.13, 0.17, 0.13], SKIN, (0, -0.28, 0)),
                p(f"{side}Leg", "Capsule", [0.11, 0.22, 0.11], SKIN, (0, -0.22, 0)),
                p(f"{side}Leg", "Cylinder", [0.12, 0.08, 0.12], WHITE, (0, -0.4, 0)),  # socks
                p(f"{side}Foot", "Box", [0.14, 0.1, 0.3], WHITE, (0, -0.02, 0.06)),
                p(f"{side}Foot", "Box", [0.145, 0.03, 0.31], [1.0, 0.5, 0.05], (0, -0.065, 0.06))]
    return out + [
        p("Hips", "Box", [0.34, 0.18, 0.22], shorts),
        p("Spine", "Box", [0.32, 0.28, 0.2], singlet, (0, 0.05, 0)),
        p("Spine1", "Box", [0.36, 0.32, 0.22], singlet, (0, 0.1, 0)),
        p("Spine1", "Box", [0.2, 0.16, 0.02], WHITE, (0, 0.08, 0.115)),  # race number
        p("Spine1", "Box", [0.04, 0.1, 0.025], BLACK, (-0.04, 0.08, 0.12)),
        p("Spine1", "Box", [0.04, 0.1, 0.025], BLACK, (0.04, 0.08, 0.12)),
        p("Neck", "Cylinder", [0.1, 0.1, 0.1], SKIN, (0, 0.04, 0)),
        p("Head", "Sphere", [0.26, 0.3, 0.27], SKIN, (0, 0.1, 0)),
        p("Head", "Sphere", [0.27, 0.16, 0.28], [0.35, 0.2, 0.08], (0, 0.2, -0.02)),  # hair
        p("Head", "Cylinder", [0.285, 0.06, 0.295], band, (0, 0.17, 0)),  # headband
        p("Head", "Box", [0.03, 0.1, 0.06], band, (0, 0.15, -0.16), rotation=[30, 0, 0]),  # its knot
    ]


def dread():
    """Blackened plate with spikes on the shoulders, spine and helmet, horns, a glowing red visor
    and a ragged dark cape."""
    iron, edge, glow = [0.1, 0.09, 0.11], [0.5, 0.08, 0.08], [1.0, 0.1, 0.05]
    out = limbs(iron, iron, iron, iron, iron, iron, shoulder=edge)
    for side, s in (("Left", -1), ("Right", 1)):
        for i, tilt in enumerate((-30, 0, 30)):
            out.append(p(f"{side}Arm", "Wedge", [0.05, 0.26, 0.11], edge, (s * 0.05, 0.1, 0.07 * (i - 1)),
                         rotation=[tilt, 0, s * -35], emissive=[0.3, 0.02, 0.02]))
        out.append(p(f"{side}Leg", "Wedge", [0.04, 0.16, 0.1], edge, (0, -0.05, 0.08), rotation=[70, 0, 0]))
    for i in range(4):
        out.append(p("Spine1" if i < 2 else "Spine", "Wedge", [0.04, 0.18, 0.12], edge,
                     (0, 0.18 - 0.14 * (i % 2), -0.17), rotation=[-60, 0, 0]))
    return out + [
        p("Hips", "Box", [0.38, 0.2, 0.26], iron, texture="metal"),
        p("Spine", "Box", [0.4, 0.3, 0.28], iron, (0, 0.05, 0), "metal"),
        p("Spine", "Box", [0.5, 0.7, 0.04], [0.16, 0.02, 0.05], (0, -0.1, -0.17), rotation=[8, 0, 0]),  # cape
        p("Spine1", "Box", [0.46, 0.36, 0.28], iron, (0, 0.1, 0), "metal"),
        p("Spine1", "Wedge", [0.3, 0.2, 0.03], edge, (0, 0.1, 0.145), rotation=[0, 0, 180]),
        p("Neck", "Cylinder", [0.14, 0.1, 0.14], iron, (0, 0.04, 0), "metal"),
        p("Head", "Box", [0.3, 0.32, 0.3], iron, (0, 0.11, 0), "metal"),
        p("Head", "Box", [0.22, 0.04, 0.03], glow, (0, 0.12, 0.152), emissive=[1.0, 0.12, 0.05]),
        p("Head", "Wedge", [0.05, 0.26, 0.1], edge, (0.14, 0.34, 0.0), rotation=[0, 0, -30],
          emissive=[0.3, 0.02, 0.02]),  # horns
        p("Head", "Wedge", [0.05, 0.26, 0.1], edge, (-0.14, 0.34, 0.0), rotation=[0, 0, 30],
          emissive=[0.3, 0.02, 0.02]),
        p("Head", "Wedge", [0.04, 0.16, 0.22], edge, (0, 0.33, -0.02)),  # crest
    ]


MESHES = {"Brevarion": brevarion, "MayorKnight": mayor, "ChickenSuit": chicken, "MarathonKnight": marathon,
          "DreadKnight": dread}


def skinned_mesh(outfit):
    parts = MESHES[outfit]()
    used = {part["bone"] for part in parts}
    return {"bones": [b for b in BONES if b in used], "parts": parts}


def body_renderer(outfit):
    return {"type": "SkinnedMeshRenderer", "rootBone": "Hips", "mesh": skinned_mesh(outfit),
            "material": {"color": [1, 1, 1, 1]}}


def skin_template(outfit, skeleton):
    """An outfit's source: a skeleton of its own and the body renderer bound to it."""
    return {"name": f"Skin_{outfit}", "children": [skeleton, {"name": "Body", "components": [body_renderer(outfit)]}]}


def accessory(name, parts, layer):
    return {"name": name, "layer": layer, "children": [
        {"name": f"{name}_{i}", "layer": layer, "components": [{"type": "MeshRenderer", **m}]}
        for i, m in enumerate(parts)]}


def hat(layer):
    silk = [0.08, 0.07, 0.09]
    return accessory("MayorHat", [
        {"shape": "Cylinder", "size": [0.36, 0.02, 0.36], "color": silk, "offset": [0, 0, 0]},
        {"shape": "Cylinder", "size": [0.23, 0.3, 0.23], "color": silk, "offset": [0, 0.15, 0]},
        {"shape": "Cylinder", "size": [0.235, 0.05, 0.235], "color": [0.6, 0.08, 0.1], "offset": [0, 0.04, 0]},
        {"shape": "Box", "size": [0.05, 0.04, 0.02], "color": GOLD, "offset": [0, 0.04, 0.118], "texture": "metal"},
    ], layer)


def monocle(layer):
    return accessory("MayorMonocle", [
        {"shape": "Cylinder", "size": [0.085, 0.012, 0.085], "color": GOLD, "meshRotation": [90, 0, 0],
         "texture": "metal"},
        {"shape": "Cylinder", "size": [0.07, 0.014, 0.07], "color": [0.75, 0.9, 1.0, 0.55], "meshRotation": [90, 0, 0],
         "emissive": [0.15, 0.2, 0.25]},
        {"shape": "Box", "size": [0.008, 0.2, 0.008], "color": GOLD, "offset": [0.02, -0.12, -0.01],
         "meshRotation": [0, 0, 12]},
    ], layer)


def outfit_templates(skeleton, layer):
    out = {f"Prefabs/Knight/Skins/{o}": skin_template(o, skeleton()) for o in ORDER}
    out["Prefabs/Knight/MayorHat"] = hat(layer)
    out["Prefabs/Knight/MayorMonocle"] = monocle(layer)
    return out


# (outfit, price); names and descriptions are the text table's ("outfits.<outfit>.name" and ".desc").
DEFINITIONS = [
    ("Brevarion", 0),
    ("MayorKnight", 7500),
    ("ChickenSuit", 12000),
    ("MarathonKnight", 15000),
    ("DreadKnight", 25000),
]


def skin_manager():
    info = [{"SkinType": t, "SkinCost": cost, **keyed_field("SkinName", f"outfits.{t}.name"),
             **keyed_field("SkinDescription", f"outfits.{t}.desc"), "IconSprite": f"Skin_{t}"}
            for t, cost in DEFINITIONS]
    return {"name": "Outfits", "components": [{
        "type": "SkinManager", "Skins": [f"Prefabs/Knight/Skins/{o}" for o in ORDER], "SkinInfo": info,
        "MayorHatPrefab": "Prefabs/Knight/MayorHat", "MayorMonoclePrefab": "Prefabs/Knight/MayorMonocle",
        # On our head bone: the hat sits on the crown tipped back a little, the monocle on the
        # right eye.
        "HatPosition": [0, 0.22, -0.01], "HatRotation": [-8, 0, 4],
        "MonoclePosition": [0.065, 0.12, 0.155], "MonocleRotation": [0, 0, 0]}]}
