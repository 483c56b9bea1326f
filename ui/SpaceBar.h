// The client's space by category, drawn under the tree from the window's state: a segment
// per category, the selected and total sizes at its end, a hint per segment.
#pragma once

#include "frontend/SpaceBarLayout.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace zelvar {

class TSpaceBar : public QWidget {
  Q_OBJECT
 public:
  explicit TSpaceBar(QWidget* parent = nullptr);

  // The bar as the window's state has it; hidden without shares.
  void Show(const RSpaceBar& bar);

  struct RSegment {
    QRect Rect;
    RSpaceShare Share;
  };
  // The segments at the bar's present size, left to right.
  std::vector<RSegment> Segments() const;
  // "<selected>/<total>" at the bar's end.
  QString TotalText() const;
  // The hint for a point of the bar; empty outside the segments and the sizes.
  QString HintAt(const QPoint& point) const;

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;

 private:
  QRect TotalRect() const;

  RSpaceBar bar_;
};

}  // namespace zelvar
