// "Sprites/GAMEL". Some pictures serve two controls: 15 is the lobby's hint button when
// hints are on and the "rows and columns only" tile, so it is a lit bulb casting four
// straight arrows; 16 (eight arrows) is the "diagonals too" tile; 17 is the hint
// counter's bulb on the rank cards, shining in all eight directions.
#include "icon_kit.h"
#include "icons.h"

namespace genassets {

namespace {

// Centre of the 128-pixel picture that every icon is laid out in, with y running down.
constexpr Vec2 kMid{64, 64};

Canvas play() {
    Canvas c = blankIcon();
    // Growing a triangle by 6 pushes each side out and turns its sharp corners into arcs of radius
    // 6.
    paintBody(c, grow(triangle({44, 30}, {44, 98}, {96, 64}), 6), palette::paper);
    return c;
}

Canvas pause() {
    Canvas c = blankIcon();
    paintBody(c, unite({roundRect({46, 64}, {12, 34}, 5), roundRect({82, 64}, {12, 34}, 5)}),
              palette::paper);
    return c;
}

Canvas sound() {
    Canvas c = blankIcon();
    paintBody(c, unite({speaker({44, 64}, 1.05f), soundWaves({44, 64}, 1.05f, 2)}), palette::paper);
    return c;
}

Canvas gear() {
    Canvas c = blankIcon();
    // The hub disc goes in first and the teeth join it in one union, so no seams show between
    // them.
    std::vector<Sdf> teeth{circle(kMid, 36)};
    for (int i = 0; i < 8; ++i) {
        // The pattern tooth stands at the top, from y 10 to 34. The disc's edge is at y 28, so
        // each tooth sinks 6 pixels into it and stays attached after turning by 45 degrees times
        // i.
        teeth.push_back(
            rotate(roundRect({64, 22}, {9, 12}, 3), kMid, 45.0f * static_cast<float>(i)));
    }
    paintBody(c, cut(unite(teeth), circle(kMid, 15)), palette::paper);
    return c;
}

Canvas home() {
    Canvas c = blankIcon();
    const Sdf roof = grow(triangle({64, 18}, {18, 60}, {110, 60}), 3);
    const Sdf walls = roundRect({64, 80}, {32, 28}, 4);
    const Sdf chimney = roundRect({90, 36}, {6, 14}, 2);
    // The door spans y 75 to 109 while the walls end at y 108, so the cut breaks through the
    // bottom edge and leaves an open doorway. Cutting after the union keeps all three parts in one
    // body.
    paintBody(c, cut(unite({roof, walls, chimney}), roundRect({64, 92}, {10, 17}, 3)),
              palette::paper);
    return c;
}

Canvas magnifier(bool plus) {
    Canvas c = blankIcon();
    const Vec2 lens{54, 54};
    const Sdf frame = unite({ring(lens, 30, 12), line({78, 78}, {106, 106}, 18)});
    // The layers are painted by hand because glass and frame differ in colour. The outline follows
    // the full silhouette: 36 is the ring's radius of 30 plus half its width of 12. The glass then
    // reaches the middle of the ring's stroke, and the frame painted over it hides the glass edge.
    c.outline(unite({circle(lens, 36), line({78, 78}, {106, 106}, 18)}), kOutline, palette::ink);
    c.fill(circle(lens, 30), palette::paper);
    c.fill(frame, palette::slate);
    Sdf sign = line({40, 54}, {68, 54}, 9);
    // Both magnifiers share the horizontal stroke; the plus only adds the vertical one.
    if (plus) {
        sign = unite({sign, line({54, 40}, {54, 68}, 9)});
    }
    c.fill(sign, palette::ink);
    return c;
}

Canvas back() {
    Canvas c = blankIcon();
    paintBody(c, arrow({104, 64}, {20, 64}, 18, 40, 62), palette::paper);
    return c;
}

Canvas save() {
    Canvas c = blankIcon();
    // The triangle bevels the top right corner of the square that spans 20 to 108. Its long side
    // runs from (98, 20) to (108, 30) across the body.
    const Sdf body = cut(roundRect(kMid, {44, 44}, 8), triangle({112, 8}, {112, 34}, {86, 8}));
    paintBody(c, body, palette::blue);
    c.fill(roundRect({60, 36}, {24, 16}, 3), palette::paper);
    c.fill(roundRect({72, 36}, {6, 11}, 2), palette::ink);
    c.fill(roundRect({64, 86}, {30, 18}, 4), palette::paper);
    c.fill(unite({line({44, 80}, {84, 80}, 4), line({44, 92}, {84, 92}, 4)}), palette::mist);
    return c;
}

// Paint order matters: rays lie behind the bulb and the red bar goes over everything. The sheet
// uses three combinations: struck at 9, plain unlit at 10 and lit at 14.
Canvas bulbIcon(bool lit, bool struck) {
    Canvas c = blankIcon();
    const Bulb b = bulb({64, 48}, 1.15f);
    if (lit) {
        paintBody(c, rays({64, 48}, 40, 54, 8, {180, 225, 270, 315, 0}), palette::amber);
    }
    paintBulb(c, b, lit);
    if (struck) {
        paintBody(c, line({24, 22}, {104, 108}, 12), palette::red);
    }
    return c;
}

// Arrows from the middle of the tile along the rows and columns (light) and, for
// "diagonals too", along the diagonals (green, the colour of "allowed"). The two
// direction pictures share this geometry so that they read as a pair.
Sdf directionArrows(bool diagonal) {
    std::vector<Sdf> parts;
    // Stepping by two from 0 gives 0, 90, 180 and 270 degrees; from 1 it gives the four diagonals.
    // For i = 2 the arrow runs from (64, 92) to (64, 118), straight down. Diagonal arrows reach 50
    // instead of 54, and both sets start 28 from the middle, which leaves room for a hub or bulb.
    for (int i = diagonal ? 1 : 0; i < 8; i += 2) {
        const float a = 45.0f * static_cast<float>(i);
        const float reach = diagonal ? 50.0f : 54.0f;
        parts.push_back(arrow(polar(kMid, 28, a), polar(kMid, reach, a), 8, 17, 22));
    }
    return unite(parts);
}

Canvas bulbStraightOnly() {
    Canvas c = blankIcon();
    paintBody(c, directionArrows(false), palette::paper);
    paintBulb(c, bulb({64, 55}, 0.55f), true);
    return c;
}

Canvas diagonalsToo() {
    Canvas c = blankIcon();
    // The green diagonals come first, so the light straight arrows stay on top wherever the two
    // sets touch.
    paintBody(c, directionArrows(true), palette::green);
    paintBody(c, directionArrows(false), palette::paper);
    // The hub reaches 15 pixels from the middle and the arrows start at 28, so the two stay apart.
    paintBody(c, roundRect(kMid, {15, 15}, 4), palette::paper);
    c.fill(circle(kMid, 5), palette::ink);
    return c;
}

// The host's direction button: rows and columns only, with no bulb, so that it does not read as
// a hint picture.
Canvas straightOnly() {
    Canvas c = blankIcon();
    paintBody(c, directionArrows(false), palette::paper);
    paintBody(c, roundRect(kMid, {15, 15}, 4), palette::paper);
    c.fill(circle(kMid, 5), palette::ink);
    return c;
}

Canvas hintCounter() {
    Canvas c = blankIcon();
    // The rays must be painted before the bulb, which covers whatever runs behind it.
    paintBody(c, rays({64, 54}, 44, 58, 8, {0, 45, 90, 135, 180, 225, 270, 315}), palette::amber);
    paintBulb(c, bulb({64, 46}, 0.9f), true);
    return c;
}

Canvas trash() {
    Canvas c = blankIcon();
    const Sdf can = polygon({{32, 42}, {96, 42}, {90, 112}, {38, 112}});
    const Sdf lid = unite({roundRect({64, 32}, {40, 6}, 3), roundRect({64, 22}, {12, 6}, 3)});
    // The lid ends at y 38 and the can starts at y 42. Growing the union by 2 moves both edges to
    // y 40, so the gap just closes; a smaller value would split the lid from the can.
    paintBody(c, grow(unite({can, lid}), 2), palette::paper);
    // The outer slats lean 2 pixels inwards on their way down, following the taper of the can.
    c.fill(unite({line({50, 56}, {52, 98}, 6), line({64, 56}, {64, 98}, 6),
                  line({78, 56}, {76, 98}, 6)}),
           palette::slate);
    return c;
}

Canvas players() {
    Canvas c = blankIcon();
    // The smaller, duller figure is painted first so that the front one overlaps it.
    paintBody(c, person({82, 54}, 0.78f), palette::mist);
    paintBody(c, person({48, 62}, 0.9f), palette::paper);
    return c;
}

Canvas clock() {
    Canvas c = blankIcon();
    paintBody(c, circle(kMid, 48), palette::paper);
    std::vector<Sdf> ticks;
    for (int i = 0; i < 12; ++i) {
        const float a = 30.0f * static_cast<float>(i);
        // Every third tick is a quarter mark 8 pixels long, from radius 34 to 42; the others are 4
        // pixels long. Angle 0 is three o'clock.
        ticks.push_back(line(polar(kMid, i % 3 == 0 ? 34 : 38, a), polar(kMid, 42, a), 4));
    }
    c.fill(unite(ticks), palette::slate);
    c.fill(unite({line(kMid, {64, 32}, 7), line(kMid, {86, 72}, 7)}), palette::ink);
    // The red hub goes on last to cover the joint of the two hands.
    c.fill(circle(kMid, 6), palette::red);
    return c;
}

Canvas replay() {
    Canvas c = blankIcon();
    // The arc covers 272 degrees and leaves 88 open. It runs on to 222, 2 degrees past the angle
    // given for the head, and the union makes one shape of both.
    paintBody(c, unite({arc(kMid, 40, 14, -50, 222), arcHead(kMid, 40, 220, true, 26, 36)}),
              palette::paper);
    return c;
}

Canvas word(const Font& font) {
    Canvas c = blankIcon();
    const char* letters = "ABC";
    const float xs[] = {30, 64, 98};
    const float ys[] = {70, 56, 70};
    for (int i = 0; i < 3; ++i) {
        const Vec2 m{xs[i], ys[i]};
        // Tiles are 32 wide and their centres 34 apart, which leaves 2 pixels between neighbours;
        // the middle one sits 14 pixels higher.
        paintBody(c, roundRect(m, {16, 18}, 5), palette::paper);
        c.fill(font.capital(static_cast<char32_t>(letters[i]), m, 22, 24, 28), palette::ink);
    }
    c.fill(roundRect({64, 100}, {44, 4}, 2), palette::green);
    return c;
}

Canvas chevron(bool right) {
    Canvas c = blankIcon();
    // The two directions mirror each other about x 64: tip 88 becomes 40 and tail 48 becomes 80.
    // Both strokes end at the tip, where their round caps form the corner.
    const float tip = right ? 88 : 40;
    const float tail = right ? 48 : 80;
    paintBody(c, unite({line({tail, 26}, {tip, 64}, 18), line({tip, 64}, {tail, 102}, 18)}),
              palette::paper);
    return c;
}

Canvas check() {
    Canvas c = blankIcon();
    paintBody(c, unite({line({26, 66}, {52, 92}, 20), line({52, 92}, {104, 36}, 20)}),
              palette::green);
    return c;
}

Canvas cross() {
    Canvas c = blankIcon();
    paintBody(c, unite({line({32, 32}, {96, 96}, 20), line({96, 32}, {32, 96}, 20)}), palette::red);
    return c;
}

} // namespace

// A picture's position here is its sprite index in the sheet, and menuFace() picks entries 3 and
// 12 by number. Add new pictures at the end; inserting or reordering would shift the existing
// ones.
std::vector<Canvas> gamelIcons(const Font& font) {
    std::vector<Canvas> icons;
    icons.push_back(play());                 // 0
    icons.push_back(pause());                // 1
    icons.push_back(sound());                // 2
    icons.push_back(gear());                 // 3
    icons.push_back(home());                 // 4
    icons.push_back(magnifier(true));        // 5
    icons.push_back(magnifier(false));       // 6
    icons.push_back(back());                 // 7
    icons.push_back(save());                 // 8
    icons.push_back(bulbIcon(false, true));  // 9
    icons.push_back(bulbIcon(false, false)); // 10
    icons.push_back(trash());                // 11
    icons.push_back(players());              // 12
    icons.push_back(clock());                // 13
    icons.push_back(bulbIcon(true, false));  // 14
    icons.push_back(bulbStraightOnly());     // 15
    icons.push_back(diagonalsToo());         // 16
    icons.push_back(hintCounter());          // 17
    icons.push_back(replay());               // 18
    icons.push_back(word(font));             // 19
    icons.push_back(chevron(false));         // 20
    icons.push_back(chevron(true));          // 21
    icons.push_back(check());                // 22
    icons.push_back(cross());                // 23
    icons.push_back(straightOnly());         // 24
    // The same picture as 16 under an index of its own, beside 24, which has the same hub and
    // straight arrows.
    icons.push_back(diagonalsToo());         // 25
    return icons;
}

} // namespace genassets
