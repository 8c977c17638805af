#!/usr/bin/env python3
"""Writes data/desktop/: the desktop entry that puts the installed game in the menus, and its
icon (a shield over a crossed sword on dungeon stones), drawn here as an SVG."""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data", "desktop")

ENTRY = """[Desktop Entry]
Type=Application
Name=Brevarion
GenericName=Endless runner
Comment=A knight runs through a dungeon that builds itself ahead of him
Exec=brevarion
Icon=brevarion
Terminal=false
Categories=Game;ActionGame;
Keywords=runner;knight;dungeon;
"""

SIZE = 256


def stones():
    """Rows of staggered stones filling the rounded square behind the shield."""
    out = []
    rows, height = 8, SIZE / 8
    for r in range(rows):
        width = SIZE / 4
        offset = (r % 2) * width / 2
        for c in range(-1, 5):
            x = c * width + offset
            shade = 40 + (r * 7 + c * 13) % 5 * 4
            out.append('<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="3" fill="rgb(%d,%d,%d)"/>'
                       % (x + 2, r * height + 2, width - 4, height - 4, shade, shade - 4, shade + 8))
    return out


def shield_path(cx, top, w, h):
    """A heater shield: flat top, sides curving to a point."""
    l, r, bottom = cx - w / 2, cx + w / 2, top + h
    return ("M %.1f %.1f L %.1f %.1f L %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z"
            % (l, top, r, top, r, top + h * 0.45, r, top + h * 0.85, cx, bottom,
               l, top + h * 0.85, l, top + h * 0.45))


def sword(angle):
    """A sword through the middle of the icon, turned by `angle` degrees."""
    c = SIZE / 2
    parts = [
        '<rect x="%.1f" y="30" width="16" height="150" fill="#d8dde6" stroke="#59606c" stroke-width="3"/>' % (c - 8),
        '<polygon points="%.1f,30 %.1f,12 %.1f,30" fill="#d8dde6" stroke="#59606c" stroke-width="3"/>'
        % (c - 8, c, c + 8),
        '<rect x="%.1f" y="178" width="64" height="14" rx="4" fill="#c9a13b"/>' % (c - 32),
        '<rect x="%.1f" y="192" width="12" height="34" fill="#6b4226"/>' % (c - 6),
        '<circle cx="%.1f" cy="232" r="10" fill="#c9a13b"/>' % c,
    ]
    return '<g transform="rotate(%d %.1f %.1f)">%s</g>' % (angle, c, c, "".join(parts))


def icon():
    c = SIZE / 2
    star = []
    for i in range(10):
        radius = 20 if i % 2 == 0 else 8
        a = math.pi / 2 + i * math.pi / 5
        star.append("%.1f,%.1f" % (c + radius * math.cos(a), 118 - radius * math.sin(a)))
    body = [
        '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">' % (SIZE, SIZE, SIZE, SIZE),
        '<defs><clipPath id="square"><rect width="%d" height="%d" rx="40"/></clipPath></defs>' % (SIZE, SIZE),
        '<g clip-path="url(#square)"><rect width="%d" height="%d" fill="#1c1a22"/>' % (SIZE, SIZE),
        *stones(),
        '</g>',
        sword(-35),
        '<path d="%s" fill="#7a1f2b" stroke="#c9a13b" stroke-width="8"/>' % shield_path(c, 62, 124, 150),
        '<path d="%s" fill="none" stroke="#3d0f16" stroke-width="3"/>' % shield_path(c, 76, 98, 122),
        '<polygon points="%s" fill="#f2d36b"/>' % " ".join(star),
        '</svg>',
    ]
    return "\n".join(body) + "\n"


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "brevarion.desktop"), "w") as f:
        f.write(ENTRY)
    with open(os.path.join(OUT, "brevarion.svg"), "w") as f:
        f.write(icon())


if __name__ == "__main__":
    main()
