"""The building blocks every authoring script makes scene data from: rounded numbers, meshes,
objects, colliders, lights and particle emitters. Numbers are rounded to four places so the
JSON stays small and stable between runs."""


def r4(v):
    return round(v, 4) + 0.0


def vec(v):
    if isinstance(v, (int, float)):
        return [r4(v)] * 3
    return [r4(x) for x in v]


def mesh(shape, size, color, texture=None, scale=None, offset=None, rot=None, toffset=None, **extra):
    m = {"type": "MeshRenderer", "shape": shape, "size": vec(size), "color": [r4(c) for c in color]}
    if offset is not None:
        m["offset"] = vec(offset)
    if rot is not None:
        m["meshRotation"] = vec(rot)
    if texture:
        m["texture"] = texture
        # The engine reads these as three numbers (a pair is ignored); the third is unused.
        if scale is not None:
            m["textureScale"] = [r4(s) for s in scale] + [1.0]
        if toffset is not None:
            m["textureOffset"] = [r4(s) for s in toffset] + [0.0]
    m.update(extra)
    return m


def obj(name, pos=None, comps=None, kids=None, rot=None, layer=None, tag=None, scale=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if pos is not None:
        o["position"] = vec(pos)
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        o["rotation"] = vec(rot)
    if scale is not None:
        o["scale"] = vec(scale)
    if comps:
        o["components"] = list(comps)
    if kids:
        o["children"] = list(kids)
    return o


def box_collider(size, center=None):
    c = {"type": "Collider", "shape": "Box", "size": vec(size)}
    if center is not None:
        c["center"] = vec(center)
    return c


def sphere_collider(radius, center=None):
    c = {"type": "Collider", "shape": "Sphere", "radius": radius}
    if center is not None:
        c["center"] = vec(center)
    return c


def span(name, x0, x1, y0, y1, z0, z1, color, texture=None, scale=None, layer=None, solid=False,
         extra_comps=(), **mesh_extra):
    """An axis-aligned box given by its extents; with `solid` its collider matches the mesh."""
    size = [x1 - x0, y1 - y0, z1 - z0]
    centre = [(x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2]
    comps = [mesh("Box", size, color, texture, scale, **mesh_extra)]
    if solid:
        comps.append(box_collider(size))
    comps.extend(extra_comps)
    return obj(name, centre, comps, layer=layer)


def particles(rate, lifetime, speed, spread, gravity, size, color, burst=None, play=True):
    """A looping emitter, or with `burst` seconds a single burst."""
    p = {"type": "ParticleEmitter", "rate": rate, "lifetime": lifetime, "speed": speed, "spread": spread,
         "gravity": gravity, "size": size, "color": [r4(c) for c in color], "playOnAwake": play}
    if burst is not None:
        p["looping"] = False
        p["duration"] = burst
    return p


def light(color, intensity, rng):
    return {"type": "Light", "kind": "Point", "color": [r4(c) for c in color], "intensity": intensity, "range": rng}
