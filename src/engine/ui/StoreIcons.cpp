// The store's icons, in colour: the upgrade chains (a sword and a shield for each look they
// take, mana, rampage, loot), a bottle per potion with its liquid and sign, the seven trinkets
// and a head per outfit. Each is one bold silhouette with a dark rim, to read at 50 pixels.
#include "engine/ui/SpritePainter.h"

namespace brv::paint {
namespace {

using glm::vec2;
using glm::vec3;

// Shapes are placed in pixels from the icon's centre with y up, so they have about 32 to use on
// each side. Their distances are negative inside: min joins two shapes, and max with a negated
// distance cuts the second out of the first.
constexpr glm::ivec2 kIcon{64, 64};
const vec3 kSteel{0.78f, 0.82f, 0.9f}, kGold{1.0f, 0.8f, 0.25f}, kWood{0.55f, 0.35f, 0.18f}, kWhite{0.97f},
    kDark{0.12f, 0.11f, 0.14f};

// Lighter at the top, darker below: a hint of roundness.
vec3 Lit(vec3 c, vec2 p, float amount = 0.25f) { return glm::clamp(c * (1.0f + amount * p.y / 32.0f), 0.0f, 1.0f); }

// Turns the point, not the shape: a shape laid along x of the result shows turned counterclockwise
// by `degrees`. With 45 the point (10, 10) becomes (14.1, 0), so the shape's x axis runs to the
// upper right.
vec2 Rotate(vec2 p, float degrees) {
    const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
    return {c * p.x + s * p.y, -s * p.x + c * p.y};
}

// ---- upgrades

// A sword along the diagonal; better looks are longer, brighter and end in gold.
glm::vec4 SwordIcon(vec2 p, int look) {
    Pixel px;
    const vec2 q = Rotate(p, 45.0f);  // along the blade (x), across it (y)
    // At look 0 the blade's tip lies at 16 + 7 = 23 along the diagonal, at look 4 at 24 + 7 = 31;
    // the half width grows from 4 to 6.4.
    const float length = 16.0f + 2.0f * float(look), width = 4.0f + 0.6f * float(look);
    // The blade changes colour at looks 2 and 4 and the hilt at 1 and 3, so each step of the chain
    // differs from the one before in colour as well as in size.
    const vec3 blade = look >= 4 ? vec3(0.55f, 0.9f, 1.0f) : look >= 2 ? vec3(0.9f, 0.93f, 1.0f) : kSteel;
    const vec3 hilt = look >= 3 ? kGold : look >= 1 ? vec3(0.75f, 0.55f, 0.3f) : kWood;
    // Painted first so that the glow stays behind the blade.
    if (look >= 4) px.Over(vec3(0.5f, 0.85f, 1.0f), 0.35f * Coverage(Line(q, {-6, 0}, {length + 6, 0}, 22.0f)));
    const float b = Shape(q, {{-4, -width}, {length, -width}, {length + 7, 0}, {length, width}, {-4, width}});
    px.Fill(b, q.y > 0 ? blade : blade * 0.8f, 2.0f);
    // The guard spans -8.5 to -3.5 along the sword and covers the blade's blunt end at -4, so it
    // has to come after the blade.
    px.Fill(Box(q, {-6, 0}, {2.5f, 9.0f + float(look)}, 1.5f), hilt, 2.0f);
    px.Fill(Box(q, {-14, 0}, {6.0f, 2.8f}, 1.5f), kWood * 0.8f, 2.0f);
    px.Fill(Circle(q, {-22, 0}, 3.5f + 0.4f * float(look)), hilt, 2.0f);
    return px.c;
}

// A heater shield; better looks get a rim, a boss and richer colours.
glm::vec4 ShieldIcon(vec2 p, int look) {
    Pixel px;
    const std::vector<vec2> outline = {{-22, 24}, {22, 24}, {22, 4}, {14, -14}, {0, -27}, {-14, -14}, {-22, 4}};
    const vec3 faces[] = {{0.55f, 0.38f, 0.22f}, {0.62f, 0.64f, 0.7f}, {0.2f, 0.35f, 0.75f}, {0.7f, 0.15f, 0.15f},
                          {0.35f, 0.2f, 0.6f}};
    const float d = Shape(p, outline);
    px.Fill(d, Lit(look >= 1 ? kSteel : kWood, p), 2.0f);
    // Adding 4 to the distance shrinks the outline by 4 pixels all round, which leaves a band of
    // the first fill showing as the rim. The clamp keeps a look outside 0 to 4 from reading past
    // the five faces.
    px.Over(Lit(faces[glm::clamp(look, 0, 4)], p), Coverage(d + 4.0f));
    if (look >= 2) {
        const float cross = std::min(Box(p, {0, 1}, {3.0f, 18.0f}, 1.0f), Box(p, {0, 8}, {15.0f, 3.0f}, 1.0f));
        px.Over(look >= 3 ? kGold : kSteel, Coverage(cross));
    }
    // The boss covers heights 0 to 12 and so hides the place where the bars cross, at 5 to 11.
    if (look >= 4) px.Fill(Circle(p, {0, 6}, 6.0f), kGold, 1.5f);
    return px.c;
}

glm::vec4 ManaIcon(vec2 p) {
    Pixel px;
    px.Over(vec3(0.4f, 0.7f, 1.0f), 0.3f * Coverage(Circle(p, {0, 0}, 28.0f)));
    const float d = Shape(p, {{0, 27}, {15, 8}, {9, -25}, {-9, -25}, {-15, 8}});
    // The split at x = 0 gives the crystal two facets. The paler triangle painted next lies within
    // the left one, so it needs no clipping of its own.
    px.Fill(d, p.x > 0 ? vec3(0.3f, 0.55f, 1.0f) : vec3(0.55f, 0.8f, 1.0f), 2.0f);
    px.Over(vec3(0.85f, 0.95f, 1.0f), Coverage(Shape(p, {{0, 27}, {-15, 8}, {0, 4}})));
    px.Fill(Star(p, {18, 20}, 4, 7.0f, 2.0f), kWhite);
    px.Fill(Star(p, {-19, -16}, 4, 5.0f, 1.5f), kWhite);
    return px.c;
}

glm::vec4 RampageIcon(vec2 p) {
    Pixel px;
    px.Fill(Star(p, {0, 0}, 9, 30.0f, 17.0f, 10.0f), vec3(0.95f, 0.35f, 0.1f), 2.0f);
    px.Over(vec3(1.0f, 0.75f, 0.2f), Coverage(Star(p, {0, 0}, 9, 20.0f, 11.0f, 30.0f)));
    // A fist: four knuckles over a palm.
    px.Fill(Box(p, {0, -4}, {11.0f, 8.0f}, 3.0f), vec3(0.85f, 0.6f, 0.45f), 1.5f);
    // Centres fall at x = -8, -2.6, 2.8 and 8.2. They are 5.4 apart with a radius of 3.6, so
    // neighbours overlap and the fist has no gaps; their lower parts overlap the palm, whose top
    // is at 4.
    for (int i = 0; i < 4; ++i) px.Fill(Circle(p, {-8.0f + 5.4f * float(i), 6.0f}, 3.6f), vec3(0.92f, 0.68f, 0.52f), 1.2f);
    return px.c;
}

glm::vec4 LootIcon(vec2 p) {
    Pixel px;
    const vec2 coins[] = {{-12, -16}, {6, -18}, {-4, -8}, {14, -6}, {-14, 0}};
    // Later coins cover earlier ones, so the array's order is the order of the pile, from the
    // bottom up.
    for (const vec2& c : coins) {
        px.Fill(Box(p, c, {11.0f, 5.0f}, 5.0f), vec3(0.85f, 0.6f, 0.1f), 1.5f);
        // The lighter face is smaller and sits 1.5 higher, which leaves 3.5 pixels of the darker
        // gold below it and 0.5 above: the coin's thickness.
        px.Over(kGold, Coverage(Box(p, c + vec2(0, 1.5f), {9.0f, 3.0f}, 3.0f)));
    }
    const float gem = Shape(p, {{4, 0}, {16, 14}, {10, 24}, {-2, 24}, {-8, 14}});
    px.Fill(gem, vec3(0.25f, 0.9f, 0.45f), 2.0f);
    px.Over(vec3(0.7f, 1.0f, 0.75f), Coverage(Shape(p, {{4, 0}, {-8, 14}, {-2, 24}, {2, 14}})));
    return px.c;
}

// ---- potions: a round bottle, its liquid's colour and a sign on the glass

enum class Sign { Heart, Star, Chevrons, Coin, Arrow, Flame, Bolt, Drop };

// Gives the distance to a sign around the centre of the bottle's bowl, the same (0, -8) that
// PotionIcon uses for its circle. Moving the bowl means moving `c` too.
float SignShape(vec2 p, Sign sign) {
    const vec2 c{0, -8};
    switch (sign) {
    case Sign::Heart:
        // The two lobes reach x = -8.5 and 8.5, the same as the triangle's upper corners, so the
        // heart's sides run on without a step.
        return std::min(std::min(Circle(p, c + vec2(-4, 2), 4.5f), Circle(p, c + vec2(4, 2), 4.5f)),
                        Shape(p, {c + vec2(-8.5f, 1), c + vec2(8.5f, 1), c + vec2(0, -9)}));
    case Sign::Star: return Star(p, c, 5, 9.0f, 4.0f);
    case Sign::Chevrons:
        // Each chevron is two strokes that share their right end; the second chevron is the first
        // moved 9 to the right.
        return std::min(std::min(Line(p, c + vec2(-8, 6), c + vec2(-2, 0), 3.5f), Line(p, c + vec2(-2, 0), c + vec2(-8, -6), 3.5f)),
                        std::min(Line(p, c + vec2(1, 6), c + vec2(7, 0), 3.5f), Line(p, c + vec2(7, 0), c + vec2(1, -6), 3.5f)));
    // The negated box cuts a slot 3 wide and 9 high out of the disc.
    case Sign::Coin: return std::max(Circle(p, c, 8.0f), -Box(p, c, {1.5f, 4.5f}));
    case Sign::Arrow: return Shape(p, {c + vec2(0, 9), c + vec2(8, 0), c + vec2(3, 0), c + vec2(3, -8), c + vec2(-3, -8),
                                       c + vec2(-3, 0), c + vec2(-8, 0)});
    case Sign::Flame:  // three tongues over a round base
        return std::min(Circle(p, c + vec2(0, -4), 5.5f),
                        Shape(p, {c + vec2(-6, -4), c + vec2(-6, 6), c + vec2(-2, 1), c + vec2(0, 11), c + vec2(2, 2),
                                  c + vec2(6, 7), c + vec2(6, -4)}));
    case Sign::Bolt:
        return Shape(p, {c + vec2(2, 10), c + vec2(-6, -1), c + vec2(-1, -1), c + vec2(-3, -10), c + vec2(6, 2),
                         c + vec2(1, 2)});
    case Sign::Drop:
        return std::min(Circle(p, c + vec2(0, -3), 6.0f), Shape(p, {c + vec2(-5.6f, -1), c + vec2(0, 10), c + vec2(5.6f, -1)}));
    }
    // Far outside any shape: a sign that has no case above leaves the bottle unmarked.
    return 1e9f;
}

glm::vec4 PotionIcon(vec2 p, vec3 liquid, Sign sign) {
    Pixel px;
    const float body = Circle(p, {0, -8}, 19.0f), neck = Box(p, {0, 15}, {7.0f, 8.0f}, 2.0f);
    // Bowl and neck are joined into one distance before filling, so the dark rim follows their
    // common outline and no line crosses the glass where they overlap, at heights 7 to 11.
    const float glass = std::min(body, neck);
    px.Fill(glass, vec3(0.75f, 0.85f, 0.9f), 2.0f);
    // The liquid fills the bowl up to a little below the shoulder.
    const float level = std::max(body + 2.0f, p.y - 4.0f);
    // The max keeps only what is both inside the bowl shrunk by 2 and below y = 4. At (0, 0) it
    // takes the larger of -9 and -4, which is inside; at (0, 6) the larger of -3 and 2, which is
    // outside.
    px.Over(Lit(liquid, p, 0.35f), Coverage(level));
    px.Over(vec3(1.0f), 0.55f * Coverage(Circle(p, {-8, -1}, 4.0f)));  // a gleam
    px.Fill(Box(p, {0, 25}, {6.0f, 4.0f}, 1.5f), kWood, 1.5f);          // the cork
    // Last, so that neither the liquid nor the gleam tints the sign.
    px.Fill(SignShape(p, sign), kWhite, 1.2f);
    return px.c;
}

// ---- trinkets

glm::vec4 EquipOMaticIcon(vec2 p) {
    Pixel px;
    const float r = glm::length(p), a = std::atan2(p.y, p.x);
    // The cosine has eight periods round the circle, and where it is above 0.2 the radius goes
    // from 22 to 27, which makes eight teeth. The max in the fill cuts the axle hole of radius 9.
    const float teeth = r - (22.0f + 5.0f * (std::cos(a * 8.0f) > 0.2f ? 1.0f : 0.0f));
    px.Fill(std::max(teeth, -(r - 9.0f)), Lit(vec3(0.6f, 0.62f, 0.68f), p), 2.0f);
    px.Fill(Line(p, {-14, -14}, {16, 16}, 5.0f), kSteel, 1.5f);
    px.Fill(Line(p, {-12, -4}, {-4, -12}, 4.0f), kGold, 1.2f);
    return px.c;
}

glm::vec4 PouchIcon(vec2 p) {
    Pixel px;
    // The flared mouth overlaps the round bag between heights 8 and 12; the drawstring is painted
    // afterwards across that neck.
    const float bag = std::min(Circle(p, {0, -8}, 20.0f), Shape(p, {{-10, 8}, {10, 8}, {14, 16}, {-14, 16}}));
    px.Fill(bag, Lit(vec3(0.6f, 0.4f, 0.22f), p), 2.0f);
    px.Fill(Box(p, {0, 9}, {12.0f, 2.0f}), vec3(0.9f, 0.8f, 0.5f), 1.0f);  // the drawstring
    px.Fill(Circle(p, {0, -9}, 7.0f), vec3(0.9f, 0.2f, 0.5f), 1.5f);       // a potion's glint
    px.Fill(Box(p, {0, 0}, {2.5f, 3.0f}), vec3(0.75f, 0.85f, 0.9f), 1.0f);
    px.Fill(Circle(p, {20, 22}, 6.0f), vec3(0.3f, 0.85f, 1.0f), 1.5f);
    return px.c;
}

glm::vec4 MoonSlippersIcon(vec2 p) {
    Pixel px;
    // The cutting circle is 10 away from the moon's centre and has a radius of 15, so it reaches
    // past the moon's edge at 18 and leaves a crescent open to the upper right instead of a hole.
    const float moon = std::max(Circle(p, {4, 10}, 18.0f), -Circle(p, {12, 16}, 15.0f));
    px.Fill(moon, vec3(0.85f, 0.85f, 0.75f), 2.0f);
    // Over is not limited to the moon, so the crater's place has to lie within the crescent, clear
    // of the cut.
    px.Over(vec3(0.6f, 0.6f, 0.55f), Coverage(Circle(p, {-6, 6}, 3.0f)));
    const float slipper = std::min(Box(p, {2, -18}, {20.0f, 6.0f}, 6.0f), Circle(p, {-14, -13}, 8.0f));
    px.Fill(slipper, Lit(vec3(0.55f, 0.5f, 0.8f), p), 2.0f);
    px.Over(vec3(0.95f), Coverage(Circle(p, {18, -16}, 4.0f)));  // the pompom
    return px.c;
}

glm::vec4 MonkeyPawIcon(vec2 p) {
    Pixel px;
    const vec3 fur{0.5f, 0.33f, 0.2f}, pad{0.85f, 0.6f, 0.55f};
    px.Fill(Circle(p, {0, -8}, 15.0f), fur, 2.0f);
    const vec2 toes[] = {{-15, 10}, {-5, 17}, {6, 17}, {16, 10}};
    for (const vec2& t : toes) px.Fill(Circle(p, t, 7.0f), fur, 2.0f);
    px.Over(pad, Coverage(Box(p, {0, -10}, {9.0f, 7.0f}, 6.0f)));
    // A loop of its own after all the fur: neighbouring toes overlap, and in a single loop a later
    // toe could cover the pad of an earlier one.
    for (const vec2& t : toes) px.Over(pad, Coverage(Circle(p, t + vec2(0, -1), 3.8f)));
    return px.c;
}

glm::vec4 TurkeyBoneIcon(vec2 p) {
    Pixel px;
    const vec2 q = Rotate(p, 40.0f);
    const float bone = std::min(std::min(Box(q, {10, 0}, {14.0f, 3.5f}, 2.0f), Circle(q, {24, 5}, 5.0f)),
                                Circle(q, {24, -5}, 5.0f));
    px.Fill(bone, vec3(0.96f, 0.94f, 0.85f), 2.0f);
    const float meat = Box(q, {-10, 0}, {15.0f, 12.0f}, 11.0f);
    // The meat ends at 5 along the bone and hides the bone's plain end at -4. Lit takes `p` and
    // not `q`, so the light still falls from the top of the icon and does not turn with the leg.
    px.Fill(meat, Lit(vec3(0.72f, 0.4f, 0.18f), p), 2.0f);
    px.Over(vec3(0.85f, 0.55f, 0.28f), Coverage(Box(q, {-13, 4}, {7.0f, 4.0f}, 4.0f)));
    return px.c;
}

glm::vec4 CrystalBallerIcon(vec2 p) {
    Pixel px;
    px.Fill(Shape(p, {{-16, -28}, {16, -28}, {10, -16}, {-10, -16}}), kGold * 0.85f, 2.0f);
    // The ball's lowest point, 4 - 20 = -16, meets the top of the stand. The translucent layers
    // that follow are smaller and lie within it.
    px.Fill(Circle(p, {0, 4}, 20.0f), Lit(vec3(0.6f, 0.35f, 0.95f), p, 0.4f), 2.0f);
    px.Over(vec3(0.85f, 0.75f, 1.0f), 0.6f * Coverage(Circle(p, {0, 4}, 12.0f)));
    px.Over(vec3(1.0f), 0.8f * Coverage(Circle(p, {-8, 13}, 4.5f)));
    px.Fill(Star(p, {5, 1}, 4, 6.0f, 1.8f), kWhite);
    return px.c;
}

glm::vec4 ArmoryKeyIcon(vec2 p) {
    Pixel px;
    const vec2 q = Rotate(p, -35.0f);
    // The ring's hole ends at -11 and the shaft begins at -10, so the shaft joins the ring without
    // showing in the hole. The turn by -35 degrees puts the ring at the upper left.
    const float bow = std::max(Circle(q, {-16, 0}, 11.0f), -Circle(q, {-16, 0}, 5.0f));
    const float shaft = Box(q, {6, 0}, {16.0f, 3.5f}, 1.5f);
    const float bit = std::min(Box(q, {17, -7}, {3.0f, 5.0f}), Box(q, {10, -6}, {2.5f, 4.0f}));
    px.Fill(std::min(std::min(bow, shaft), bit), Lit(kGold, p, 0.35f), 2.0f);
    return px.c;
}

// ---- outfits: the wearer's head

void HelmetBase(vec2 p, vec3 metal, Pixel& px) {
    // Paints onto the caller's pixel: what was painted before the call stays behind the helmet,
    // what comes after lies on it.
    px.Fill(Box(p, {0, -2}, {17.0f, 20.0f}, 14.0f), Lit(metal, p), 2.0f);
    px.Over(kDark, Coverage(Box(p, {0, -2}, {12.0f, 2.5f}, 1.0f)));  // the visor slit
    px.Over(kDark, Coverage(Box(p, {0, -10}, {2.0f, 6.0f}, 1.0f)));
}

glm::vec4 BrevarionHead(vec2 p) {
    Pixel px;
    // Before the helmet, whose top at 18 hides the plume's lower corners at 14 and 16.
    px.Fill(Shape(p, {{-2, 16}, {6, 30}, {18, 28}, {8, 14}}), vec3(0.8f, 0.12f, 0.12f), 2.0f);  // the plume
    HelmetBase(p, kSteel, px);
    px.Fill(Box(p, {0, -26}, {14.0f, 4.0f}, 2.0f), vec3(0.62f, 0.09f, 0.1f), 1.5f);  // the tabard's collar
    return px.c;
}

glm::vec4 MayorHead(vec2 p) {
    Pixel px;
    px.Fill(Circle(p, {0, -6}, 17.0f), vec3(0.94f, 0.72f, 0.56f), 2.0f);
    px.Fill(Box(p, {0, 20}, {12.0f, 10.0f}, 1.5f), kDark, 2.0f);        // the top hat
    px.Fill(Box(p, {0, 10}, {20.0f, 2.5f}, 1.5f), kDark, 2.0f);
    px.Over(vec3(0.7f, 0.15f, 0.2f), Coverage(Box(p, {0, 13}, {12.0f, 1.8f})));
    px.Over(kDark, Coverage(Circle(p, {-6, -3}, 2.2f)));
    // The ring is only 5.5 - 3.8 = 1.7 pixels wide, so it is filled with a rim of 0 to leave the
    // gold visible.
    px.Fill(std::max(Circle(p, {7, -3}, 5.5f), -Circle(p, {7, -3}, 3.8f)), kGold, 0.0f);  // the monocle
    px.Over(kDark, Coverage(Line(p, {-7, -13}, {7, -13}, 2.0f)));
    return px.c;
}

glm::vec4 ChickenHead(vec2 p) {
    Pixel px;
    // The comb goes first so that the head covers its base and only the points stand out.
    px.Fill(Shape(p, {{-4, 18}, {-6, 28}, {0, 24}, {3, 30}, {6, 24}, {11, 27}, {9, 17}}), vec3(0.9f, 0.15f, 0.15f), 2.0f);
    px.Fill(Circle(p, {0, 0}, 19.0f), Lit(kWhite, p), 2.0f);
    px.Fill(Shape(p, {{12, 2}, {28, -2}, {12, -7}}), vec3(1.0f, 0.75f, 0.1f), 1.5f);  // the beak
    px.Fill(Circle(p, {14, -12}, 4.0f), vec3(0.9f, 0.15f, 0.15f), 1.2f);             // the wattle
    px.Over(kDark, Coverage(Circle(p, {5, 6}, 3.0f)));
    return px.c;
}

glm::vec4 MarathonHead(vec2 p) {
    Pixel px;
    px.Fill(Circle(p, {0, 0}, 19.0f), vec3(0.94f, 0.72f, 0.56f), 2.0f);
    // At this height the head is about 17.2 to each side, so the band's 19.5 stands out a little
    // past it, as cloth would.
    px.Fill(Box(p, {0, 8}, {19.5f, 4.0f}, 1.0f), vec3(0.2f, 0.75f, 0.3f), 1.0f);  // the headband
    px.Fill(Shape(p, {{-19, 9}, {-28, 16}, {-27, 4}}), vec3(0.2f, 0.75f, 0.3f), 1.5f);
    px.Over(kDark, Coverage(Circle(p, {-6, -1}, 2.2f)));
    px.Over(kDark, Coverage(Circle(p, {6, -1}, 2.2f)));
    // The max with y + 8 keeps only the part of the circle below y = -8, a half disc with its flat
    // side up.
    px.Over(kDark, Coverage(std::max(Circle(p, {0, -8}, 6.0f), p.y + 8.0f)));  // a puffing mouth
    px.Over(vec3(0.55f, 0.85f, 1.0f), Coverage(Circle(p, {16, 14}, 3.0f)));     // sweat
    return px.c;
}

glm::vec4 DreadHead(vec2 p) {
    Pixel px;
    // The horns are mirror images in x and start below the helmet's top, which covers their roots;
    // they must be painted before it.
    px.Fill(Shape(p, {{-14, 12}, {-26, 30}, {-8, 16}}), vec3(0.8f, 0.78f, 0.7f), 2.0f);  // the horns
    px.Fill(Shape(p, {{14, 12}, {26, 30}, {8, 16}}), vec3(0.8f, 0.78f, 0.7f), 2.0f);
    px.Fill(Box(p, {0, -2}, {17.0f, 20.0f}, 14.0f), Lit(vec3(0.2f, 0.19f, 0.23f), p), 2.0f);
    px.Over(vec3(1.0f, 0.12f, 0.08f), Coverage(Box(p, {-6, -1}, {4.0f, 2.0f}, 1.0f)));
    px.Over(vec3(1.0f, 0.12f, 0.08f), Coverage(Box(p, {6, -1}, {4.0f, 2.0f}, 1.0f)));
    for (int i = 0; i < 3; ++i) px.Fill(Star(p, {-10.0f + 10.0f * float(i), -23.0f}, 3, 5.0f, 2.0f), vec3(0.55f), 1.0f);
    return px.c;
}

}  // namespace

// Registers each icon under its name together with the function that gives the colour at a point.
// Painters that need no settings are passed as they are; the others are wrapped in lambdas.
void PaintStoreIcons(SpriteSheet& sheet) {
    for (int look = 0; look < 5; ++look) {
        const std::string n = std::to_string(look + 1);
        // Names count from 1 and looks from 0, so look 0 becomes "weapon_01". The limit of 5
        // matches the faces in ShieldIcon and the highest step in SwordIcon.
        sheet.AddColoured("Weapons/weapon_0" + n, kIcon, [look](vec2 p) { return SwordIcon(p, look); });
        sheet.AddColoured("Weapons/shield_0" + n, kIcon, [look](vec2 p) { return ShieldIcon(p, look); });
    }
    sheet.AddColoured("Powerups/mana_madness", kIcon, ManaIcon);
    sheet.AddColoured("Powerups/rampage", kIcon, RampageIcon);
    sheet.AddColoured("Powerups/loot_enhancement", kIcon, LootIcon);

    struct PotionLook {
        const char* name;
        vec3 liquid;
        Sign sign;
    };
    const PotionLook potions[] = {
        {"potion_of_not_dying", {0.15f, 0.85f, 0.25f}, Sign::Heart},
        {"potion_of_valor", {0.05f, 0.8f, 0.7f}, Sign::Star},
        {"potion_of_insane_speed", {0.9f, 0.1f, 0.9f}, Sign::Chevrons},
        {"potion_of_infestation", {0.65f, 0.8f, 0.05f}, Sign::Coin},
        {"potion_of_power", {0.9f, 0.12f, 0.12f}, Sign::Arrow},
        {"potion_of_fireballs", {1.0f, 0.5f, 0.1f}, Sign::Flame},
        {"potion_of_thunderclaps", {0.1f, 0.85f, 0.95f}, Sign::Bolt},
        {"potion_of_mana_metabolism", {0.55f, 0.3f, 1.0f}, Sign::Drop},
    };
    // Although `look` is a reference, capturing it by value copies the whole entry, so the painter
    // does not depend on the local array.
    for (const PotionLook& look : potions)
        sheet.AddColoured(std::string("Potions/") + look.name, kIcon,
                          [look](vec2 p) { return PotionIcon(p, look.liquid, look.sign); });

    sheet.AddColoured("trinkets/equip_o_matic", kIcon, EquipOMaticIcon);
    sheet.AddColoured("trinkets/pouch_o_potions", kIcon, PouchIcon);
    sheet.AddColoured("trinkets/moon_rock_slippers", kIcon, MoonSlippersIcon);
    sheet.AddColoured("trinkets/monkey_paw", kIcon, MonkeyPawIcon);
    sheet.AddColoured("trinkets/turkey_bone", kIcon, TurkeyBoneIcon);
    sheet.AddColoured("trinkets/crystal_baller", kIcon, CrystalBallerIcon);
    sheet.AddColoured("trinkets/armory_key", kIcon, ArmoryKeyIcon);

    sheet.AddColoured("Skins/Skin_Brevarion", kIcon, BrevarionHead);
    sheet.AddColoured("Skins/Skin_MayorKnight", kIcon, MayorHead);
    sheet.AddColoured("Skins/Skin_ChickenSuit", kIcon, ChickenHead);
    sheet.AddColoured("Skins/Skin_MarathonKnight", kIcon, MarathonHead);
    sheet.AddColoured("Skins/Skin_DreadKnight", kIcon, DreadHead);
}

}  // namespace brv::paint
