/*
 * Draws the components model as a tree without a selection highlight, or a prompt text in its
 * place. ShowTree puts a new tree into the model, carries the nodes' Expanded marks over to the
 * view and makes the first row current. UsePalette gives the highlight the colour of the
 * background and tells the model that background, so that node colours are fitted to it;
 * changeEvent repeats this when the style or palette changes.
 */
#include "ui/ComponentsView.h"

#include "frontend/ReadableColour.h"

#include "ui/PlainItemDelegate.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

namespace zelvar {

namespace {

RColor ColourOf(const QColor& c) {
  return {static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
          static_cast<std::uint8_t>(c.blue())};
}

}  // namespace

QRect PromptRect(const QRect& client) {
  // Leaves 20 pixels free at either side and starts 20 above the middle: a client area of 400 by
  // 300 at the origin gives left 20, width 360, top 130 and the bottom edge unchanged.
  QRect r = client.adjusted(20, 0, -20, 0);
  r.setTop(client.top() + client.height() / 2 - 20);
  r.setBottom(client.bottom());
  return r;
}

TComponentsView::TComponentsView(TComponentsModel* model, QWidget* parent) : QTreeView(parent), model_(model) {
  setObjectName(QStringLiteral("tvSettings"));
  setModel(model);
  setHeaderHidden(true);
  setIndentation(22);
  // Long paths are read by scrolling sideways, not cut at the right.
  header()->setStretchLastSection(false);
  header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformRowHeights(true);
  setItemDelegate(new TPlainItemDelegate(this));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  UsePalette();
}

void TComponentsView::UsePalette() {
  // No highlight at all, the branch area's included: colours carry meaning here.
  QPalette plain = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    plain.setColor(group, QPalette::Highlight, plain.color(group, QPalette::Base));
    plain.setColor(group, QPalette::HighlightedText, plain.color(group, QPalette::Text));
  }
  setPalette(plain);
  model_->SetBase(ColourOf(plain.color(QPalette::Base)));
}

void TComponentsView::changeEvent(QEvent* event) {
  QTreeView::changeEvent(event);
  // A style or colour scheme chosen while the window is open.
  if (event->type() == QEvent::StyleChange || (event->type() == QEvent::PaletteChange && !settingPalette_)) {
    settingPalette_ = true;
    UsePalette();
    settingPalette_ = false;
  }
}

void TComponentsView::ShowTree(TScanTree tree) {
  model_->SetTree(std::move(tree));
  // Must follow SetTree, since the model reset makes the view forget which nodes were open.
  ApplyExpansion({});
  if (model_->rowCount() > 0) setCurrentIndex(model_->index(0, 0));
  viewport()->update();
}

void TComponentsView::ApplyExpansion(const QModelIndex& parent) {
  for (int row = 0; row < model_->rowCount(parent); ++row) {
    const QModelIndex child = model_->index(row, 0, parent);
    const int node = model_->NodeOf(child);
    if (model_->Tree().Nodes[node].Expanded) expand(child);
    // Goes down even where the node itself stays closed, so that a marked node further in is
    // already open when the user opens its parent.
    if (model_->rowCount(child) > 0) ApplyExpansion(child);
  }
}

void TComponentsView::paintEvent(QPaintEvent* event) {
  if (!ShowPathPrompt) {
    QTreeView::paintEvent(event);
    emit TreePainted();
    return;
  }
  // A scroll area's paint event belongs to its viewport, so the painter must be opened on that and
  // not on the view.
  QPainter painter(viewport());
  // The view's own background (white in a light style), the prompt grey on it.
  const QColor base = palette().color(QPalette::Base);
  const RColor grey = ReadableOn({128, 128, 128}, ColourOf(base));
  painter.fillRect(event->rect(), base);
  painter.setPen(QColor(grey.R, grey.G, grey.B));
  painter.drawText(PromptRect(viewport()->rect()), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                   QString::fromStdString(PromptText));
}

}  // namespace zelvar
