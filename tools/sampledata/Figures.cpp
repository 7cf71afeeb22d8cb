/*
 * Paints the player, companion, friends, enemies and bosses from simple shapes. For most figures a
 * frame number counted over the whole sheet goes through CellOf, which finds the animation and the
 * cell within it; these become a Pose or a Mood, and a figure function draws that through a Pen,
 * which maps 64-unit coordinates onto the canvas. Parts are laid from back to front, so the order
 * of the calls decides what hides what, and the outline, where there is one, goes on after them.
 * Nothing carries over between frames except constant tables and the values the closures captured.
 */
#include "Figures.h"

#include <algorithm>
#include <cmath>
#include <utility>


namespace {
using Points = std::vector<std::pair<double, double>>;

const uint32_t kEdge = 0xFF101018u;
const uint32_t kWhite = 0xFFFFFFFFu;
const uint32_t kDark = 0xFF181820u;
const double kPi = 3.14159265358979;

uint32_t Darker(uint32_t argb) { return MixColour(argb, 0xFF000000u, 0.35); }
uint32_t Lighter(uint32_t argb) { return MixColour(argb, kWhite, 0.45); }

// Drawing in the units of a 64 x 64 figure, placed at (x0, y0) and scaled by s on the picture.
struct Pen {
  // Held by reference, so a Pen must not outlive its canvas. Pen{c} leaves the other fields at
  // their defaults, which map one unit to one pixel.
  Canvas& c;
  double x0 = 0, y0 = 0, s = 1;

  double X(double x) const { return x0 + x * s; }
  double Y(double y) const { return y0 + y * s; }
  void Disc(double cx, double cy, double rx, double ry, uint32_t argb) const {
    // Position and radii are rounded after scaling, and a radius never drops below 1, so small
    // features such as the nose and the pupils survive on small pictures.
    c.FillEllipse(int(std::lround(X(cx))), int(std::lround(Y(cy))), std::max(1, int(std::lround(rx * s))),
                  std::max(1, int(std::lround(ry * s))), argb);
  }
  void Shape(const Points& points, uint32_t argb) const {
    Points placed;
    for (const auto& [x, y] : points) placed.emplace_back(X(x), Y(y));
    c.FillPolygon(placed, argb);
  }
  // A stroke of the width with round ends.
  void Line(double ax, double ay, double bx, double by, double width, uint32_t argb) const {
    // The floor on the length prevents a division by zero when both ends coincide. (nx, ny) is
    // half the width at a right angle to the stroke; moving each end by it both ways gives the
    // four corners.
    const double len = std::max(1e-6, std::hypot(bx - ax, by - ay));
    const double nx = -(by - ay) / len * width / 2, ny = (bx - ax) / len * width / 2;
    Shape({{ax + nx, ay + ny}, {bx + nx, by + ny}, {bx - nx, by - ny}, {ax - nx, ay - ny}}, argb);
    if (width * s >= 3) {
      Disc(ax, ay, width / 2, width / 2, argb);
      Disc(bx, by, width / 2, width / 2, argb);
    }
  }
  // An eye looking forward (+x), or shut tight.
  void Eye(double cx, double cy, double r, bool shut) const {
    if (shut) {
      Line(cx - r, cy - r * 0.7, cx + r, cy + r * 0.7, std::max(1.5, r * 0.6), kDark);
      Line(cx - r, cy + r * 0.7, cx + r, cy - r * 0.7, std::max(1.5, r * 0.6), kDark);
      return;
    }
    Disc(cx, cy, r, r, kWhite);
    // The pupil just touches the front rim of the white: 0.45 r forward plus its own radius of
    // 0.55 r makes r.
    Disc(cx + r * 0.45, cy, r * 0.55, r * 0.55, kDark);
  }
};

// A swordsman's body: where its feet, hands and head are in one cell.
enum class Arm { Ready, Up, Forward, Down, Back };
// Feet are offsets from x = 32 and lifts raise them. Bob lowers the upper body and lean shifts it
// forward while the feet stay put. The defaults describe a figure standing still, so callers set
// only what differs.
struct Pose {
  double frontFoot = 4, backFoot = -4, frontLift = 0, backLift = 0;
  double bob = 0, lean = 0;
  Arm front = Arm::Ready, back = Arm::Back;
  bool hurt = false;
  int flutter = 0;  // the scarf's wave
};

struct Palette {
  uint32_t skin, hair, tunic, legs, boots, scarf;
};
const Palette kVesko = {0xFFF2C8A0u, 0xFF5A3018u, 0xFF3060B0u, 0xFF30384Cu, 0xFF6A4020u, 0xFFE03030u};

// Gives the hand as an offset from its shoulder (sx, sy); y grows downwards, so Up subtracts.
// BossFigure calls this again to place a sword, and DrawSwordOverlay has the Ready hand written in
// as plain numbers: shoulder (34, 31) plus (6, 7) is (40, 38). A change here must be carried over
// there.
std::pair<double, double> Hand(Arm arm, double sx, double sy) {
  switch (arm) {
    case Arm::Ready: return {sx + 6, sy + 7};
    case Arm::Up: return {sx + 9, sy - 13};
    case Arm::Forward: return {sx + 12, sy - 2};
    case Arm::Down: return {sx + 2, sy + 12};
    case Arm::Back: break;
  }
  return {sx - 8, sy + 7};
}

// The body in the units of a 64 x 64 picture: feet on its bottom row, the head's top about row 9.
void DrawSwordsman(const Pen& p, const Pose& pose, const Palette& colours, bool scarf) {
  // Bob moves hips, shoulders and head together but not the feet, so the legs shorten as the body
  // sinks. Lean acts only above the belt: the hem of the tunic stays between 24 and 40, which
  // slants the body.
  const double l = pose.lean, b = pose.bob, hipY = 46 + b;
  const double shoulderY = 31 + b;
  if (scarf) {
    const double f = pose.flutter;
    p.Shape({{34 + l, 26 + b}, {30 + l, 31 + b}, {17 + l, 32 + b + f}, {13 + l, 28 + b + f}, {22 + l, 28 + b}},
            colours.scarf);
  }
  // The far arm and far leg go down before the tunic, and the near leg, head and near arm after
  // it. That order, with the darker far limbs, gives the figure its depth.
  const auto [bhx, bhy] = Hand(pose.back, 30 + l, shoulderY);
  p.Line(30 + l, shoulderY, bhx, bhy, 4, Darker(colours.tunic));
  p.Disc(bhx, bhy, 2, 2, Darker(colours.skin));
  auto leg = [&](double x, double foot, double lift, uint32_t legs) {
    const double fx = 32 + foot, fy = 60 - lift;
    p.Line(x, hipY, fx, fy, 5, legs);
    p.Disc(fx + 2, fy + 1.5, 4, 2.5, colours.boots);
  };
  leg(30, pose.backFoot, pose.backLift, Darker(colours.legs));
  p.Shape({{25 + l, 28 + b}, {39 + l, 28 + b}, {40, hipY + 1}, {24, hipY + 1}}, colours.tunic);
  p.Shape({{24.5, hipY - 4}, {39.5, hipY - 4}, {39.8, hipY - 2}, {24.2, hipY - 2}}, colours.boots);  // the belt
  leg(34, pose.frontFoot, pose.frontLift, colours.legs);
  // The head: hair over its back and top, the face to the right.
  const double hx = 32 + l, hy = 19 + b;
  p.Disc(hx, hy, 8, 8, colours.skin);
  p.Disc(hx - 2, hy - 5, 8, 4, colours.hair);
  p.Disc(hx - 6, hy - 1, 3, 5, colours.hair);
  p.Disc(hx + 8, hy + 1, 1.5, 1.5, colours.skin);  // the nose
  p.Eye(hx + 4, hy - 1, 2, pose.hurt);
  p.Line(hx + 3, hy + 4, hx + 5.5, hy + 4, 1, 0xFF902020u);
  const auto [fhx, fhy] = Hand(pose.front, 34 + l, shoulderY);
  p.Line(34 + l, shoulderY, fhx, fhy, 4, MixColour(colours.tunic, kWhite, 0.15));
  p.Disc(fhx, fhy, 2, 2, colours.skin);
}

// The player's poses by its animation: run, stand, in the air, struck down, dying, falling off, clear, two
// dance poses, four dance moves (up, right, down, left), after the dance, hit by the washtub, leaving
// through a door, operating a device, two unused, dash run, dash in the air.
Pose PlayerPose(uint32_t animation, uint32_t cell) {
  Pose pose;
  pose.flutter = int(cell % 2) * 2;
  switch (animation) {
    case 0:
    case 19: {
      // The back foot takes the front foot's positions half a cycle later. On cells 1 and 3 one
      // foot passes under the body, lifted by 4, while the other stays down.
      static const double kFront[4] = {9, 2, -6, 1}, kBack[4] = {-6, 1, 9, 2};
      pose.frontFoot = kFront[cell % 4];
      pose.backFoot = kBack[cell % 4];
      pose.frontLift = cell % 4 == 1 ? 4 : 0;
      pose.backLift = cell % 4 == 3 ? 4 : 0;
      pose.bob = cell % 4 == 0 ? 1 : 0;  // the sword follows the body's bob on this cell
      pose.lean = animation == 19 ? 4 : 2;
      break;
    }
    case 1: pose.bob = cell % 2 == 1 ? 1 : 0; break;
    case 2:
    case 20:
      pose.frontFoot = 6, pose.frontLift = 6, pose.backFoot = -3, pose.backLift = 3;
      pose.back = Arm::Up;
      pose.lean = animation == 20 ? 3 : 0;
      break;
    case 3:
    case 14: pose.lean = -3, pose.hurt = true, pose.front = Arm::Back, pose.frontFoot = 7, pose.backFoot = -6; break;
    case 4:
    case 5:
      pose.hurt = true, pose.front = pose.back = Arm::Up;
      pose.frontLift = cell % 2 == 0 ? 4 : 0, pose.backLift = cell % 2 == 0 ? 0 : 4;
      break;
    case 6:
    case 7:
    case 8:
    case 13:
      pose.front = Arm::Up;
      pose.back = cell % 2 == 0 ? Arm::Up : Arm::Back;
      pose.frontLift = cell % 2 == 0 ? 0 : 3;
      break;
    case 9:
    case 10:
    case 11:
    case 12: {
      static const Arm kMove[4] = {Arm::Up, Arm::Forward, Arm::Down, Arm::Back};
      // Animations 9 to 12 index the table from 0, so 11 takes kMove[2], the arm down. Only 12
      // puts both arms back, which sets it apart from the other three.
      pose.front = kMove[animation - 9];
      pose.back = animation == 12 ? Arm::Back : Arm::Down;
      break;
    }
    case 16: pose.front = Arm::Forward; break;
    default: break;
  }
  return pose;
}

// A sword held at (hx, hy), its blade towards angle (degrees; 0 forward, -90 up).
void DrawSword(const Pen& p, double hx, double hy, double angle, double length) {
  // (dx, dy) is the unit vector along the blade and (-dy, dx) the one across it, used for the
  // guard. At -90 degrees the first is (0, -1), straight up because y grows downwards.
  const double a = angle * kPi / 180, dx = std::cos(a), dy = std::sin(a);
  p.Line(hx - dx * 4, hy - dy * 4, hx, hy, 2.5, 0xFF704020u);                                // the grip
  p.Line(hx - dy * 4, hy + dx * 4, hx + dy * 4, hy - dx * 4, 2.5, 0xFFA08040u);              // the guard
  p.Line(hx + dx * 2, hy + dy * 2, hx + dx * length, hy + dy * length, 3, 0xFFE8EEF6u);     // the blade
}

// Pixels between two radii about (cx, cy) whose angle lies between from and to degrees.
void Arc(Canvas& c, double cx, double cy, double r0, double r1, double from, double to, uint32_t argb) {
  // Every pixel of the canvas is tested at its middle. atan2 yields -180 to 180 degrees, so from
  // must not exceed to, and a span cannot cross the leftward direction, where the angle jumps.
  for (int y = 0; y < int(c.Height()); ++y)
    for (int x = 0; x < int(c.Width()); ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy, r = std::hypot(dx, dy);
      const double angle = std::atan2(dy, dx) * 180 / kPi;
      if (r >= r0 && r <= r1 && angle >= from && angle <= to) c.Set(x, y, argb);
    }
}

// The state of an enemy's cell: how high it hops, whether it flinches, lies defeated or makes its move.
struct Mood {
  double hop = 0;
  bool hurt = false, down = false, special = false;
  uint32_t cell = 0;
};
Mood EnemyMood(uint32_t animation, uint32_t cell) {
  Mood m;
  m.cell = cell;
  static const double kHop[4] = {0, 3, 5, 3};
  switch (animation) {
    case 0: m.hop = cell % 2; break;
    case 1: m.hop = kHop[cell % 4]; break;
    case 2: m.hurt = true; break;
    // Down sets hurt as well, which shuts the eyes. The four enemy creatures lighten their colour
    // only for hurt without down, so a defeated one keeps its own.
    case 3: m.down = true, m.hurt = true; break;
    // Any animation past 3 counts as the special move. Over its three cells the hop goes 2, 8, 2:
    // a single leap.
    default: m.special = true, m.hop = cell == 1 ? 8 : 2; break;
  }
  return m;
}

void DrawFrog(const Pen& p, uint32_t colour, const Mood& m) {
  const uint32_t body = m.hurt && !m.down ? Lighter(colour) : colour;
  // Squash lowers the middle of the body by 5 and flattens it by as much, so at rest height the
  // underside stays put: 47 + 12 and 52 + 7 both give 59.
  const double squash = m.down ? 5 : 0, by = 47 - m.hop + squash;
  p.Disc(20, 57 - m.hop * 0.3, 9, 5, Darker(body));
  p.Disc(31, by, 17, 12 - squash, body);
  p.Disc(36, by + 3, 10, 6 - squash / 2, Lighter(body));
  p.Disc(45, 59 - m.hop * 0.5, 6, 4, Darker(body));
  for (double ex : {30.0, 41.0}) {
    p.Disc(ex, by - 10 + squash, 5, 5, body);
    p.Eye(ex + 0.5, by - 11 + squash, 3, m.hurt);
  }
  if (m.special) {
    p.Shape({{38, by}, {49, by - 4}, {49, by + 4}}, kDark);
    p.Line(42, by + 1, 52, by + 3, 2, 0xFFE05070u);  // the tongue
  } else {
    p.Line(41, by + 1, 48, by - 2, 1.2, kDark);
  }
}

void DrawStalk(const Pen& p, uint32_t colour, const Mood& m) {
  const uint32_t stem = 0xFF3C9A3Cu;
  // Defeated, the head drops from about row 24 to row 44 and tips back by 6, while the stem stays
  // rooted at (32, 63).
  const double sway = m.down ? -6 : (m.cell % 2 == 0 ? 0 : 2), hy = m.down ? 44 : 24 - m.hop * 0.4;
  p.Line(32, 63, 32 + sway, hy + 6, 5, stem);
  p.Shape({{31, 52}, {18, 44}, {20, 50}}, stem);
  p.Shape({{33, 46}, {46, 40}, {44, 47}}, stem);
  const uint32_t head = m.hurt && !m.down ? Lighter(colour) : colour;
  const double hx = 33 + sway;
  p.Disc(hx, hy, 12, 10, head);
  const double open = m.special ? 7 : 3;
  p.Shape({{hx + 2, hy + 2}, {hx + 13, hy + 2 - open}, {hx + 13, hy + 2 + open}}, kDark);
  p.Shape({{hx + 7, hy + 2 - open * 0.55}, {hx + 9, hy + 2 - open * 0.7}, {hx + 8, hy + 2}}, kWhite);  // teeth
  p.Shape({{hx + 7, hy + 2 + open * 0.55}, {hx + 9, hy + 2 + open * 0.7}, {hx + 8, hy + 2}}, kWhite);
  p.Eye(hx + 1, hy - 4, 3, m.hurt);
}

void DrawWorm(const Pen& p, uint32_t colour, const Mood& m) {
  const uint32_t body = m.hurt && !m.down ? Lighter(colour) : colour;
  // The phase advances a quarter turn per cell, so the four walking cells make one full wave; the
  // 1.4 per segment makes it travel along the body.
  const double rise = m.special ? 10 : 0, phase = m.cell * kPi / 2;
  for (int i = 0; i < 4; ++i) {
    const double wave = m.down ? 0 : 2 * std::sin(phase + i * 1.4);
    p.Disc(14 + i * 8, 56 - wave, 6, 6, i % 2 == 0 ? body : Darker(body));
  }
  const double hx = 48, hy = (m.down ? 56 : 50) - rise;
  p.Line(hx - 2, hy - 6, hx - 5, hy - 13, 1.5, kDark);
  p.Line(hx + 2, hy - 6, hx + 3, hy - 13, 1.5, kDark);
  p.Disc(hx, hy, 8, 8, body);
  p.Eye(hx + 2, hy - 2, 3, m.hurt);
  p.Line(hx + 3, hy + 4, hx + 7, hy + 3, 1.2, kDark);
}

void DrawIronBall(const Pen& p, uint32_t colour, const Mood& m) {
  // Each cell turns the spikes by 22.5 degrees, half the gap between two of them, so they look the
  // same again after two cells. The eyes do not turn with them.
  const double cx = 32, cy = 42, turn = m.cell * kPi / 8;
  const double spike = m.special ? 24 : 21;
  for (int k = 0; k < 8; ++k) {
    const double a = turn + k * kPi / 4, da = 0.22;
    // The bases lie at radius 13, within the disc of radius 15 drawn afterwards, which hides them.
    p.Shape({{cx + std::cos(a - da) * 13, cy + std::sin(a - da) * 13},
             {cx + std::cos(a) * spike, cy + std::sin(a) * spike},
             {cx + std::cos(a + da) * 13, cy + std::sin(a + da) * 13}},
            0xFFB0B8C0u);
  }
  p.Disc(cx, cy, 15, 15, m.hurt && !m.down ? Lighter(colour) : colour);
  p.Disc(cx - 5, cy - 6, 5, 4, Lighter(colour));
  // Angry eyes on its front.
  p.Eye(cx + 4, cy, 3, m.hurt);
  p.Eye(cx + 11, cy, 2.5, m.hurt);
  p.Line(cx + 1, cy - 5, cx + 7, cy - 3, 1.5, kDark);
}

// A bird of the colour with a beak forward and wings up or down.
void DrawBird(const Pen& p, uint32_t colour, bool wingsUp, bool hurt) {
  p.Shape({{22, 38}, {8, 32}, {8, 44}}, Darker(colour));  // the tail
  if (!wingsUp) p.Shape({{26, 38}, {38, 38}, {24, 58}}, Darker(colour));
  p.Disc(32, 38, 19, 14, colour);
  p.Disc(34, 44, 8, 5, Lighter(colour));
  if (wingsUp) p.Shape({{24, 34}, {38, 34}, {20, 10}}, Darker(colour));
  p.Disc(45, 28, 9, 9, colour);
  p.Shape({{52, 25}, {62, 29}, {52, 32}}, 0xFFF0A020u);
  p.Eye(48, 26, 3, hurt);
}

void DrawBeast(const Pen& p, uint32_t colour, const Mood& m) {
  const double lower = m.special ? 6 : 0, by = 40 - m.hop;
  for (double lx : {16.0, 26.0, 38.0, 46.0}) p.Line(lx, by + 8, lx + (m.cell % 2 == 0 ? 1 : -1), 62, 6, Darker(colour));
  p.Line(8, by - 2, 2, by - 12, 3, Darker(colour));  // the tail
  p.Disc(30, by, 22, 15, colour);
  p.Disc(32, by + 6, 14, 7, Lighter(colour));
  const double hx = 50, hy = by - 6 + lower;
  p.Shape({{hx - 6, hy - 6}, {hx - 10, hy - 22}, {hx - 1, hy - 8}}, 0xFFF0E8D0u);  // the horns
  p.Shape({{hx + 3, hy - 7}, {hx + 9, hy - 22}, {hx + 8, hy - 5}}, 0xFFF0E8D0u);
  p.Disc(hx, hy, 11, 10, colour);
  p.Disc(hx + 8, hy + 4, 5, 4, Lighter(colour));
  p.Eye(hx + 3, hy - 3, 3, m.hurt);
  p.Line(hx + 5, hy + 7, hx + 11, hy + 6, 1.5, kDark);
}

void DrawGhost(const Pen& p, uint32_t colour, const Mood& m) {
  const double float_ = m.cell % 2 == 0 ? 0 : 2;
  Points body = {{14, 58 - float_}};
  // The outline follows the ragged hem from left to right, goes up the right side, and returns
  // over the dome, half an ellipse with radii 18 and 22. Subtracting float_ everywhere raises the
  // whole figure by 2 on odd cells.
  for (int k = 0; k <= 6; ++k) body.emplace_back(14 + k * 6, (k % 2 == 0 ? 58 : 52) - float_);
  body.emplace_back(50, 30 - float_);
  for (int k = 0; k <= 12; ++k) {
    const double a = kPi * k / 12;
    body.emplace_back(32 + 18 * std::cos(a), 30 - float_ - 22 * std::sin(a));
  }
  p.Shape(body, colour);
  p.Shape({{24, 9 - float_}, {27, 2 - float_}, {32, 7 - float_}, {37, 2 - float_}, {40, 9 - float_}}, 0xFFF0C030u);
  p.Eye(36, 24 - float_, 3, m.hurt);
  p.Eye(45, 24 - float_, 3, m.hurt);
  p.Disc(42, 34 - float_, 3, m.special ? 4 : 2, kDark);
}

// A bomb with a lit fuse and little wings; its last animation the explosion.
void DrawBomb(const Pen& p, const Mood& m, bool exploding) {
  if (exploding) {
    // The cell counts from the start of the explosion, so the burst begins at radius 10 and grows
    // by 6 with each cell.
    const double r = 10 + 6 * m.cell;
    Points star;
    for (int k = 0; k < 16; ++k) {
      const double a = k * kPi / 8, rr = k % 2 == 0 ? r : r * 0.55;
      star.emplace_back(32 + std::cos(a) * rr, 36 + std::sin(a) * rr);
    }
    p.Shape(star, 0xFFF08020u);
    p.Disc(32, 36, r * 0.45, r * 0.45, 0xFFFFE060u);
    return;
  }
  const double flap = m.cell % 2 == 0 ? -8 : 4;
  p.Shape({{26, 36}, {10, 30 + flap}, {18, 40}}, 0xFFE8E8F0u);
  p.Disc(32, 38, 14, 14, 0xFF303038u);
  p.Disc(27, 33, 4, 3, 0xFF707080u);
  p.Line(38, 26, 44, 16, 2, 0xFFC0A060u);
  p.Disc(45, 14, 3, 3, m.cell % 2 == 0 ? 0xFFFFE040u : 0xFFF08020u);
  p.Eye(38, 38, 3, m.hurt);
}

// A wizard in a pointed hat and robe, a bomb ready in its hand.
void DrawWizard(const Pen& p, uint32_t colour, const Mood& m) {
  p.Shape({{12, 62}, {52, 62}, {43, 26}, {21, 26}}, colour);
  p.Disc(34, 26, 9, 9, 0xFFF0D0B0u);
  p.Shape({{22, 20}, {48, 20}, {32, 0}}, Darker(colour));
  p.Disc(34, 33, 6, 4, 0xFFF0F0F0u);  // the beard
  p.Eye(38, 25, 2.5, m.hurt);
  const double raise = m.special ? -10 : 0;
  p.Line(38, 36, 48, 40 + raise, 4, colour);
  p.Disc(52, 38 + raise, 6, 6, 0xFF303038u);
  p.Disc(54, 31 + raise, 2, 2, 0xFFFFE040u);
}

// A glowing beam across the picture, bright in its core, its tip at the right.
void DrawBeam(Canvas& c, uint32_t cell) {
  const int w = int(c.Width()), h = int(c.Height());
  const double fade = cell == 0 ? 1.0 : 0.6;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double across = std::abs(y + 0.5 - h / 2.0) / (h / 2.0);
      // The last 16 columns narrow to a point: 8 columns before the right edge, the beam keeps
      // half its height.
      const double taper = std::min(1.0, (w - x) / 16.0);
      if (across > taper) continue;
      const double v = (1.0 - across) * fade;
      // At full strength alpha is capped at 255 from v = 0.625 upwards, so the core is solid and
      // only the flanks fade. Green runs from 100 to 230 with v, taking the magenta close to white
      // in the middle.
      const uint32_t a = uint32_t(255 * std::min(1.0, v * 1.6)), g = uint32_t(100 + 130 * v);
      c.Set(x, y, a << 24 | 0xFF0000u | g << 8 | 0xFFu);
    }
}

void Edge(Canvas& c) { c.EdgeDrawn(kEdge); }
}  // namespace

AnimationCell CellOf(const std::vector<AnimationArt>& animations, uint32_t frame) {
  // Takes each animation's cells off the frame until the rest fits. With cells 2, 4, 2, 3 and 3,
  // frame 7 becomes 5, then 1: cell 1 of animation 2. Past the last cell, the returned index
  // equals the size of the list and names no animation.
  for (uint32_t k = 0; k < animations.size(); ++k) {
    if (frame < animations[k].cells) return {k, frame};
    frame -= animations[k].cells;
  }
  return {uint32_t(animations.size()), frame};
}

DrawFrame PlayerBody(std::vector<AnimationArt> animations) {
  return [animations](Canvas& c, const std::string&, uint32_t frame) {
    const AnimationCell at = CellOf(animations, frame);
    DrawSwordsman(Pen{c}, PlayerPose(at.animation, at.cell), kVesko, true);
    Edge(c);
  };
}

void DrawSwordOverlay(Canvas& c, const std::string&, uint32_t frame) {
  // The hand of the body's ready arm, in this picture's pixels.
  const double hx = 40 + 65, hy = 38 - 8;
  // The sword has a canvas of its own so that the outline goes round the blade and its trail
  // alone, before both are laid on the picture.
  Canvas blade(c.Width(), c.Height());
  if (frame < 2) {
    DrawSword(Pen{blade}, hx, hy, -70, 24);
  } else {
    // The swing goes from behind, over the head, to below forward. The trail reaches from the
    // first angle to the current one, so frame 2, the start, has none; it is drawn before the
    // sword so that the blade lies on top.
    static const double kAngles[4] = {-160, -95, -25, 25};
    const double angle = kAngles[(frame - 2) % 4];
    if (frame > 2) Arc(c, hx, hy, 8, 25, kAngles[0], angle, 0x90D8F0FFu);  // the swing's trail
    DrawSword(Pen{blade}, hx, hy, angle, 24);
  }
  Edge(blade);
  c.Over(blade, 0, 0);
}

void DrawSwordStrike(Canvas& c, const std::string&, uint32_t frame) {
  // Drawn additively: the colour is the light.
  static const double kBright[4] = {0.55, 1.0, 0.75, 0.4};
  const double v = kBright[frame % 4];
  const int w = int(c.Width()), h = int(c.Height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const double px = x + 0.5, py = y + 0.5;
      // A crescent: inside the outer circle and outside the inner one, whose middle lies further
      // left. At mid-height it runs from 0.56 w to 0.74 w, and it thins out towards both ends.
      const double outer = std::hypot(px - w * 0.28, py - h / 2.0), inner = std::hypot(px - w * 0.12, py - h / 2.0);
      if (outer > w * 0.46 || inner < w * 0.44) continue;
      const double glow = v * std::min(1.0, (w * 0.46 - outer) / 4 + 0.4);
      auto part = [&](double k) { return uint32_t(std::lround(255 * std::min(1.0, glow * k))); };
      c.Set(x, y, part(1.0) << 24 | part(0.85) << 16 | part(0.95) << 8 | part(1.0));
    }
}

void DrawCompanion(Canvas& c, const std::string&, uint32_t frame) {
  const Pen p{c};
  const bool up = frame % 2 == 0;
  p.Shape({{28, 30}, {14, up ? 12 : 26}, {10, up ? 24 : 36}}, 0xC0D0F0FFu);
  p.Shape({{30, 30}, {22, up ? 8 : 22}, {18, up ? 20 : 34}}, 0xE0E0F8FFu);
  p.Disc(34, 32, 9, 9, 0xFFF8E070u);
  p.Disc(34, 32, 5, 5, 0xFFFFFFD0u);
  p.Eye(38, 30, 2, false);
  Edge(c);
}

void DrawCompanionShot(Canvas& c, const std::string&, uint32_t frame) {
  const int w = int(c.Width()), h = int(c.Height());
  const Pen p{c};
  p.Shape({{w * 0.2, h * 0.5}, {w * 0.75, h * 0.15}, {w - 2.0, h * 0.5}, {w * 0.75, h * 0.85}}, 0xFFFFE070u);
  p.Disc(w * 0.7, h * 0.5, 4, frame % 2 == 0 ? 3 : 2, kWhite);
}

void DrawFriendBody(Canvas& c, const std::string& name, uint32_t frame) {
  Pose pose;
  pose.bob = frame % 2;
  if (frame >= 2) pose.frontFoot = frame % 2 == 0 ? 7 : -3, pose.backFoot = frame % 2 == 0 ? -5 : 5;
  pose.front = frame < 2 ? Arm::Up : Arm::Ready;  // waving for help, then walking along
  const uint32_t tint = TintFor(name);
  // One tint chosen by name colours the hair, tunic and scarf entries; the scarf's does not show,
  // as the call below passes false.
  const Palette colours = {0xFFF2C8A0u, Darker(tint), Lighter(tint), 0xFF404858u, 0xFF503020u, tint};
  DrawSwordsman(Pen{c}, pose, colours, false);
  Edge(c);
}

DrawFrame EnemyFigure(Creature creature, uint32_t argb) {
  // Every enemy bank: rest (2 cells), walk (4), hurt (2), down (3), its special move (3).
  static const std::vector<AnimationArt> kLayout = {{2, 0, true}, {4, 0, true}, {2, 0, false}, {3, 0, false},
                                                    {3, 0, false}};
  return [creature, argb](Canvas& c, const std::string&, uint32_t frame) {
    const AnimationCell at = CellOf(kLayout, frame);
    const Mood m = EnemyMood(at.animation, at.cell);
    // Drawn on a 64-pixel grid, scaled to the kind's cell.
    const Pen p{c, 0, 0, c.Width() / 64.0};
    switch (creature) {
      case Creature::Frog: DrawFrog(p, argb, m); break;
      case Creature::Stalk: DrawStalk(p, argb, m); break;
      case Creature::Worm: DrawWorm(p, argb, m); break;
      case Creature::IronBall: DrawIronBall(p, argb, m); break;
    }
    Edge(c);
  };
}

DrawFrame BossFigure(Boss boss, uint32_t bodyHeight, std::vector<AnimationArt> animations) {
  return [boss, bodyHeight, animations](Canvas& c, const std::string&, uint32_t frame) {
    const AnimationCell at = CellOf(animations, frame);
    // The last animation, played once, is the dying (the bomb's: its explosion).
    const bool last = at.animation + 1 == animations.size() && !animations.back().loop;
    Mood m;
    m.cell = at.cell;
    m.hurt = last;
    // A special move is an animation played once that is neither the first nor the last. The list
    // is read at this index, so frame must stay below the sum of all cells.
    m.special = at.animation > 0 && !last && !animations[at.animation].loop;
    m.hop = at.animation == 0 ? at.cell % 2 : 0;
    // The beam has no body and no outline, so it leaves before a pen is set up. DrawBeam receives
    // the animation's number, so the cells of one animation look alike.
    if (boss == Boss::PemsaBeam) {
      DrawBeam(c, at.animation);
      return;
    }
    const double w = c.Width(), h = bodyHeight;
    if (boss == Boss::Ardun) {
      // The swordsman's rows 9 to 63 fill the body's rows.
      const double s = h / 55;
      // Puts row 9 at the top and row 64 at bodyHeight: with h = 110, s is 2 and y0 is -18, so 9
      // lands on 0 and 64 on 110.
      const Pen p{c, w / 2 - 32 * s, -9 * s, s};
      Pose pose;
      switch (at.animation) {
        case 1: pose.bob = 5, pose.frontFoot = 8, pose.backFoot = -8; break;
        case 2: pose.frontLift = 6, pose.backLift = 3, pose.back = Arm::Up; break;
        case 3:
          pose.frontFoot = at.cell % 2 == 0 ? 9 : -6, pose.backFoot = at.cell % 2 == 0 ? -6 : 9, pose.lean = 2;
          break;
        case 4: pose.front = Arm::Forward, pose.lean = 3; break;
        default: break;
      }
      pose.hurt = last;
      const Palette armour = {0xFFE0B090u, 0xFF202020u, 0xFF6A2AA8u, 0xFF383040u, 0xFF202028u, 0xFF8020A0u};
      DrawSwordsman(p, pose, armour, true);
      // This must be the shoulder that DrawSwordsman uses for the near arm, or the sword leaves
      // the hand.
      const auto [hx, hy] = Hand(pose.front, 34 + pose.lean, 31 + pose.bob);
      DrawSword(p, hx, hy, pose.front == Arm::Forward ? 0 : -60, 26);
      Edge(c);
      return;
    }
    // The smaller side sets the scale, and the figure is centred with its feet at bodyHeight: w =
    // 96 and h = 128 give s = 1.5, x0 = 0 and y0 = 32.
    const double s = std::min(w, h) / 64;
    const Pen p{c, (w - 64 * s) / 2, h - 64 * s, s};
    switch (boss) {
      case Boss::Tovel: DrawBeast(p, 0xFFA84A24u, m); break;
      case Boss::Pemsa: DrawBird(p, 0xFF20A8A8u, m.cell % 2 == 0, m.hurt); break;
      case Boss::PemsaHelper: DrawBird(p, 0xFF7A9A2Au, m.cell % 2 == 0, m.hurt); break;
      case Boss::Lurra: DrawGhost(p, 0xFFC8B8F0u, m); break;
      case Boss::Zelko: DrawWizard(p, 0xFF5A3AA0u, m); break;
      case Boss::ZelkoBomb: DrawBomb(p, m, last); break;
      default: break;
    }
    Edge(c);
  };
}
