/*
 * Paints icons in code: a public function picks a drawing routine and Drawn runs it on transparent
 * pixmaps of two sizes. The routines share no state and take their measures from the rectangle
 * they are given, so one routine serves both sizes. Flags go through FlagField, which narrows the
 * square to a clipped field before the flag's own routine paints it. QPixmap needs a running
 * QGuiApplication, so icons can be made only once that exists.
 */
#include "ui/Icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <functional>

namespace zelvar {
namespace {

using TDraw = std::function<void(QPainter&, const QRectF&)>;

// Runs draw once at the given size and once at double size, by default 32 and 64 pixels, so the
// icon has a sharp image for larger displays too. The rectangle passed on is in real pixels and
// starts at 0,0; a routine with fixed pixel sizes would look half as large in the second image.
QIcon Drawn(const TDraw& draw, QSize size = {32, 32}) {
  QIcon icon;
  for (int scale : {1, 2}) {
    QPixmap pixmap(size * scale);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    draw(p, QRectF(QPointF(0, 0), QSizeF(size * scale)));
    // Painting must end before the pixmap is handed to the icon, because a pixmap should not be
    // copied while a painter is active on it.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}

void Star(QPainter& p, QPointF centre, double outer, const QColor& colour) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    // Ten points alternate between the tips and the notches, which gives five tips. The angle
    // starts at -90 degrees, and since y grows downwards that puts the first tip at the top.
    const double r = i % 2 == 0 ? outer : outer * 0.4;
    const double a = -M_PI / 2 + i * M_PI / 5;
    star << centre + QPointF(r * std::cos(a), r * std::sin(a));
  }
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  p.drawPolygon(star);
}

// Flags are drawn into a 3:2 field in the middle of a square icon, with a thin frame.
void FlagField(QPainter& p, const QRectF& square, const std::function<void(QPainter&, const QRectF&)>& draw) {
  // For a 32 pixel square the field is 21.33 high and starts 5.33 below the top.
  const double h = square.width() * 2 / 3;
  const QRectF field(square.left(), square.top() + (square.height() - h) / 2, square.width(), h);
  p.save();
  // Diagonals and stripes may run past the field and are cut here. The clip is lifted again before
  // the frame, whose stroke would otherwise lose its outer half.
  p.setClipRect(field);
  draw(p, field);
  p.restore();
  p.setPen(QPen(QColor(90, 90, 90), square.width() / 32));
  p.setBrush(Qt::NoBrush);
  p.drawRect(field.adjusted(0.5, 0.5, -0.5, -0.5));
}

void Stripes(QPainter& p, const QRectF& f, std::initializer_list<QColor> colours) {
  const double h = f.height() / static_cast<double>(colours.size());
  double y = f.top();
  for (const QColor& c : colours) {
    // The extra half pixel overlaps the next stripe, which is painted over it, so no transparent
    // seam shows between stripes of fractional height. What the last stripe adds is cut by the
    // clip.
    p.fillRect(QRectF(f.left(), y, f.width(), h + 0.5), c);
    y += h;
  }
}

void DrawRussia(QPainter& p, const QRectF& f) { Stripes(p, f, {Qt::white, QColor(0, 57, 166), QColor(213, 43, 30)}); }

// Built from back to front: white diagonals, thinner red ones over them, then the white cross and
// the red cross on top. The upright cross must come last to cover the middle of the diagonals. Its
// red bar is h/5 wide inside a white one of h/3, which leaves a white edge of h/15 on each side.
void DrawUnitedKingdom(QPainter& p, const QRectF& f) {
  const QColor blue(1, 33, 105), red(200, 16, 46);
  p.fillRect(f, blue);
  const double w = f.width(), h = f.height();
  p.setPen(QPen(Qt::white, h / 5));
  p.drawLine(f.topLeft(), f.bottomRight());
  p.drawLine(f.topRight(), f.bottomLeft());
  p.setPen(QPen(red, h / 15));
  p.drawLine(f.topLeft(), f.bottomRight());
  p.drawLine(f.topRight(), f.bottomLeft());
  p.fillRect(QRectF(f.left(), f.center().y() - h / 6, w, h / 3), Qt::white);
  p.fillRect(QRectF(f.center().x() - h / 6, f.top(), h / 3, h), Qt::white);
  p.fillRect(QRectF(f.left(), f.center().y() - h / 10, w, h / 5), red);
  p.fillRect(QRectF(f.center().x() - h / 10, f.top(), h / 5, h), red);
}

void DrawEurope(QPainter& p, const QRectF& f) {
  p.fillRect(f, QColor(0, 51, 153));
  const double r = f.height() / 3;
  // Twelve stars stand 30 degrees apart on a circle of a third of the flag's height; each keeps
  // its own tip upwards.
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6;
    Star(p, f.center() + QPointF(r * std::cos(a), r * std::sin(a)), f.height() / 13, QColor(255, 204, 0));
  }
}

void DrawNorthAmerica(QPainter& p, const QRectF& f) {
  const QColor red(178, 34, 52);
  const double h = f.height() / 13;
  for (int i = 0; i < 13; ++i)
    p.fillRect(QRectF(f.left(), f.top() + i * h, f.width(), h + 0.5), i % 2 ? Qt::white : red);
  // Seven of the thirteen stripes high, so its lower edge meets a stripe boundary. It is painted
  // after the stripes because it covers their left part.
  const QRectF canton(f.left(), f.top(), f.width() * 0.4, h * 7);
  p.fillRect(canton, QColor(60, 59, 110));
  // Stars sit in the middle of the cells of a 4 by 3 grid: the first is at 1/8 of the canton's
  // width and 1/6 of its height.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col)
      Star(p,
           QPointF(canton.left() + canton.width() * (col + 0.5) / 4, canton.top() + canton.height() * (row + 0.5) / 3),
           canton.height() / 9, Qt::white);
}

// The Asian server stands in Singapore.
void DrawAsia(QPainter& p, const QRectF& f) {
  const QColor red(238, 36, 57);
  Stripes(p, f, {red, Qt::white});
  const double h = f.height();
  const QPointF moon(f.left() + h * 0.3, f.top() + h * 0.25);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(moon, h * 0.17, h * 0.17);
  p.setBrush(red);
  // A smaller red disc shifted to the right covers most of the white one and leaves a crescent on
  // the left, so its colour must match the upper stripe.
  p.drawEllipse(moon + QPointF(h * 0.05, 0), h * 0.15, h * 0.15);
  for (int i = 0; i < 5; ++i) {
    const double a = -M_PI / 2 + i * 2 * M_PI / 5;
    Star(p, moon + QPointF(h * 0.2, 0) + QPointF(h * 0.1 * std::cos(a), h * 0.1 * std::sin(a)), h * 0.035, Qt::white);
  }
}

QPen Outline(const QRectF& r) {
  return QPen(QColor(60, 60, 60), r.width() / 16, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void DrawGear(QPainter& p, const QRectF& r) {
  const QPointF c = r.center();
  const double outer = r.width() * 0.44, inner = r.width() * 0.32;
  QPolygonF gear;
  for (int i = 0; i < 32; ++i) {
    const double a = i * 2 * M_PI / 32;
    // Two neighbouring points share a radius, so each tooth and each gap has a flat edge: points 0
    // and 1 are outer, 2 and 3 inner, and 32 points make eight teeth.
    const double radius = (i / 2) % 2 == 0 ? outer : inner;
    gear << c + QPointF(radius * std::cos(a), radius * std::sin(a));
  }
  QPainterPath path;
  path.addPolygon(gear);
  path.closeSubpath();
  // The path's default odd-even fill turns this inner circle into a hole instead of a filled disc.
  path.addEllipse(c, r.width() * 0.13, r.width() * 0.13);
  p.setPen(Outline(r));
  p.setBrush(QColor(150, 160, 175));
  p.drawPath(path);
}

void DrawFolder(QPainter& p, const QRectF& r) {
  // Shapes from here on are laid out on a grid of 16 units per side, so u is 2 pixels at size 32.
  // The coordinates ignore r.left() and r.top() and rely on a rectangle that starts at 0,0.
  const double u = r.width() / 16;
  QPainterPath path;
  path.moveTo(1.5 * u, 4 * u);
  path.lineTo(6 * u, 4 * u);
  path.lineTo(7.5 * u, 5.5 * u);
  path.lineTo(14.5 * u, 5.5 * u);
  path.lineTo(14.5 * u, 13 * u);
  path.lineTo(1.5 * u, 13 * u);
  path.closeSubpath();
  p.setPen(Outline(r));
  p.setBrush(QColor(240, 196, 90));
  p.drawPath(path);
  p.drawLine(QPointF(1.5 * u, 7 * u), QPointF(14.5 * u, 7 * u));
}

void DrawZip(QPainter& p, const QRectF& r) {
  const double u = r.width() / 16;
  const QRectF box(3 * u, 2 * u, 10 * u, 12 * u);
  p.setPen(Outline(r));
  p.setBrush(QColor(120, 170, 220));
  p.drawRoundedRect(box, u, u);
  p.setPen(Qt::NoPen);
  // The teeth switch between columns 7 and 8 from row to row, which gives the zip its zigzag.
  for (int i = 0; i < 5; ++i) p.fillRect(QRectF(7 * u + (i % 2) * u, (2.5 + i) * u, u, u), QColor(40, 40, 40));
  p.fillRect(QRectF(6.5 * u, 8 * u, 3 * u, 3 * u), QColor(40, 40, 40));
}

void DrawPlusMinus(QPainter& p, const QRectF& r, bool plus) {
  const double u = r.width() / 16;
  p.setPen(Outline(r));
  p.setBrush(Qt::white);
  p.drawRect(QRectF(3 * u, 3 * u, 10 * u, 10 * u));
  p.drawLine(QPointF(5.5 * u, 8 * u), QPointF(10.5 * u, 8 * u));
  if (plus) p.drawLine(QPointF(8 * u, 5.5 * u), QPointF(8 * u, 10.5 * u));
}

void DrawInfo(QPainter& p, const QRectF& r, bool on) {
  const double u = r.width() / 16;
  p.setPen(Outline(r));
  p.setBrush(on ? QColor(60, 160, 80) : QColor(170, 170, 170));
  p.drawEllipse(r.center(), 6.5 * u, 6.5 * u);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(QPointF(8 * u, 5 * u), 1.1 * u, 1.1 * u);
  p.drawRect(QRectF(7 * u, 7 * u, 2 * u, 5.5 * u));
}

void DrawMagnifier(QPainter& p, const QRectF& r) {
  const double u = r.width() / 16;
  p.setPen(QPen(QColor(60, 60, 60), 1.6 * u, Qt::SolidLine, Qt::RoundCap));
  p.setBrush(QColor(200, 225, 250));
  p.drawEllipse(QPointF(6.5 * u, 6.5 * u), 4.2 * u, 4.2 * u);
  // The handle starts at the lens's lower right rim: 6.5 plus 4.2 times cos 45 degrees is about
  // 9.5.
  p.drawLine(QPointF(9.6 * u, 9.6 * u), QPointF(14 * u, 14 * u));
}

void DrawBin(QPainter& p, const QRectF& r) {
  const double u = r.width() / 16;
  p.setPen(Outline(r));
  p.setBrush(QColor(220, 90, 70));
  p.drawRect(QRectF(4 * u, 4.5 * u, 8 * u, 10 * u));
  p.drawLine(QPointF(2.5 * u, 4 * u), QPointF(13.5 * u, 4 * u));
  p.drawLine(QPointF(6.5 * u, 2 * u), QPointF(9.5 * u, 2 * u));
  for (double x : {6.5, 8.0, 9.5}) p.drawLine(QPointF(x * u, 7 * u), QPointF(x * u, 12.5 * u));
}

void DrawDownload(QPainter& p, const QRectF& r) {
  const double u = r.width() / 16;
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(60, 130, 200));
  p.drawRect(QRectF(6.5 * u, 2 * u, 3 * u, 6 * u));
  p.drawPolygon(QPolygonF({QPointF(3.5 * u, 8 * u), QPointF(12.5 * u, 8 * u), QPointF(8 * u, 12.5 * u)}));
  p.setBrush(QColor(80, 80, 80));
  p.drawRect(QRectF(3 * u, 13 * u, 10 * u, 1.5 * u));
}

}  // namespace

QIcon FlagIcon(Flag flag) {
  switch (flag) {
    case Flag::Russia: return Drawn([](QPainter& p, const QRectF& r) { FlagField(p, r, DrawRussia); });
    case Flag::UnitedKingdom: return Drawn([](QPainter& p, const QRectF& r) { FlagField(p, r, DrawUnitedKingdom); });
    case Flag::Europe: return Drawn([](QPainter& p, const QRectF& r) { FlagField(p, r, DrawEurope); });
    case Flag::NorthAmerica: return Drawn([](QPainter& p, const QRectF& r) { FlagField(p, r, DrawNorthAmerica); });
    case Flag::Asia: return Drawn([](QPainter& p, const QRectF& r) { FlagField(p, r, DrawAsia); });
  }
  // Reached only by a value outside the enum; the caller then gets a null icon.
  return {};
}

QIcon ToolIcon(Tool tool) {
  switch (tool) {
    case Tool::Settings: return Drawn(DrawGear);
    case Tool::Folder: return Drawn(DrawFolder);
    case Tool::Zip: return Drawn(DrawZip);
    case Tool::Collapse: return Drawn([](QPainter& p, const QRectF& r) { DrawPlusMinus(p, r, false); });
    case Tool::Expand: return Drawn([](QPainter& p, const QRectF& r) { DrawPlusMinus(p, r, true); });
    case Tool::ServerInfoOn: return Drawn([](QPainter& p, const QRectF& r) { DrawInfo(p, r, true); });
    case Tool::ServerInfoOff: return Drawn([](QPainter& p, const QRectF& r) { DrawInfo(p, r, false); });
  }
  return {};
}

QIcon PanelIcon(const QString& name) {
  if (name == QLatin1String("Scan")) return Drawn(DrawMagnifier);
  if (name == QLatin1String("Delete")) return Drawn(DrawBin);
  if (name == QLatin1String("Zip")) return Drawn(DrawZip);
  // Any name not matched above, "Load" among them, gets the download arrow.
  return Drawn(DrawDownload);
}

QIcon AppIcon() {
  return Drawn(
      [](QPainter& p, const QRectF& r) {
        const double u = r.width() / 64;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(46, 93, 62));
        p.drawRoundedRect(r.adjusted(2 * u, 2 * u, -2 * u, -2 * u), 12 * u, 12 * u);
        // A shield with a Z: the client kept clean.
        QPainterPath shield;
        shield.moveTo(32 * u, 9 * u);
        shield.lineTo(52 * u, 16 * u);
        // Two mirrored curves meet in the point at 32,56, so a change to one side needs the same
        // change on the other.
        shield.cubicTo(52 * u, 38 * u, 44 * u, 50 * u, 32 * u, 56 * u);
        shield.cubicTo(20 * u, 50 * u, 12 * u, 38 * u, 12 * u, 16 * u);
        shield.closeSubpath();
        p.setBrush(QColor(232, 222, 180));
        p.drawPath(shield);
        // The pen has the background's colour, so the Z looks cut out of the shield.
        p.setPen(QPen(QColor(46, 93, 62), 6 * u, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF(
            {QPointF(22 * u, 21 * u), QPointF(42 * u, 21 * u), QPointF(22 * u, 43 * u), QPointF(42 * u, 43 * u)}));
      },
      {64, 64});
}

}  // namespace zelvar
