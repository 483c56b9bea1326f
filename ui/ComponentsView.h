// The components tree as the window shows it (tvSettings): check boxes that cascade, no
// highlight of the focused node, the model's hint of the node under the mouse, rows as
// wide as their text with a horizontal scroll bar, and the prompt to choose a client
// while the tree is empty.
#pragma once

#include "ui/ComponentsModel.h"

#include <QTreeView>

#include <functional>

namespace zelvar {

class TComponentsView : public QTreeView {
  Q_OBJECT
 public:
  TComponentsView(TComponentsModel* model, QWidget* parent = nullptr);

  TComponentsModel* Components() const { return model_; }
  // Shows a new tree, expanded where its nodes say.
  void ShowTree(TScanTree tree);

  // The prompt painted over the empty tree while ShowPathPrompt is set.
  bool ShowPathPrompt = false;
  std::string PromptText;

 signals:
  // The tree itself was drawn (not the prompt).
  void TreePainted();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void ApplyExpansion(const QModelIndex& parent);
  // The palette without a highlight, and the model told the base it draws on.
  void UsePalette();

  TComponentsModel* model_;
  bool settingPalette_ = false;  // our own setPalette sends a palette change too
};

// The rectangle of the prompt's text within a client area.
QRect PromptRect(const QRect& client);

}  // namespace zelvar
