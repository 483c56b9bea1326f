/*
 * Draws a row of coloured segments from the model's scan tree and answers tooltips over it. No
 * layout is stored: painting and hints both call Segments, which works the rectangles out afresh
 * from the present size, tree and settings, so the two agree. A model reset or a changed check
 * state leads to Follow, which hides the bar when there are no shares and asks for a repaint.
 */
#include "ui/SpaceBar.h"

#include "core/Format.h"
#include "core/Texts.h"
#include "settings/Globals.h"
#include "ui/ComponentsModel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace zelvar {
namespace {

constexpr int kGap = 6;           // between the segments and the sizes
constexpr int kLeastSegment = 5;  // pixels

QColor Strong(const RColor& c) { return QColor(c.R, c.G, c.B); }
// The unchecked part: the same colour, mostly washed out, so it reads as "not chosen".
QColor Faint(const RColor& c) {
  // Moves a channel three quarters of the way to white: 100 becomes 100 + 155 * 3 / 4 = 216, and
  // 255 stays 255.
  auto wash = [](int v) { return v + (255 - v) * 3 / 4; };
  return QColor(wash(c.R), wash(c.G), wash(c.B));
}

}  // namespace

TSpaceBar::TSpaceBar(TComponentsModel* model, QWidget* parent) : QWidget(parent), model_(model) {
  setObjectName(QStringLiteral("pbSpace"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  connect(model_, &TComponentsModel::modelReset, this, &TSpaceBar::Follow);
  connect(model_, &TComponentsModel::CheckStatesChanged, this, &TSpaceBar::Follow);
  Follow();
}

void TSpaceBar::Follow() {
  setVisible(!SpaceShares(model_->Tree(), Settings()).empty());
  update();
}

QString TSpaceBar::TotalText() const {
  const TScanTree& tree = model_->Tree();
  return QString::fromStdString(FormatSizePair(tree.SelectedSize(Settings()), tree.TotalSize()));
}

QRect TSpaceBar::TotalRect() const {
  const int width = fontMetrics().horizontalAdvance(TotalText());
  // QRect::right() is the last column inside, hence the + 1: on a bar 200 wide, a text 60 wide
  // starts at 199 - 60 + 1 = 140.
  return QRect(rect().right() - width + 1, 0, width, height());
}

std::vector<TSpaceBar::RSegment> TSpaceBar::Segments() const {
  const std::vector<RSpaceShare> shares = SpaceShares(model_->Tree(), Settings());
  std::vector<RSegment> segments;
  const int barWidth = std::max(0, TotalRect().left() - kGap);
  std::int64_t total = 0;
  for (const RSpaceShare& s : shares) total += s.Size;
  // A positive total also means at least one share, so the divisions by count and total below
  // never meet a zero.
  if (total <= 0 || barWidth <= 0) return segments;
  // Every segment keeps a few pixels to be seen and pointed at; the rest of the bar is
  // shared by size. Each ends where its running sum ends, so the widths fill the bar exactly.
  const int count = static_cast<int>(shares.size());
  // On a bar too narrow for five pixels each, the least width shrinks, if need be to 0, so rest
  // cannot go negative.
  const int least = std::min(kLeastSegment, barWidth / count);
  const std::int64_t rest = barWidth - static_cast<std::int64_t>(least) * count;
  std::int64_t before = 0;
  for (int i = 0; i < count; ++i) {
    // Shares of 50, 30 and 20 on 100 pixels give a least of 5 and a rest of 85, with edges at 0,
    // 47, 78 and 100. Each left edge repeats the right edge before it, so rounding leaves no gaps.
    const int left = i * least + static_cast<int>(before * rest / total);
    before += shares[i].Size;
    const int right = (i + 1) * least + static_cast<int>(before * rest / total);
    segments.push_back({QRect(left, 0, right - left, height()), shares[i]});
  }
  return segments;
}

QString TSpaceBar::HintAt(const QPoint& point) const {
  const TScanTree& tree = model_->Tree();
  const std::int64_t total = tree.TotalSize();
  for (const RSegment& s : Segments()) {
    if (!s.Rect.contains(point)) continue;
    // The percentage is of the tree's total size, whereas the width includes the least pixels, so
    // a tiny share can look larger than its figure.
    return QString::fromStdString(TextWith(sSpaceSegment, {s.Share.Label, FormatSize(s.Share.Size), FormatSize(total),
                                                           std::to_string(PercentOf(s.Share.Size, total)) + "%",
                                                           Text(s.Share.Checked ? sSpaceChecked : sSpaceUnchecked)}));
  }
  if (TotalRect().contains(point))
    return QString::fromStdString(
        TextWith(sSpaceTotal, {FormatSize(tree.SelectedSize(Settings())), FormatSize(total)}));
  return {};
}

QSize TSpaceBar::sizeHint() const { return QSize(200, fontMetrics().height() + 4); }
QSize TSpaceBar::minimumSizeHint() const {
  // Leaves 40 pixels for the segments beside the sizes and the gap.
  return QSize(fontMetrics().horizontalAdvance(TotalText()) + kGap + 40, fontMetrics().height() + 4);
}

void TSpaceBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  for (const RSegment& s : Segments()) {
    painter.fillRect(s.Rect, s.Share.Checked ? Strong(s.Share.Color) : Faint(s.Share.Color));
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
    if (hint.isEmpty())
      QToolTip::hideText();
    else
      QToolTip::showText(help->globalPos(), hint, this);
    // The tooltip event ends here even without a hint.
    return true;
  }
  return QWidget::event(event);
}

}  // namespace zelvar
