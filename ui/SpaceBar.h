// The client's space by category, drawn under the tree: a segment per category in the
// tree's colours, the checked ones strong and the rest faint, the selected and total
// sizes at its end, a hint per segment. It follows the tree model's check states.
#pragma once

#include "scanner/SpaceShares.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace zelvar {

class TComponentsModel;

class TSpaceBar : public QWidget {
  Q_OBJECT
 public:
  explicit TSpaceBar(TComponentsModel* model, QWidget* parent = nullptr);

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
  void Follow();
  QRect TotalRect() const;

  TComponentsModel* model_;
};

}  // namespace zelvar
