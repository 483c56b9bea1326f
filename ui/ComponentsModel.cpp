/*
 * Presents a flat array of tree nodes to Qt as a one-column hierarchy, with a node's position in
 * the array as the internal id of its index. The model keeps its own copy of the tree: SetTree
 * replaces it under a model reset, while FollowChecks copies states and captions into it and
 * announces the nodes that differ. A check made in the view does not touch the copy directly;
 * setData hands it to CheckCommand, and the outcome comes back through FollowChecks or SetTree.
 * Colours and weight are worked out in data whenever the view asks.
 */
#include "ui/ComponentsModel.h"

#include "frontend/NodeHint.h"
#include "frontend/ReadableColour.h"

#include <QBrush>
#include <QColor>
#include <QFont>

#include <algorithm>

namespace zelvar {

TComponentsModel::TComponentsModel(std::function<int()> clientState, std::function<unsigned()> language,
                                   QObject* parent)
    : QAbstractItemModel(parent), clientState_(std::move(clientState)), language_(std::move(language)) {}

void TComponentsModel::SetTree(TScanTree tree) {
  beginResetModel();
  tree_ = std::move(tree);
  // The top-level nodes stand in no Children list, so their numbers are gathered here. This
  // belongs inside the reset, because index and rowCount answer from this list as soon as it ends.
  topLevel_.clear();
  for (int i = 0; i < static_cast<int>(tree_.Nodes.size()); ++i)
    if (tree_.Nodes[i].Parent < 0) topLevel_.push_back(i);
  endResetModel();
}

const std::vector<int>& TComponentsModel::ChildrenOf(int node) const {
  return node < 0 ? topLevel_ : tree_.Nodes[node].Children;
}

// Searches the siblings, so the cost grows with their number. The node must be listed under its
// parent, or the row would be one past the last.
int TComponentsModel::RowOf(int node) const {
  const std::vector<int>& siblings = ChildrenOf(tree_.Nodes[node].Parent);
  return static_cast<int>(std::find(siblings.begin(), siblings.end(), node) - siblings.begin());
}

int TComponentsModel::NodeOf(const QModelIndex& index) const {
  return index.isValid() ? static_cast<int>(index.internalId()) : -1;
}

QModelIndex TComponentsModel::IndexOf(int node) const {
  // A number out of range gives the invalid index. parent relies on this: a top-level node's
  // negative Parent becomes Qt's invisible root.
  if (node < 0 || node >= static_cast<int>(tree_.Nodes.size())) return {};
  return createIndex(RowOf(node), 0, static_cast<quintptr>(node));
}

QModelIndex TComponentsModel::index(int row, int column, const QModelIndex& parent) const {
  if (column != 0 || row < 0) return {};
  const std::vector<int>& children = ChildrenOf(NodeOf(parent));
  if (row >= static_cast<int>(children.size())) return {};
  return createIndex(row, 0, static_cast<quintptr>(children[row]));
}

QModelIndex TComponentsModel::parent(const QModelIndex& child) const {
  const int node = NodeOf(child);
  if (node < 0) return {};
  return IndexOf(tree_.Nodes[node].Parent);
}

int TComponentsModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() && parent.column() != 0) return 0;
  return static_cast<int>(ChildrenOf(NodeOf(parent)).size());
}

int TComponentsModel::columnCount(const QModelIndex&) const { return 1; }

QVariant TComponentsModel::data(const QModelIndex& index, int role) const {
  const int node = NodeOf(index);
  if (node < 0) return {};
  const TScanTreeNode& n = tree_.Nodes[node];
  switch (role) {
    case Qt::DisplayRole: return QString::fromStdString(n.Caption);
    case Qt::ToolTipRole: {
      // The view shows the hint while the mouse rests on the node, and only then.
      const std::string hint = NodeHint(n, language_());
      if (hint.empty()) return {};
      return QString::fromStdString(hint);
    }
    case Qt::CheckStateRole:
      // An empty value makes the view draw no check box at all, unlike Unchecked.
      if (n.State == TCheckState::None) return {};
      if (n.State == TCheckState::Checked) return Qt::Checked;
      if (n.State == TCheckState::Partial) return Qt::PartiallyChecked;
      return Qt::Unchecked;
    case Qt::ForegroundRole: {
      const RNodeLook look = NodeLook(tree_, node, clientState_());
      if (!look.Color) return {};
      const RColor shown = ReadableOn(*look.Color, base_);
      return QBrush(QColor(shown.R, shown.G, shown.B));
    }
    case Qt::FontRole: {
      if (!NodeLook(tree_, node, clientState_()).Bold) return {};
      QFont bold;
      bold.setBold(true);
      return bold;
    }
    default: return {};
  }
}

void TComponentsModel::SetBase(RColor base) {
  if (base == base_) return;
  base_ = base;
  if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::ForegroundRole});
}

bool TComponentsModel::setData(const QModelIndex& index, const QVariant&, int role) {
  const int node = NodeOf(index);
  if (role != Qt::CheckStateRole || node < 0 || !CheckCommand) return false;
  // The view asks for the state it would toggle to; the tree's own toggle rule decides.
  const TCheckState before = tree_.Nodes[node].State;
  CheckCommand(node, std::nullopt);
  // True only if the receiver brought a new state for this node into tree_ before CheckCommand
  // returned.
  return tree_.Nodes[node].State != before;
}

void TComponentsModel::SetNodeState(int node, TCheckState state) {
  if (node < 0 || node >= static_cast<int>(tree_.Nodes.size()) || !CheckCommand) return;
  CheckCommand(node, state);
}

void TComponentsModel::FollowChecks(const TScanTree& shown) {
  // A different number of nodes means another tree, so the model is reset. With equal sizes the
  // trees are matched by position: node i must be the same component in both, and its other fields
  // are not copied.
  if (shown.Nodes.size() != tree_.Nodes.size()) {
    SetTree(shown);
    return;
  }
  std::vector<int> changed;
  for (std::size_t i = 0; i < shown.Nodes.size(); ++i) {
    TScanTreeNode& mine = tree_.Nodes[i];
    const TScanTreeNode& now = shown.Nodes[i];
    if (mine.State == now.State && mine.Caption == now.Caption) continue;
    mine.State = now.State;
    mine.Caption = now.Caption;
    changed.push_back(static_cast<int>(i));
  }
  Changed(changed);
}

void TComponentsModel::Changed(const std::vector<int>& nodes) {
  if (nodes.empty()) return;
  // One dataChanged covers rows under a single parent, while a cascade can reach nodes under
  // several, so the nodes are announced one by one: changes to 2, 5 and 9 send three signals, then
  // one for the root.
  for (int node : nodes) {
    const QModelIndex i = IndexOf(node);
    emit dataChanged(i, i);
  }
  // The root's caption follows every change.
  const QModelIndex root = IndexOf(0);
  emit dataChanged(root, root, {Qt::DisplayRole});
  emit CheckStatesChanged();
}

Qt::ItemFlags TComponentsModel::flags(const QModelIndex& index) const {
  const int node = NodeOf(index);
  if (node < 0) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (tree_.Nodes[node].State != TCheckState::None) f |= Qt::ItemIsUserCheckable;
  return f;
}

}  // namespace zelvar
