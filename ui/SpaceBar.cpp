/*
 * Draws a row of coloured segments with the total's text at the right, and explains the part under
 * the mouse in a tooltip. Show stores the data; painting and hints both work out the rectangles
 * anew from bar_ and the present size, so they agree after a resize.
 */
#include "ui/SpaceBar.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace zelvar {
namespace {

constexpr int kGap = 6;  // between the segments and the sizes

QColor Colour(const RColor& c) { return QColor(c.R, c.G, c.B); }

}  // namespace

TSpaceBar::TSpaceBar(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("pbSpace"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  hide();
}

void TSpaceBar::Show(const RSpaceBar& bar) {
  // Unchanged data is skipped only if visibility fits it too. isHidden() reports the widget's own
  // flag, so the test also holds before the parent window is shown.
  if (bar == bar_ && isHidden() == bar.Shares.empty()) return;
  bar_ = bar;
  setVisible(!bar_.Shares.empty());
  update();
}

QString TSpaceBar::TotalText() const { return QString::fromStdString(bar_.TotalText); }

QRect TSpaceBar::TotalRect() const {
  const int width = fontMetrics().horizontalAdvance(TotalText());
  // QRect's right edge is inclusive: in a bar 200 wide with 50 of text, 199 - 50 + 1 = 150,
  // covering 150 to 199.
  return QRect(rect().right() - width + 1, 0, width, height());
}

std::vector<TSpaceBar::RSegment> TSpaceBar::Segments() const {
  // In that example the segments get 150 - 6 = 144 pixels; a bar too narrow for its text gives
  // them 0 instead of a negative width.
  const std::vector<RSpan> spans = SegmentSpans(bar_.Shares, std::max(0, TotalRect().left() - kGap));
  std::vector<RSegment> segments;
  for (std::size_t i = 0; i < spans.size(); ++i)
    segments.push_back({QRect(spans[i].Left, 0, spans[i].Width, height()), bar_.Shares[i]});
  return segments;
}

QString TSpaceBar::HintAt(const QPoint& point) const {
  const std::vector<RSegment> segments = Segments();
  // Hints runs parallel to Shares, so it needs an entry for each segment.
  for (std::size_t i = 0; i < segments.size(); ++i)
    if (segments[i].Rect.contains(point)) return QString::fromStdString(bar_.Hints[i]);
  if (TotalRect().contains(point)) return QString::fromStdString(bar_.TotalHint);
  return {};
}

QSize TSpaceBar::sizeHint() const { return QSize(200, fontMetrics().height() + 4); }
QSize TSpaceBar::minimumSizeHint() const {
  // Leaves 40 pixels for the segments beside the total and the gap.
  return QSize(fontMetrics().horizontalAdvance(TotalText()) + kGap + 40, fontMetrics().height() + 4);
}

void TSpaceBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const RSegment& s : Segments()) {
    painter.fillRect(s.Rect, Colour(ShareColour(s.Share)));
    // A light line between neighbours, as several categories share a colour.
    if (s.Rect.width() > 2) painter.fillRect(QRect(s.Rect.right(), 0, 1, height()), Qt::white);
  }
  painter.setPen(palette().color(QPalette::WindowText));
  painter.drawText(TotalRect(), Qt::AlignRight | Qt::AlignVCenter, TotalText());
}

bool TSpaceBar::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    const QString hint = HintAt(help->pos());
    // The gap between segments and total has no hint, so a tooltip still showing is taken down
    // there.
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, this);
    return true;
  }
  return QWidget::event(event);
}

}  // namespace zelvar
