/*
 * Paints medals, treasures and light shapes as functions from a point to a colour, and hands each
 * to the sink with a name and a size. Most drawings measure signed distances from the point to
 * simple shapes and pass them to a FeatPainter, whose Fill lays each layer over the earlier ones,
 * so the order of calls is the order of painting. Coordinates start at the icon's centre with y
 * upwards. A painter lives for a single point, so points can be evaluated in any order.
 */
#include "engine/ui/FeatIcons.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace brv {
namespace {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Signed distances in pixels, negative inside.
float FeatCircle(vec2 p, vec2 c, float r) { return glm::length(p - c) - r; }
// Outside, the length of the positive parts of q is the distance; inside, the larger negative part
// is. For a half size of {4, 3}, a point 6 to the right gives q = (2, -3) and a distance of 2, and
// the centre gives -3. The radius is taken off the core and added back, so rounding the corners
// does not make the box larger.
float FeatBox(vec2 p, vec2 c, vec2 half, float radius = 0.0f) {
    const vec2 q = glm::abs(p - c) - half + vec2(radius);
    return glm::length(glm::max(q, vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}
// Measures to the nearest point of the line from a to b. The clamp gives the stroke round ends
// that reach half the width past both points. The two ends must differ, since the projection
// divides by their squared distance.
float FeatSegment(vec2 p, vec2 a, vec2 b, float width) {
    const vec2 pa = p - a, ba = b - a;
    const float h = glm::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - width * 0.5f;
}
// Exact only when the radii are equal. The zero line is right for other ellipses, but distances
// along the longer axis come out short: radii {12, 5} at (14, 0) give about 0.83 instead of 2, so
// the long ends get a softer edge.
float FeatEllipse(vec2 p, vec2 c, vec2 radii) {
    const vec2 q = (p - c) / radii;
    return (glm::length(q) - 1.0f) * std::min(radii.x, radii.y);
}
// Keeps the smallest squared distance to an edge and flips the sign at every edge crossed, so
// concave outlines work and the corners may run either way round. It needs at least one corner,
// and no two neighbours may be equal, because each edge's squared length is a divisor. The outline
// closes itself: j starts at the last corner.
float FeatPolygon(vec2 p, const std::vector<vec2>& v) {
    float d = glm::dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const vec2 e = v[j] - v[i], w = p - v[i];
        const vec2 b = w - e * glm::clamp(glm::dot(w, e) / glm::dot(e, e), 0.0f, 1.0f);
        d = std::min(d, glm::dot(b, b));
        // One end is tested with >= and the other with <, so a corner shared by two edges is not
        // counted twice and a level edge never flips the sign. The third test tells which side of
        // the edge the point is on.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// The width is split evenly about r: a radius of 18 and a width of 2.5 cover 16.75 to 19.25.
float FeatRing(vec2 p, vec2 c, float r, float width) { return std::abs(glm::length(p - c) - r) - width * 0.5f; }
// Turns the point clockwise. A shape sampled at the turned point therefore appears turned the
// other way, while an offset passed through here, such as a wheel's spoke, really does move
// clockwise.
vec2 FeatRotate(vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}
// Outer and inner corners take turns, starting straight up. Five points make ten corners, 36
// degrees apart.
std::vector<vec2> FeatStar(vec2 c, float outer, float inner, int points) {
    std::vector<vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = glm::radians(90.0f + 180.0f / float(points) * float(i));
        const float r = i % 2 ? inner : outer;
        v.push_back(c + vec2(r * std::cos(a), r * std::sin(a)));
    }
    return v;
}

// Layers painted over each other, kept premultiplied; one pixel of smoothing at every edge.
struct FeatPainter {
    // Already multiplied by alpha; Out divides it back.
    vec3 colour{0.0f};
    float alpha = 0.0f;
    // Coverage falls from full at a distance of -0.5 to none at 0.5, with half on the edge itself.
    // The distance must be in the units of the point being painted, so shapes drawn at a scale
    // multiply theirs back before calling. Adding to a distance shrinks the shape, subtracting
    // grows it.
    void Fill(float distance, vec3 c, float opacity = 1.0f) {
        const float k = glm::clamp(0.5f - distance, 0.0f, 1.0f) * opacity;
        colour = c * k + colour * (1.0f - k);
        alpha = k + alpha * (1.0f - k);
    }
    // A point no layer touched has an alpha of 0 and must not be divided by it.
    vec4 Out() const { return alpha > 0.0f ? vec4(colour / alpha, alpha) : vec4(0.0f); }
};

// Brightness runs from 0.78 to 1.22 of the colour and levels off once the slanted height reaches
// `span` either way. The final clamp matters for colours already near 1, such as gold's red.
// Passing p less a shape's centre lights that shape by itself instead of by its place in the icon.
vec3 Lit(vec3 c, vec2 p, float span) {  // lighter at the top left
    const float t = glm::clamp((p.y - p.x * 0.4f) / span, -1.0f, 1.0f);
    return glm::clamp(c * (1.0f + 0.22f * t), vec3(0.0f), vec3(1.0f));
}

const vec3 kBronze{0.78f, 0.50f, 0.26f}, kSilver{0.80f, 0.82f, 0.88f}, kGold{1.0f, 0.80f, 0.26f},
    kPlatinum{0.62f, 0.90f, 1.0f};
const vec3 kInk{0.97f, 0.96f, 0.92f}, kDark{0.10f, 0.08f, 0.10f};
const vec3 kRed{0.86f, 0.20f, 0.18f}, kBlue{0.25f, 0.55f, 0.95f}, kGreen{0.30f, 0.75f, 0.35f},
    kYellow{1.0f, 0.85f, 0.20f}, kPurple{0.62f, 0.36f, 0.86f}, kOrange{1.0f, 0.55f, 0.15f};

// Ranks outside 0 to 3 take the nearest metal.
vec3 Metal(int rank) {
    const vec3 metals[] = {kBronze, kSilver, kGold, kPlatinum};
    return metals[std::clamp(rank, 0, 3)];
}

// --- symbols, drawn inside a medal's face of radius about 24 ---

void Road(FeatPainter& c, vec2 p) {
    // Narrow at the top and wide at the bottom, so the road seems to run away from the viewer.
    c.Fill(FeatPolygon(p, {{-6, 16}, {6, 16}, {17, -16}, {-17, -16}}), vec3(0.45f, 0.40f, 0.36f));
    // The dashes widen towards the viewer as well: half a width of 1.3 at y = 8 and 2.06 at y =
    // -11.
    for (float y : {-11.0f, -1.0f, 8.0f}) c.Fill(FeatBox(p, {0, y}, {1.3f + (8.0f - y) * 0.04f, 2.6f}), kYellow);
    c.Fill(FeatSegment(p, {10, 16}, {10, 24}, 2.0f), kInk);  // a flag at the far end
    c.Fill(FeatPolygon(p, {{10, 24}, {19, 21}, {10, 18}}), kRed);
}
void Coins(FeatPainter& c, vec2 p) {
    for (int i = 0; i < 3; ++i) {
        // Gives (-4, -10), (0, -2) and (4, 6). The lowest coin is painted first, so each one
        // overlaps the coin below it.
        const vec2 at(-4.0f + 4.0f * float(i), -10.0f + 8.0f * float(i));
        // A darker copy 2 lower shows beneath the coin as its thickness.
        c.Fill(FeatEllipse(p, at + vec2(0, -2), {12, 5}), vec3(0.70f, 0.50f, 0.10f));
        c.Fill(FeatEllipse(p, at, {12, 5}), Lit(kGold, p - at, 10));
    }
    // The inset belongs to the top coin alone, so it sits at that coin's centre.
    c.Fill(FeatEllipse(p, {4, 6}, {6, 2.2f}), vec3(0.85f, 0.62f, 0.12f));
}
void ScoreStar(FeatPainter& c, vec2 p) {
    c.Fill(FeatPolygon(p, FeatStar({0, 0}, 20, 8.5f, 5)), Lit(kYellow, p, 16));
    c.Fill(FeatPolygon(p, FeatStar({0, 0}, 9, 4, 5)), vec3(1.0f, 0.97f, 0.75f));
}
void Paw(FeatPainter& c, vec2 p) {
    const vec3 col(0.88f, 0.80f, 0.62f);
    c.Fill(FeatEllipse(p, {0, -6}, {10, 8}), col);
    c.Fill(FeatEllipse(p, {-11, 5}, {4, 5}), col);
    c.Fill(FeatEllipse(p, {-4, 11}, {4, 5.5f}), col);
    c.Fill(FeatEllipse(p, {4, 11}, {4, 5.5f}), col);
    c.Fill(FeatEllipse(p, {11, 5}, {4, 5}), col);
    // Three claw scratches across it: smashed.
    for (int i = -1; i <= 1; ++i)
        c.Fill(FeatSegment(p, {-12.0f + 6.0f * float(i), 12}, {8.0f + 6.0f * float(i), -14}, 1.4f), kRed, 0.9f);
}
// Paints the mortar as one slab with the bricks on top, then either a hole or a lightning crack
// over both.
void Bricks(FeatPainter& c, vec2 p, bool hole) {
    const vec3 brick(0.72f, 0.34f, 0.22f), mortar(0.30f, 0.24f, 0.22f);
    c.Fill(FeatBox(p, {0, 0}, {19, 16}, 2), mortar);
    for (int row = 0; row < 4; ++row)
        for (int col = -2; col <= 2; ++col) {
            // Odd rows shift by 5, half the spacing of 10, to stagger the joints.
            const float x = float(col) * 10.0f + (row % 2 ? 5.0f : 0.0f), y = -12.0f + float(row) * 8.0f;
            // Taking the larger distance keeps only what lies in both shapes, so bricks are cut
            // off at the wall's edge: the one at x = 20 would reach from 15.8 to 24.2 and ends at
            // 18.
            c.Fill(std::max(FeatBox(p, {x, y}, {4.2f, 3.0f}, 0.8f), FeatBox(p, {0, 0}, {18, 15})), Lit(brick, p, 20));
        }
    if (hole) {
        c.Fill(FeatEllipse(p, {0, -3}, {9, 12}), kDark);
        // At half strength the star darkens the bricks around the opening into a ragged edge; over
        // the hole itself it changes nothing, being the same colour.
        c.Fill(FeatPolygon(p, FeatStar({0, -3}, 15, 8, 7)), kDark, 0.5f);
    } else {
        // A crack of lightning down the wall.
        c.Fill(FeatSegment(p, {2, 16}, {-4, 4}, 3.0f), kYellow);
        c.Fill(FeatSegment(p, {-4, 4}, {5, -2}, 3.0f), kYellow);
        c.Fill(FeatSegment(p, {5, -2}, {-2, -16}, 3.0f), kYellow);
    }
}
void Sword(FeatPainter& c, vec2 p, float degrees, vec3 blade = vec3(0.85f, 0.88f, 0.95f)) {
    // Positive degrees lean the tip to the left, negative to the right. The shading uses q as
    // well, so it turns with the blade.
    const vec2 q = FeatRotate(p, degrees);  // the blade along +y
    c.Fill(FeatPolygon(q, {{-3, -6}, {3, -6}, {3, 14}, {0, 20}, {-3, 14}}), Lit(blade, q, 10));
    c.Fill(FeatBox(q, {0, -7}, {9, 1.8f}, 1), kGold);
    c.Fill(FeatBox(q, {0, -13}, {1.8f, 5}), vec3(0.45f, 0.28f, 0.15f));
    c.Fill(FeatCircle(q, {0, -19}, 2.6f), kGold);
}
void Shield(FeatPainter& c, vec2 p, vec2 at, float s) {
    // Dividing by s draws the shape in its own units, and multiplying each distance by s brings it
    // back to the caller's. Without that, a shield at 0.45 would have an edge only 0.45 wide
    // instead of 1.
    const vec2 q = (p - at) / s;
    const float d = FeatPolygon(q, {{-14, 14}, {14, 14}, {14, 2}, {9, -9}, {0, -16}, {-9, -9}, {-14, 2}}) * s;
    c.Fill(d, vec3(0.55f, 0.60f, 0.70f));
    // Pulls the outline in by 2.5, leaving a grey rim of the same width at any scale.
    c.Fill(d + 2.5f, Lit(kBlue, q, 14));
    // The smaller distance joins the two bars into one cross, painted in a single layer.
    c.Fill(std::min(FeatBox(q, {0, 1}, {2, 11}), FeatBox(q, {0, 5}, {9, 2})) * s, kYellow);
}
void Crystal(FeatPainter& c, vec2 p, vec2 at, float s) {
    const vec2 q = (p - at) / s;
    c.Fill(FeatPolygon(q, {{0, 18}, {10, 5}, {6, -16}, {-6, -16}, {-10, 5}}) * s, vec3(0.30f, 0.60f, 1.0f));
    // A lighter facet over the left of the gem. It runs straight from the bottom middle to the
    // left corner, so the right side and a sliver at the lower left keep the darker blue.
    c.Fill(FeatPolygon(q, {{0, 18}, {4, 4}, {0, -16}, {-10, 5}}) * s, vec3(0.55f, 0.82f, 1.0f));
}
void Flame(FeatPainter& c, vec2 p, vec2 at, float s) {
    const vec2 q = (p - at) / s;
    // A round base joined to a pointed top, with k shrinking both towards `at`. The three layers
    // nest: the outer one reaches from -16 to 18, while at 0.4 it is only -6.4 to 7.2. The extra
    // 1.0 on the inner two trims them a little more.
    const auto shape = [&](float k) {
        return std::min(FeatCircle(q, {0, -6 * k}, 10 * k), FeatPolygon(q, {{-9 * k, -3 * k}, {0, 18 * k}, {9 * k, -3 * k}})) * s;
    };
    c.Fill(shape(1.0f), kRed);
    c.Fill(shape(0.7f) + 1.0f, kOrange);
    c.Fill(shape(0.4f) + 1.0f, kYellow);
}
void Chest(FeatPainter& c, vec2 p, bool teeth) {
    const vec3 wood(0.55f, 0.33f, 0.16f);
    c.Fill(FeatBox(p, {0, -6}, {17, 9}, 2), Lit(wood, p, 16));
    c.Fill(FeatPolygon(p, {{-17, 4}, {17, 4}, {15, 14}, {-15, 14}}), Lit(wood * 1.1f, p, 16));
    c.Fill(FeatBox(p, {0, -6}, {17, 1.5f}), kGold);
    // With teeth, a dark gap is laid across the seam first, then seven teeth pointing down, 4.3
    // apart from -12.9 to 12.9, and two eyes on the lid. Otherwise the chest gets a plain lock
    // plate.
    if (teeth) {
        c.Fill(FeatBox(p, {0, 3}, {15, 3}), kDark);
        for (int i = -3; i <= 3; ++i) {
            const float x = float(i) * 4.3f;
            c.Fill(FeatPolygon(p, {{x - 2, 5}, {x + 2, 5}, {x, 1}}), kInk);
        }
        c.Fill(FeatCircle(p, {-7, 10}, 2.2f), kRed);
        c.Fill(FeatCircle(p, {7, 10}, 2.2f), kRed);
    } else {
        c.Fill(FeatBox(p, {0, 2}, {3, 4}, 1), kGold);
    }
}
void Bottle(FeatPainter& c, vec2 p, vec2 at, float s, vec3 liquid) {
    const vec2 q = (p - at) / s;
    c.Fill(FeatCircle(q, {0, -5}, 11) * s, vec3(0.80f, 0.88f, 0.95f));
    c.Fill(FeatBox(q, {0, 9}, {4, 6}) * s, vec3(0.80f, 0.88f, 0.95f));
    // The liquid is a circle cut off above q.y = 0, which gives it a level surface. Its radius of
    // 9 inside the glass's 11 leaves a wall of 2 showing around it.
    c.Fill(std::max(FeatCircle(q, {0, -5}, 9), q.y - 0.0f) * s, Lit(liquid, q, 10));
    c.Fill(FeatBox(q, {0, 15}, {5, 2.5f}, 1) * s, vec3(0.55f, 0.35f, 0.20f));
    // The glint goes on last at partial strength, so the liquid shows through it.
    c.Fill(FeatCircle(q, {-4, -2}, 2.2f) * s, vec3(1.0f), 0.7f);
}
void Bolt(FeatPainter& c, vec2 p, vec2 at, float s, vec3 col) {
    const vec2 q = (p - at) / s;
    c.Fill(FeatPolygon(q, {{3, 18}, {-9, -1}, {-1, -1}, {-5, -18}, {9, 3}, {1, 3}}) * s, col);
}
void TimesSign(FeatPainter& c, vec2 p, int flames) {
    // Both strokes are joined before filling, so the crossing has no seam.
    c.Fill(std::min(FeatSegment(p, {-10, -12}, {10, 8}, 6), FeatSegment(p, {-10, 8}, {10, -12}, 6)), kInk);
    // Centres the row whatever its length: two flames stand at -5 and 5, three at -10, 0 and 10.
    for (int i = 0; i < flames; ++i) Flame(c, p, {float(i - (flames - 1) * 0.5f) * 10.0f, 15}, 0.36f);
}

// A medal: a metal rim and a coloured face, the symbol on it, and pips for its rank in a series.
IconPaint Medal(vec3 face, int rank, int pips, std::function<void(FeatPainter&, vec2)> symbol) {
    // Everything is captured by copy because the returned function outlives this call. `symbol`
    // must not be empty: it runs for every point, and calling an empty std::function throws.
    return [=](vec2 p) {
        FeatPainter c;
        const vec3 rim = Metal(rank);
        // Four discs of shrinking radius, each leaving a ring of the one before: a dark outline
        // 1.5 wide, the metal rim 4 wide, a dark groove of 1, then the face. They must be painted
        // from the largest down.
        c.Fill(FeatCircle(p, {0, 0}, 30.5f), rim * 0.55f);
        c.Fill(FeatCircle(p, {0, 0}, 29.0f), Lit(rim, p, 30));
        c.Fill(FeatCircle(p, {0, 0}, 25.0f), rim * 0.5f);
        c.Fill(FeatCircle(p, {0, 0}, 24.0f), Lit(face, p, 26));
        // The symbol is not clipped to the face, so a drawing has to keep to its own bounds. The
        // pips come after it and stay on top.
        symbol(c, p);
        for (int i = 0; i < pips; ++i) {
            // Pips are 7 apart and centred: four stand at -10.5, -3.5, 3.5 and 10.5.
            const float x = (float(i) - float(pips - 1) * 0.5f) * 7.0f;
            c.Fill(FeatCircle(p, {x, -26.5f}, 3.0f), rim * 0.4f);
            c.Fill(FeatCircle(p, {x, -26.5f}, 2.2f), vec3(1.0f, 0.97f, 0.85f));
        }
        return c.Out();
    };
}

void Achievements(const IconSink& add) {
    const vec3 blue(0.16f, 0.30f, 0.55f), gold(0.42f, 0.30f, 0.10f), purple(0.32f, 0.18f, 0.45f),
        green(0.16f, 0.36f, 0.20f), brick(0.35f, 0.16f, 0.12f), teal(0.10f, 0.35f, 0.40f), night(0.12f, 0.12f, 0.25f);
    // The number becomes part of the icon's name, so each must be used once across this function.
    auto medal = [&](int n, vec3 face, int rank, int pips, std::function<void(FeatPainter&, vec2)> symbol) {
        add("Feats/feat_" + std::to_string(n), {64, 64}, Medal(face, rank, pips, std::move(symbol)));
    };
    // Three series of four: 1 to 4, 5 to 8 and 9 to 12. Step i picks the metal and shows i + 1
    // pips, so the last of each is platinum with four.
    for (int i = 0; i < 4; ++i) {
        medal(1 + i, blue, i, i + 1, Road);
        medal(5 + i, gold, i, i + 1, Coins);
        medal(9 + i, purple, i, i + 1, ScoreStar);
    }
    // Two series of three, 13 to 15 and 16 to 18, which therefore stop at gold.
    for (int i = 0; i < 3; ++i) {
        medal(13 + i, green, i, i + 1, Paw);
        medal(16 + i, brick, i, i + 1, [](FeatPainter& c, vec2 p) { Bricks(c, p, false); });
    }
    medal(19, teal, 3, 0, [](FeatPainter& c, vec2 p) {
        // The shield goes first so that the sword lies across it.
        Shield(c, p, {5, -2}, 0.9f);
        Sword(c, p, 35.0f);
    });
    medal(20, purple, 1, 0, [](FeatPainter& c, vec2 p) { Chest(c, p, true); });
    medal(21, night, 1, 0, [](FeatPainter& c, vec2 p) { Crystal(c, p, {0, 0}, 1.05f); });
    medal(22, brick, 1, 0, [](FeatPainter& c, vec2 p) { Bricks(c, p, true); });
    medal(23, teal, 2, 0, [](FeatPainter& c, vec2 p) {
        // The rings are faint and painted before the sword, so they stay in the background.
        c.Fill(FeatRing(p, {0, 0}, 18, 2.5f), kInk, 0.55f);
        c.Fill(FeatRing(p, {0, 0}, 13, 2.0f), kInk, 0.35f);
        Sword(c, p, -30.0f);
    });
    medal(24, night, 2, 0, [](FeatPainter& c, vec2 p) {
        Flame(c, p, {-7, -3}, 0.85f);
        Crystal(c, p, {8, 0}, 0.8f);
    });
    // Four symbols stacked from back to front. Their scales and offsets keep part of each in view,
    // so changing the order hides different pieces.
    medal(25, night, 3, 0, [](FeatPainter& c, vec2 p) {
        Flame(c, p, {0, -2}, 1.05f);
        Crystal(c, p, {0, -1}, 0.55f);
        Sword(c, p, 50.0f);
        Shield(c, p, {-12, -10}, 0.45f);
    });
    medal(26, vec3(0.25f, 0.25f, 0.30f), 3, 0, [](FeatPainter& c, vec2 p) {
        // The vault's door: a round door with its wheel.
        c.Fill(FeatCircle(p, {0, 0}, 19), vec3(0.55f, 0.58f, 0.62f));
        c.Fill(FeatRing(p, {0, 0}, 15, 2.0f), vec3(0.35f, 0.37f, 0.40f));
        for (int k = 0; k < 3; ++k) {
            // Each bar runs from -d to d through the centre, so three turns of 60 degrees give six
            // spokes.
            const vec2 d = FeatRotate(vec2(0, 11), 60.0f * float(k));
            c.Fill(FeatSegment(p, -d, d, 2.6f), kGold);
        }
        c.Fill(FeatCircle(p, {0, 0}, 4), kGold);
    });
    medal(27, vec3(0.35f, 0.50f, 0.75f), 2, 0, [](FeatPainter& c, vec2 p) {
        // Centre and half height both grow by 3 per step, so every step stands on y = -14 while
        // the tops climb from -8 to 16. A half width of 3.2 at a spacing of 6 makes neighbours
        // overlap slightly and leaves no gaps.
        for (int s = 0; s < 5; ++s)
            c.Fill(FeatBox(p, {-14.0f + 6.0f * float(s), -14.0f + 3.0f + 3.0f * float(s)}, {3.2f, 3.0f + 3.0f * float(s)}),
                   Lit(vec3(0.85f, 0.82f, 0.75f), p, 20));
        c.Fill(std::min(FeatCircle(p, {10, 14}, 6), std::min(FeatCircle(p, {16, 12}, 5), FeatCircle(p, {4, 12}, 4.5f))),
               vec3(1.0f));
        c.Fill(FeatRing(p, {12, 21}, 5, 1.6f), kYellow);
    });
    medal(28, brick, 1, 0, [](FeatPainter& c, vec2 p) {
        Flame(c, p, {0, 0}, 1.15f);
        c.Fill(FeatCircle(p, {-2, -6}, 6.5f), kYellow, 0.8f);
    });
    medal(29, vec3(0.30f, 0.55f, 0.75f), 1, 0, [](FeatPainter& c, vec2 p) {
        // A chicken's head: comb, beak and wattle.
        c.Fill(std::min(FeatCircle(p, {-4, 13}, 4.5f), std::min(FeatCircle(p, {1, 15}, 4.5f), FeatCircle(p, {6, 13}, 4))), kRed);
        // Covers the lower part of the comb, which is why the comb is painted before it.
        c.Fill(FeatEllipse(p, {0, 0}, {12, 13}), Lit(vec3(0.98f, 0.96f, 0.90f), p, 14));
        c.Fill(FeatPolygon(p, {{10, 4}, {21, 0}, {10, -3}}), kOrange);
        c.Fill(FeatEllipse(p, {9, -8}, {3, 5}), kRed);
        c.Fill(FeatCircle(p, {3, 5}, 2.2f), kDark);
    });
    medal(30, gold, 2, 0, [](FeatPainter& c, vec2 p) {
        // The mayor's top hat over a coin.
        c.Fill(FeatEllipse(p, {0, -12}, {11, 4.5f}), Lit(kGold, p, 10));
        c.Fill(FeatBox(p, {0, 7}, {9, 10}, 1), vec3(0.12f, 0.10f, 0.12f));
        c.Fill(FeatBox(p, {0, -3}, {16, 2.2f}, 1), vec3(0.12f, 0.10f, 0.12f));
        c.Fill(FeatBox(p, {0, 0.5f}, {9, 1.8f}), kRed);
    });
    medal(31, blue, 2, 0, [](FeatPainter& c, vec2 p) {
        // A stopwatch.
        c.Fill(FeatBox(p, {0, 17}, {3, 3}), kSilver);
        c.Fill(FeatCircle(p, {0, -1}, 15), kSilver);
        // A radius of 12 on the 15 of the case leaves a silver ring of 3. Both hands start from
        // this same centre.
        c.Fill(FeatCircle(p, {0, -1}, 12), vec3(0.98f));
        c.Fill(FeatSegment(p, {0, -1}, {0, 8}, 2.2f), kDark);
        c.Fill(FeatSegment(p, {0, -1}, {6, -5}, 2.2f), kRed);
    });
    medal(32, purple, 2, 6, [](FeatPainter& c, vec2 p) {
        Bottle(c, p, {-11, -2}, 0.62f, kRed);
        Bottle(c, p, {11, -2}, 0.62f, kGreen);
        // Painted last and larger, so the middle bottle stands in front of the other two.
        Bottle(c, p, {0, 2}, 0.75f, kBlue);
    });
    medal(33, purple, 1, 0, [](FeatPainter& c, vec2 p) {
        Bottle(c, p, {-8, 0}, 0.78f, kRed);
        Bottle(c, p, {8, 0}, 0.78f, kYellow);
    });
    medal(34, night, 2, 0, [](FeatPainter& c, vec2 p) {
        for (int i = 0; i < 3; ++i) c.Fill(FeatSegment(p, {-20, 4.0f - 6.0f * float(i)}, {-10, 4.0f - 6.0f * float(i)}, 2.0f), kInk, 0.7f);
        Bottle(c, p, {3, 0}, 0.95f, kOrange);
        Bolt(c, p, {3, -4}, 0.45f, kYellow);
    });
    // The stone joins a box whose top is at y = 4 with a circle centred at that height. Both reach
    // 11 to either side, so the straight sides run into the round top without a step.
    medal(35, vec3(0.25f, 0.28f, 0.32f), 1, 0, [](FeatPainter& c, vec2 p) {
        // A gravestone with the way up out of it.
        c.Fill(std::min(FeatBox(p, {0, -6}, {11, 10}), FeatCircle(p, {0, 4}, 11)), vec3(0.62f, 0.62f, 0.66f));
        c.Fill(FeatBox(p, {0, -17}, {16, 2.5f}), vec3(0.30f, 0.50f, 0.25f));
        c.Fill(FeatPolygon(p, {{0, 14}, {8, 4}, {3, 4}, {3, -10}, {-3, -10}, {-3, 4}, {-8, 4}}), kYellow);
    });
    // Medals 36 to 38 show one, two and three flames. The inner function takes i by value, since
    // it is called after the loop variable is gone.
    for (int i = 0; i < 3; ++i) medal(36 + i, vec3(0.42f, 0.15f, 0.10f), i, 0, [i](FeatPainter& c, vec2 p) { TimesSign(c, p, i + 1); });
    // The horns come before the helm, which covers their roots.
    medal(39, vec3(0.18f, 0.10f, 0.12f), 2, 0, [](FeatPainter& c, vec2 p) {
        // The dread knight's horned helm.
        c.Fill(FeatPolygon(p, {{-12, 6}, {-20, 20}, {-16, 4}}), kInk);
        c.Fill(FeatPolygon(p, {{12, 6}, {20, 20}, {16, 4}}), kInk);
        c.Fill(std::min(FeatCircle(p, {0, 2}, 13), FeatBox(p, {0, -8}, {13, 8}, 2)), Lit(vec3(0.40f, 0.40f, 0.45f), p, 14));
        c.Fill(FeatBox(p, {0, -2}, {9, 1.8f}), kRed);
        c.Fill(FeatBox(p, {0, -9}, {1.5f, 6}), kDark);
    });
    medal(40, green, 1, 0, [](FeatPainter& c, vec2 p) {
        // A pouch, a potion peeking out.
        Bottle(c, p, {5, 8}, 0.55f, kPurple);
        // Painted over the bottle so that only its upper part shows above the pouch. The round bag
        // and the flared neck are joined into one shape and shaded together.
        c.Fill(std::min(FeatCircle(p, {0, -6}, 13), FeatPolygon(p, {{-8, 4}, {8, 4}, {12, 10}, {-12, 10}})),
               Lit(vec3(0.62f, 0.42f, 0.22f), p, 14));
        c.Fill(FeatBox(p, {0, 3}, {9, 1.6f}), kGold);
    });
    medal(41, teal, 3, 7, [](FeatPainter& c, vec2 p) {
        const vec3 colours[] = {kRed, kBlue, kGreen, kYellow, kPurple, kOrange, kInk};
        // The count must match the colour list. Gems 0 to 5 sit on a circle of radius 13 at steps
        // of 60 degrees, and the seventh goes in the middle.
        for (int i = 0; i < 7; ++i) {
            const vec2 at = i == 6 ? vec2(0) : FeatRotate(vec2(0, 13), 60.0f * float(i));
            c.Fill(FeatPolygon(p, {at + vec2(0, -6), at + vec2(5, 1), at + vec2(3, 5), at + vec2(-3, 5), at + vec2(-5, 1)}),
                   Lit(colours[i], p - at, 6));
        }
    });
    medal(42, night, 3, 0, [](FeatPainter& c, vec2 p) {
        // The crystal ball and the armory's key.
        c.Fill(FeatBox(p, {-5, -12}, {9, 3}, 1), kGold);
        c.Fill(FeatCircle(p, {-5, 0}, 11), vec3(0.55f, 0.80f, 1.0f), 0.9f);
        c.Fill(FeatCircle(p, {-8, 4}, 3.5f), vec3(1.0f), 0.8f);
        // The key is put together from a ring for the bow, a stroke for the shaft and two short
        // boxes for the teeth, all in one gold so the joins do not show.
        c.Fill(FeatRing(p, {12, 10}, 4.5f, 2.6f), kGold);
        c.Fill(FeatSegment(p, {12, 5}, {12, -16}, 2.8f), kGold);
        c.Fill(FeatBox(p, {15, -12}, {3, 1.5f}), kGold);
        c.Fill(FeatBox(p, {15, -7}, {2.5f, 1.5f}), kGold);
    });
}

// --- the twelve treasures, larger, on no backing ---

IconPaint Treasure(std::function<void(FeatPainter&, vec2)> draw) {
    // Dividing by 1.5 maps the icon's 48 pixels either side of the centre to 32, and also
    // stretches the edge smoothing to 1.5 pixels. The drawing is held by copy, as in Medal.
    return [=](vec2 p) {
        FeatPainter c;
        draw(c, p / 1.5f);  // drawn in a 64-unit frame, scaled to the 96-pixel icon
        return c.Out();
    };
}

void Treasures(const IconSink& add) {
    // Unlike the medals, these names are passed on without a prefix.
    auto treasure = [&](const char* name, std::function<void(FeatPainter&, vec2)> draw) {
        add(name, {96, 96}, Treasure(std::move(draw)));
    };
    treasure("black_pearl", [](FeatPainter& c, vec2 p) {
        c.Fill(FeatEllipse(p, {0, -12}, {26, 9}), vec3(0.85f, 0.78f, 0.72f));
        c.Fill(FeatEllipse(p, {0, -10}, {22, 6}), vec3(0.55f, 0.42f, 0.45f));
        // The pearl is painted over the shell's two ellipses, then lightened by a smaller disc and
        // a highlight at the upper left.
        c.Fill(FeatCircle(p, {0, 2}, 15), vec3(0.10f, 0.08f, 0.14f));
        c.Fill(FeatCircle(p, {2, 3}, 12), vec3(0.22f, 0.16f, 0.30f));
        c.Fill(FeatCircle(p, {-5, 8}, 4), vec3(0.85f, 0.80f, 0.95f), 0.9f);
    });
    treasure("crystal_skull", [](FeatPainter& c, vec2 p) {
        const vec3 glass(0.70f, 0.92f, 1.0f);
        // Cranium and jaw are joined before filling because the fill is not quite opaque: two
        // separate fills would show a denser patch where they overlap.
        c.Fill(std::min(FeatCircle(p, {0, 6}, 19), FeatBox(p, {0, -12}, {11, 9}, 3)), Lit(glass, p, 20), 0.92f);
        c.Fill(FeatEllipse(p, {-8, 3}, {5.5f, 6.5f}), vec3(0.10f, 0.25f, 0.40f));
        c.Fill(FeatEllipse(p, {8, 3}, {5.5f, 6.5f}), vec3(0.10f, 0.25f, 0.40f));
        c.Fill(FeatPolygon(p, {{0, -2}, {3, -8}, {-3, -8}}), vec3(0.10f, 0.25f, 0.40f));
        // Five thin lines from -8.4 to 8.4 divide the jaw into teeth.
        for (int i = -2; i <= 2; ++i) c.Fill(FeatBox(p, {float(i) * 4.2f, -16}, {0.6f, 3.5f}), vec3(0.30f, 0.50f, 0.65f));
        c.Fill(FeatEllipse(p, {-9, 17}, {5, 2.5f}), vec3(1.0f), 0.7f);
    });
    treasure("golden_stitch", [](FeatPainter& c, vec2 p) {
        // Multiplying every x by `side` mirrors the wing. That also reverses the order in which
        // its corners run, which FeatPolygon does not mind.
        for (float side : {-1.0f, 1.0f}) {
            const std::vector<vec2> wing = {{side * 8, 4}, {side * 30, 16}, {side * 27, 6}, {side * 31, 2}, {side * 25, -3},
                                            {side * 8, -2}};
            c.Fill(FeatPolygon(p, wing), vec3(0.92f, 0.93f, 0.96f));
            // The feather strokes fan out from one root, ending at (20, 12), (23, 7) and (26, 2)
            // on the right-hand wing.
            for (int f = 0; f < 3; ++f)
                c.Fill(FeatSegment(p, {side * 10, 1}, {side * (20.0f + 3.0f * float(f)), 12.0f - 5.0f * float(f)}, 0.8f),
                       vec3(0.70f, 0.72f, 0.78f));
        }
        // Comes after the wings: they start 8 from the centre, inside the ball's radius of 10, so
        // it hides their roots.
        c.Fill(FeatCircle(p, {0, 0}, 10), Lit(kGold, p, 10));
        c.Fill(FeatRing(p, {0, 0}, 6, 1.0f), vec3(0.75f, 0.55f, 0.10f));
        c.Fill(FeatCircle(p, {-3, 4}, 2.5f), vec3(1.0f, 0.97f, 0.8f));
    });
    treasure("golden_teapot", [](FeatPainter& c, vec2 p) {
        // Handle and spout go first, and the body then covers the ends that reach into it.
        c.Fill(FeatRing(p, {17, 2}, 8, 3.5f), Lit(kGold * 0.9f, p, 20));
        c.Fill(FeatPolygon(p, {{-14, 0}, {-28, 12}, {-30, 10}, {-16, -8}}), Lit(kGold, p, 20));
        c.Fill(FeatEllipse(p, {0, -2}, {18, 14}), Lit(kGold, p, 18));
        c.Fill(FeatBox(p, {0, -15}, {12, 2}), vec3(0.75f, 0.55f, 0.12f));
        c.Fill(FeatEllipse(p, {0, 12}, {10, 3.5f}), Lit(kGold * 0.95f, p, 18));
        c.Fill(FeatCircle(p, {0, 17}, 3), kGold);
        c.Fill(FeatEllipse(p, {-6, 3}, {4, 6}), vec3(1.0f, 0.95f, 0.75f), 0.7f);
    });
    treasure("holy_grail", [](FeatPainter& c, vec2 p) {
        const vec3 g = kGold;
        c.Fill(FeatEllipse(p, {0, -25}, {15, 4}), Lit(g * 0.9f, p, 20));
        c.Fill(FeatBox(p, {0, -15}, {3, 9}), Lit(g * 0.95f, p, 20));
        c.Fill(FeatEllipse(p, {0, -7}, {7, 3}), g);
        // The bowl is an ellipse that would reach up to y = 27, cut level at 18. The flat ellipse
        // painted next at that height becomes its mouth.
        c.Fill(std::max(FeatEllipse(p, {0, 10}, {19, 17}), p.y - 18.0f), Lit(g, p, 20));
        c.Fill(FeatEllipse(p, {0, 18}, {19, 3.5f}), vec3(0.55f, 0.35f, 0.08f));
        c.Fill(FeatCircle(p, {0, 6}, 3.5f), kRed);
        c.Fill(FeatCircle(p, {-10, 8}, 2.5f), kBlue);
        c.Fill(FeatCircle(p, {10, 8}, 2.5f), kGreen);
        c.Fill(FeatEllipse(p, {-10, 13}, {3, 2}), vec3(1.0f), 0.7f);
    });
    treasure("broadric_cube", [](FeatPainter& c, vec2 p) {
        // A puzzle cube seen from a corner: three faces of three by three squares.
        const vec2 o(0, -2), ex(-17, 9), ey(17, 9), ez(0, -20);
        // Paints one face as nine squares. `a` and `b` are the face's edges leading away from the
        // corner `o`, which all three faces share.
        auto face = [&](vec2 a, vec2 b, vec3 col) {
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j) {
                    const vec2 s = o + a * (float(i) / 3.0f) + b * (float(j) / 3.0f);
                    const vec2 da = a / 3.0f, db = b / 3.0f;
                    // Draws two opposite corners of the square towards each other by 8 percent of
                    // its diagonal. The 0.6 added to the distance below then trims every side, so
                    // dark lines remain between the squares.
                    const vec2 pad = (da + db) * 0.08f;
                    // Squares alternate between 0.85 and full brightness like a chequerboard.
                    c.Fill(FeatPolygon(p, {s + pad, s + da, s + da + db - pad, s + db}) + 0.6f,
                           col * (0.85f + 0.15f * float((i + j) % 2)));
                }
        };
        // The cube's six-sided silhouette, grown by 1.5, goes down first; it is what shows between
        // the squares and around the edge.
        c.Fill(FeatPolygon(p, {o + ez, o + ez + ex, o + ex, o + ex + ey, o + ey, o + ey + ez}) - 1.5f, kDark);
        face(ex, ey, kYellow);
        face(ex, ez, kRed);
        face(ey, ez, kBlue);
    });
    treasure("kings_crown", [](FeatPainter& c, vec2 p) {
        c.Fill(FeatPolygon(p, {{-22, -14}, {22, -14}, {25, 12}, {13, 0}, {0, 18}, {-13, 0}, {-25, 12}}), Lit(kGold, p, 20));
        c.Fill(FeatBox(p, {0, -12}, {22, 4}), vec3(0.80f, 0.58f, 0.12f));
        // The balls sit 1 above the crown's tips, which are at 18 in the middle and 12 at the
        // sides.
        for (float x : {-25.0f, 0.0f, 25.0f}) c.Fill(FeatCircle(p, {x, x == 0.0f ? 19.0f : 13.0f}, 3), kGold);
        c.Fill(FeatCircle(p, {0, -12}, 3.2f), kRed);
        c.Fill(FeatCircle(p, {-12, -12}, 2.5f), kBlue);
        c.Fill(FeatCircle(p, {12, -12}, 2.5f), kGreen);
    });
    treasure("ming_vase", [](FeatPainter& c, vec2 p) {
        const vec3 porcelain(0.96f, 0.96f, 0.98f), cobalt(0.15f, 0.30f, 0.75f);
        // The whole outline is kept as one distance because the bands below need it again.
        const float body = std::min(std::min(FeatEllipse(p, {0, -4}, {16, 18}), FeatBox(p, {0, 16}, {6, 6})),
                                    std::min(FeatEllipse(p, {0, 23}, {10, 3}), FeatBox(p, {0, -22}, {9, 3})));
        c.Fill(body, Lit(porcelain, p, 20));
        // The band is drawn far wider than the vase and limited to the body by the larger
        // distance, so its ends follow the curve of the sides.
        c.Fill(std::max(body, FeatBox(p, {0, 6}, {30, 1.6f})), cobalt);
        c.Fill(std::max(body, FeatBox(p, {0, -16}, {30, 1.6f})), cobalt);
        c.Fill(FeatRing(p, {0, -5}, 6, 2.0f), cobalt);
        c.Fill(FeatCircle(p, {0, -5}, 2.0f), cobalt);
        for (int k = 0; k < 4; ++k) {
            // Four dots at 45, 135, 225 and 315 degrees, 9.5 away from the centre of the ring.
            const vec2 d = FeatRotate(vec2(0, 9.5f), 45.0f + 90.0f * float(k));
            c.Fill(FeatCircle(p, vec2(0, -5) + d, 2.0f), cobalt);
        }
    });
    treasure("quee_statue", [](FeatPainter& c, vec2 p) {
        // The golden spud on its plinth.
        c.Fill(FeatBox(p, {0, -22}, {16, 4}, 1), vec3(0.45f, 0.40f, 0.38f));
        c.Fill(FeatBox(p, {0, -17}, {11, 2}), vec3(0.55f, 0.50f, 0.48f));
        c.Fill(std::min(FeatEllipse(p, {0, 2}, {13, 17}), FeatEllipse(p, {3, 10}, {11, 10})), Lit(kGold, p, 18));
        for (const vec2 eye : {vec2(-6, 8), vec2(4, -4), vec2(-3, -8), vec2(8, 9)})
            c.Fill(FeatCircle(p, eye, 1.4f), vec3(0.65f, 0.45f, 0.10f));
        c.Fill(FeatEllipse(p, {-5, 12}, {3, 5}), vec3(1.0f, 0.95f, 0.75f), 0.6f);
    });
    treasure("silver_ankh", [](FeatPainter& c, vec2 p) {
        const vec3 s = kSilver;
        // Loop, stem and arms become a single distance, so the dark outline painted next follows
        // the whole figure and does not cross the joins.
        const float shape = std::min(std::min(FeatRing(p, {0, 14}, 8, 5), FeatBox(p, {0, -10}, {3.5f, 15}, 1)),
                                     FeatBox(p, {0, 3}, {16, 3.5f}, 1));
        // Grown by 1.2 on every side, the inside of the loop included, where the opening shrinks
        // from a radius of 5.5 to 4.3.
        c.Fill(shape - 1.2f, vec3(0.35f, 0.37f, 0.42f));
        c.Fill(shape, Lit(s, p, 20));
    });
    treasure("temple_idol", [](FeatPainter& c, vec2 p) {
        // One gold, scaled between 0.7 and 1 for the different parts, so pieces lying on each
        // other can still be told apart.
        const vec3 g(0.95f, 0.72f, 0.22f);
        c.Fill(FeatBox(p, {0, -22}, {13, 4}, 1), Lit(g * 0.8f, p, 20));
        c.Fill(FeatPolygon(p, {{-14, -18}, {14, -18}, {11, 16}, {-11, 16}}), Lit(g, p, 20));
        c.Fill(FeatEllipse(p, {0, 19}, {13, 5}), Lit(g * 0.9f, p, 20));
        c.Fill(FeatBox(p, {-5, 4}, {3.5f, 2.2f}), kDark);
        c.Fill(FeatBox(p, {5, 4}, {3.5f, 2.2f}), kDark);
        c.Fill(FeatBox(p, {0, -3}, {1.8f, 4}), g * 0.7f);
        c.Fill(FeatBox(p, {0, -10}, {6, 1.6f}), kDark);
        c.Fill(FeatCircle(p, {-13, -2}, 3), g * 0.85f);
        c.Fill(FeatCircle(p, {13, -2}, 3), g * 0.85f);
    });
    treasure("ruvaveror", [](FeatPainter& c, vec2 p) {
        // A little dinosaur figurine, tiny arms and all.
        const vec3 g(0.35f, 0.70f, 0.30f);
        // The tail is painted before the body, which covers its root.
        c.Fill(FeatPolygon(p, {{-6, -2}, {-30, -14}, {-4, -10}}), Lit(g * 0.9f, p, 20));
        c.Fill(FeatEllipse(p, {0, -4}, {13, 11}), Lit(g, p, 16));
        c.Fill(FeatBox(p, {-5, -17}, {3, 6}, 1), g * 0.8f);
        c.Fill(FeatBox(p, {6, -17}, {3, 6}, 1), g * 0.8f);
        c.Fill(FeatBox(p, {9, 8}, {5, 8}, 3), Lit(g, p, 16));
        c.Fill(FeatEllipse(p, {14, 17}, {10, 6}), Lit(g, p, 16));
        c.Fill(FeatSegment(p, {10, 0}, {15, -3}, 2.4f), g * 0.8f);
        c.Fill(FeatCircle(p, {16, 19}, 1.8f), kDark);
        c.Fill(FeatSegment(p, {10, 14}, {23, 14}, 1.2f), kDark);
        // The base is painted last, over the bottom of the feet, so the figure stands in it.
        c.Fill(FeatBox(p, {0, -24}, {16, 2.5f}, 1), vec3(0.50f, 0.45f, 0.40f));
    });
}

void Banners(const IconSink& add) {
    // The same drawing as medals 1 to 4, in gold and without pips.
    add("best_distance", {64, 64}, Medal({0.16f, 0.30f, 0.55f}, 2, 0, Road));
    add("best_score", {64, 64}, Medal({0.32f, 0.18f, 0.45f}, 2, 0, [](FeatPainter& c, vec2 p) {
        // A trophy.
        c.Fill(FeatBox(p, {0, -16}, {9, 2.5f}, 1), kGold);
        c.Fill(FeatBox(p, {0, -10}, {2.5f, 5}), kGold);
        c.Fill(FeatRing(p, {-11, 6}, 5, 2.4f), kGold);
        c.Fill(FeatRing(p, {11, 6}, 5, 2.4f), kGold);
        // The cup is an ellipse cut level at y = 14. It follows the two handle rings so that it
        // hides their inner halves.
        c.Fill(std::max(FeatEllipse(p, {0, 8}, {11, 13}), p.y - 14.0f), Lit(kGold, p, 12));
        c.Fill(FeatPolygon(p, FeatStar({0, 6}, 5, 2.2f, 5)), vec3(1.0f, 0.97f, 0.8f));
    }));
    // The fanfare's light: white, so its widget tints it.
    add("spotlight", {64, 96}, [](vec2 p) {
        const float t = glm::clamp((48.0f - p.y) / 96.0f, 0.0f, 1.0f);  // 0 at the lamp, 1 at the floor
        // The beam widens from 4 to 30 either side of the middle, staying within the icon's 32.
        const float half = 4.0f + 26.0f * t;
        // Fades the sides over the last 6 pixels inside the beam.
        const float edge = glm::clamp((half - std::abs(p.x)) / 6.0f, 0.0f, 1.0f);
        // Strength rises from 0.25 at the lamp towards the floor, while the last factor takes it
        // to nothing over the final sixth, 16 pixels, so the beam does not end in a hard line.
        const float a = edge * (0.25f + 0.75f * t) * glm::clamp((1.0f - t) * 6.0f, 0.0f, 1.0f);
        return vec4(1.0f, 1.0f, 1.0f, a);
    });
    add("glow", {64, 64}, [](vec2 p) {
        // Reaches 1 at 31 pixels, just inside the icon's edge, so the glow is not cut off.
        const float r = glm::length(p) / 31.0f;
        const float a = glm::clamp(1.0f - r, 0.0f, 1.0f);
        // Squaring makes the fall steeper near the middle: halfway out, the alpha is 0.25 instead
        // of 0.5.
        return vec4(1.0f, 1.0f, 1.0f, a * a);
    });
    add("burst", {64, 64}, [](vec2 p) {
        const float r = glm::length(p);
        const float angle = std::atan2(p.y, p.x);
        // Twelve full waves around the circle give twelve rays.
        const float rays = 0.5f + 0.5f * std::cos(angle * 12.0f);
        // Stretching the wave and clamping it gives the rays solid cores and clear gaps: above
        // about 0.81 it is full, below about 0.19 nothing. The other two factors fade the rays out
        // between 25 and 31 pixels and in over the first 6, which also hides the centre, where the
        // angle has no meaning.
        const float a = glm::clamp(rays * 1.6f - 0.3f, 0.0f, 1.0f) * glm::clamp((31.0f - r) / 6.0f, 0.0f, 1.0f) *
                        glm::clamp(r / 6.0f, 0.0f, 1.0f);
        return vec4(1.0f, 1.0f, 1.0f, a);
    });
}

}  // namespace

// Calls the sink once per icon, in this order. The paint functions keep no reference to anything
// local here, so they remain usable after this returns.
void DrawFeatIcons(const IconSink& add) {
    Achievements(add);
    Treasures(add);
    Banners(add);
}

}  // namespace brv
