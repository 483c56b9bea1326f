// Draws a focused or selected tree node like any other: in Zelvar's trees the colours and
// the bold root carry the meaning, and a selection bar would hide them.
#pragma once

#include <QStyledItemDelegate>

namespace zelvar {

class TPlainItemDelegate : public QStyledItemDelegate {
 public:
  // boldFirstNode: the first top-level node is drawn bold (the client itself).
  explicit TPlainItemDelegate(QObject* parent, bool boldFirstNode = false)
      : QStyledItemDelegate(parent), boldFirstNode_(boldFirstNode) {}

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    option->state &= ~QStyle::State_Selected;
    if (boldFirstNode_ && !index.parent().isValid() && index.row() == 0) option->font.setBold(true);
  }

 private:
  bool boldFirstNode_;
};

}  // namespace zelvar
