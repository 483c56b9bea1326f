// Draws a selected tree node in its own colours: in Zelvar's trees the colours and the bold
// root carry the meaning, and a selection bar would hide them. The current row gets a light
// band of the highlight's hue under its text instead, so the keyboard's place is seen.
#pragma once

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace zelvar {

class TPlainItemDelegate : public QStyledItemDelegate {
 public:
  // boldFirstNode: the first top-level node is drawn bold (the client itself).
  explicit TPlainItemDelegate(QObject* parent, bool boldFirstNode = false)
      : QStyledItemDelegate(parent), boldFirstNode_(boldFirstNode) {}

 protected:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (view != nullptr && view->currentIndex() == index) {
      QColor band = option.palette.color(QPalette::Highlight);
      band.setAlpha(70);
      painter->fillRect(option.rect, band);
    }
    QStyledItemDelegate::paint(painter, option, index);
  }
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_Selected;
    if (boldFirstNode_ && !index.parent().isValid() && index.row() == 0) option->font.setBold(true);
  }

 private:
  bool boldFirstNode_;
};

}  // namespace zelvar
