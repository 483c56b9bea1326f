/*
 * Fills a dialog with a server answer: a heading and two buttons above a tree of text nodes. Each
 * show event runs FormShow, which computes a fresh state from the referenced answer and the
 * language and hands it to Draw. Draw replaces the title, the heading and the whole tree, then
 * sets which of the two actions can be used. The tree is built in one walk and opened in a second
 * one that pairs items with nodes by position.
 */
#include "ui/UpdateInfoWindow.h"

#include "ui/Icons.h"
#include "ui/PlainItemDelegate.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelvar {
namespace {

// Fills an item made by the caller and recurses. Constructing a child with its parent item appends
// it, so items keep the order of node.Children, which Expand relies on.
QTreeWidgetItem* AddNode(QTreeWidgetItem* item, const RServerInfoNode& node) {
  item->setText(0, QString::fromStdString(node.Text));
  for (const RServerInfoNode& child : node.Children) AddNode(new QTreeWidgetItem(item), child);
  return item;
}

// Nodes start collapsed: only the expanded ones are told.
void Expand(QTreeWidgetItem* item, const RServerInfoNode& node) {
  if (node.Expanded) item->setExpanded(true);
  // The index is valid for node.Children because AddNode made exactly one item per child.
  // Childless nodes are skipped, as there is nothing to open.
  for (int i = 0; i < item->childCount(); ++i)
    if (const RServerInfoNode& child = node.Children[static_cast<std::size_t>(i)]; !child.Children.empty())
      Expand(item->child(i), child);
}

}  // namespace

TFUpdateInfo::TFUpdateInfo(QWidget* owner, unsigned language, const RWOTUpdate& server)
    : QDialog(owner), language_(language), server_(server) {
  setObjectName(QStringLiteral("FUpdateInfo"));
  setMinimumSize(400, 300);
  resize(606, 349);

  auto* pDown = new QWidget(this);
  pDown->setObjectName(QStringLiteral("pDown"));
  lUpdateInfo_ = new QLabel(pDown);
  lUpdateInfo_->setObjectName(QStringLiteral("lUpdateInfo"));
  aCollapse_ = new QAction(ToolIcon(Tool::Collapse), QString(), this);
  aCollapse_->setObjectName(QStringLiteral("aCollapse"));
  aExpand_ = new QAction(ToolIcon(Tool::Expand), QString(), this);
  aExpand_->setObjectName(QStringLiteral("aExpand"));
  auto* row = new QHBoxLayout(pDown);
  row->setContentsMargins(8, 4, 8, 4);
  row->addWidget(lUpdateInfo_, 1);
  for (auto [action, name] : {std::pair{aCollapse_, "sbCollapse"}, std::pair{aExpand_, "sbExpand"}}) {
    auto* button = new QToolButton(pDown);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    // The button takes its icon and enabled state from the action, so Draw only has to enable or
    // disable the action.
    button->setDefaultAction(action);
    row->addWidget(button);
  }

  tvUpdateInfo_ = new QTreeWidget(this);
  tvUpdateInfo_->setObjectName(QStringLiteral("tvUpdateInfo"));
  tvUpdateInfo_->setHeaderHidden(true);
  tvUpdateInfo_->setIndentation(22);
  tvUpdateInfo_->setItemDelegate(new TPlainItemDelegate(tvUpdateInfo_, true));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addWidget(pDown);
  column->addWidget(tvUpdateInfo_, 1);

  connect(aCollapse_, &QAction::triggered, tvUpdateInfo_, &QTreeWidget::collapseAll);
  connect(aExpand_, &QAction::triggered, this, [this] {
    tvUpdateInfo_->expandAll();
    // Expanding can leave the view further down, so the first item is brought back into sight.
    if (tvUpdateInfo_->topLevelItemCount() > 0) tvUpdateInfo_->scrollToItem(tvUpdateInfo_->topLevelItem(0));
  });
}

void TFUpdateInfo::showEvent(QShowEvent* event) {
  // The content is drawn before the base class handles the event, from the answer as it is at this
  // moment.
  FormShow();
  QDialog::showEvent(event);
}

void TFUpdateInfo::FormShow() { Draw(ServerInfoStateOf(server_, language_)); }

void TFUpdateInfo::Draw(const RServerInfoState& state) {
  setWindowTitle(QString::fromStdString(state.Caption));
  lUpdateInfo_->setText(QString::fromStdString(state.Heading));
  tvUpdateInfo_->setUpdatesEnabled(false);
  // Deletes the items of the previous drawing, so item pointers taken from Tree() do not survive a
  // Draw.
  tvUpdateInfo_->clear();
  QTreeWidgetItem* root = AddNode(new QTreeWidgetItem(tvUpdateInfo_), state.Root);
  tvUpdateInfo_->setUpdatesEnabled(true);
  Expand(root, state.Root);
  aCollapse_->setEnabled(state.CanCollapse);
  aExpand_->setEnabled(state.CanExpand);
}

}  // namespace zelvar
