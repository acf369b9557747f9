// "Sprites/achievpic": 1 (trophy), 5 (player) and 15 (turn the card over) are the
// pictures the rank cards use; the others are rewards in the same style.
#include "icon_kit.h"
#include "icons.h"

namespace genassets {

namespace {

// Centre of the 128-pixel icon; the coordinates below are pixels in that square, and each picture
// is layered from back to front.
constexpr Vec2 kMid{64, 64};

Canvas starIcon() {
    Canvas c = blankIcon();
    // The centre sits at 68 because a star reaches its full 52 pixels upwards but only about 42
    // down to its lower tips; this way it looks centred in the icon.
    paintBody(c, grow(star({64, 68}, 52, 22), 3), palette::gold);
    c.fill(grow(star({64, 68}, 30, 13), 1), palette::amberLight);
    return c;
}

Canvas trophy() {
    Canvas c = blankIcon();
    const Sdf cup = intersect(circle({64, 30}, 40), roundRect({64, 30}, {40, 40}, 0));
    const Sdf handles = unite({ring({28, 42}, 13, 8), ring({100, 42}, 13, 8)});
    const Sdf stem = polygon({{58, 66}, {70, 66}, {74, 90}, {54, 90}});
    const Sdf foot = roundRect({64, 102}, {28, 10}, 4);
    // The cup is a disc cut off at y = 14. Its lowest point is at 70, so the stem, starting at 66,
    // overlaps it. Joining all the parts before painting gives one outline with no ink at the
    // joins.
    const Sdf shape = unite({intersect(cup, roundRect({64, 44}, {40, 30}, 0)),
                             cut(handles, roundRect({64, 42}, {36, 40}, 0)), stem, foot});
    paintBody(c, shape, palette::gold);
    c.fill(roundRect({64, 102}, {16, 4}, 2), palette::goldDark);
    // Angles 100 to 150 lie at the lower left, as 90 degrees points down.
    c.fill(arc({64, 30}, 28, 6, 100, 150), palette::amberLight);
    return c;
}

Canvas medal(const Font& font, Rgba face, Rgba rim, char rank) {
    Canvas c = blankIcon();
    const Sdf left = polygon({{36, 12}, {56, 12}, {76, 60}, {56, 66}});
    const Sdf right = polygon({{92, 12}, {72, 12}, {52, 60}, {72, 66}});
    // The ribbons share one outline, so no ink line appears where they cross; blue is filled last
    // and lies on top there. The disc painted next hides their lower ends.
    c.outline(unite({left, right}), kOutline, palette::ink);
    c.fill(left, palette::red);
    c.fill(right, palette::blue);
    paintBody(c, circle({64, 82}, 34), rim);
    c.fill(circle({64, 82}, 26), face);
    // A 30 × 30 box has a half diagonal of about 21, so the digit stays inside the face of radius
    // 26. `glyph` throws if the font lacks the digit.
    c.fill(font.glyph(static_cast<char32_t>(rank), {64, 82}, 30, 30), rim);
    return c;
}

Canvas player() {
    Canvas c = blankIcon();
    // At scale 1.15 the gap between head and shoulders is 6.9 pixels. The 5-pixel outlines from
    // both sides overlap in it, so it reads as one dark line.
    paintBody(c, person({64, 54}, 1.15f), palette::paper);
    return c;
}

Canvas crown() {
    Canvas c = blankIcon();
    const Sdf body =
        polygon({{14, 40}, {40, 64}, {64, 24}, {88, 64}, {114, 40}, {102, 96}, {26, 96}});
    const Sdf band = roundRect({64, 100}, {40, 10}, 3);
    paintBody(c, grow(unite({body, band}), 2), palette::gold);
    c.fill(roundRect({64, 100}, {38, 7}, 2), palette::goldDark);
    // The gems come after the body so that they cover its three points. With radius 8 and the
    // outline of 5, the outer two reach x = 1 and x = 127, just inside the icon.
    for (Vec2 gem : {Vec2{14, 36}, Vec2{64, 20}, Vec2{114, 36}}) {
        paintBody(c, circle(gem, 8), palette::red);
    }
    c.fill(circle({64, 70}, 9), palette::blue);
    return c;
}

Canvas chart() {
    Canvas c = blankIcon();
    // The second pair is half the bar's size, so all three bars end at y = 112 (92 + 20, 78 + 34,
    // 64 + 48); a new height needs a new centre too. The gaps of 6 pixels leave room for the next
    // bar's outline of 5 without touching the fill before it.
    paintBody(c, roundRect({34, 92}, {12, 20}, 3), palette::blue);
    paintBody(c, roundRect({64, 78}, {12, 34}, 3), palette::green);
    paintBody(c, roundRect({94, 64}, {12, 48}, 3), palette::amber);
    return c;
}

Canvas threeStars() {
    Canvas c = blankIcon();
    paintBody(c, grow(star({32, 78}, 21, 9), 2), palette::gold);
    paintBody(c, grow(star({96, 78}, 21, 9), 2), palette::gold);
    // The large star is painted last because its lower tips overlap the small ones, and its
    // outline keeps them apart.
    paintBody(c, grow(star({64, 52}, 32, 13), 2), palette::gold);
    return c;
}

Canvas target() {
    Canvas c = blankIcon();
    paintBody(c, circle(kMid, 50), palette::paper);
    c.fill(ring(kMid, 36, 12), palette::red);
    c.fill(circle(kMid, 13), palette::red);
    // Painted last so that the arrow lies over the rings, coming from the upper right with its tip
    // 4 pixels right of and above the centre.
    paintBody(c, arrow({112, 16}, {68, 60}, 7, 18, 20), palette::slate);
    return c;
}

Canvas bolt() {
    Canvas c = blankIcon();
    paintBody(c, grow(polygon({{74, 8}, {30, 70}, {60, 70}, {50, 120}, {98, 52}, {68, 52}}), 2),
              palette::amber);
    return c;
}

Canvas hourglass() {
    Canvas c = blankIcon();
    const Sdf glass = polygon({{36, 20}, {92, 20}, {70, 64}, {92, 108}, {36, 108}, {58, 64}});
    paintBody(c, grow(glass, 2), palette::paper);
    // The upper sand starts at y = 40, below the rim at 20, and stays about 4 pixels clear of the
    // glass walls there, so the hourglass looks partly run down.
    c.fill(polygon({{50, 40}, {78, 40}, {66, 58}, {62, 58}}), palette::amber);
    c.fill(polygon({{64, 82}, {84, 104}, {44, 104}}), palette::amber);
    // The caps go on last to cover the flat ends of the glass.
    paintBody(c, unite({roundRect({64, 16}, {38, 6}, 3), roundRect({64, 112}, {38, 6}, 3)}),
              palette::bronze);
    return c;
}

Canvas flame() {
    Canvas c = blankIcon();
    // The polygon's base at y = 76 is 64 wide and the disc is about 67 wide there, so the base
    // disappears inside the disc and the sides show no step. The inner flame is built in the same
    // way.
    const Sdf outer =
        unite({circle({64, 82}, 34), polygon({{32, 76}, {96, 76}, {72, 8}, {62, 40}, {46, 30}})});
    paintBody(c, outer, palette::red);
    c.fill(unite({circle({64, 92}, 18), polygon({{48, 90}, {80, 90}, {66, 50}})}), palette::amber);
    return c;
}

Canvas rosette() {
    Canvas c = blankIcon();
    const Sdf tails = unite({polygon({{44, 70}, {62, 76}, {48, 122}, {38, 106}, {26, 110}}),
                             polygon({{84, 70}, {66, 76}, {80, 122}, {90, 106}, {102, 110}})});
    // The tails are painted before the flower, which hides their upper ends.
    paintBody(c, tails, palette::blue);
    std::vector<Sdf> petals{circle({64, 52}, 34)};
    for (int i = 0; i < 12; ++i) {
        // Twelve petals 30 degrees apart on a radius of 34 have centres about 17.6 pixels apart,
        // less than their diameter of 18. Neighbours therefore just overlap and form a closed
        // scalloped rim; fewer or smaller petals would open gaps.
        petals.push_back(circle(polar({64, 52}, 34, 30.0f * static_cast<float>(i)), 9));
    }
    paintBody(c, unite(petals), palette::violet);
    c.fill(circle({64, 52}, 24), palette::paper);
    c.fill(grow(star({64, 53}, 17, 7), 1), palette::gold);
    return c;
}

Canvas gem() {
    Canvas c = blankIcon();
    const Sdf stone = polygon({{34, 24}, {94, 24}, {118, 52}, {64, 112}, {10, 52}});
    paintBody(c, grow(stone, 2), palette::blue);
    // The facets are plain fills, which keeps the ink outline to the stone's edge.
    c.fill(polygon({{34, 24}, {94, 24}, {82, 52}, {46, 52}}), hex(0x8cc4f2));
    c.fill(polygon({{46, 52}, {82, 52}, {64, 112}}), hex(0x6aaee8));
    // These lines run along the borders between facets, so they must follow the facet fills.
    c.fill(unite({line({10, 52}, {118, 52}, 3), line({46, 52}, {64, 110}, 3),
                  line({82, 52}, {64, 110}, 3)}),
           hex(0x2f6db0));
    return c;
}

Canvas turnOver() {
    Canvas c = blankIcon();
    paintBody(c, circularArrows(kMid, 38, 13), palette::paper);
    return c;
}

} // namespace

std::vector<Canvas> achievIcons(const Font& font) {
    std::vector<Canvas> icons;
    // A picture's place in the vector is its index in the sheet, so inserting or reordering
    // entries would change what the rank cards show for 1, 5 and 15.
    icons.push_back(starIcon());                                             // 0
    icons.push_back(trophy());                                               // 1
    icons.push_back(medal(font, palette::gold, palette::goldDark, '1'));     // 2
    icons.push_back(medal(font, palette::silver, palette::silverDark, '2')); // 3
    icons.push_back(medal(font, palette::bronze, palette::bronzeDark, '3')); // 4
    icons.push_back(player());                                               // 5
    icons.push_back(crown());                                                // 6
    icons.push_back(chart());                                                // 7
    icons.push_back(threeStars());                                           // 8
    icons.push_back(target());                                               // 9
    icons.push_back(bolt());                                                 // 10
    icons.push_back(hourglass());                                            // 11
    icons.push_back(flame());                                                // 12
    icons.push_back(rosette());                                              // 13
    icons.push_back(gem());                                                  // 14
    icons.push_back(turnOver());                                             // 15
    return icons;
}

} // namespace genassets
