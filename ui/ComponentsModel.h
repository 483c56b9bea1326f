// Qt's view of the window's components tree: captions, hints, check states, colours and
// weight come from the tree the window's logic shows; a user's check change goes there as
// a command, and the model follows the states it publishes.
#pragma once

#include "frontend/WindowState.h"

#include <QAbstractItemModel>

#include <functional>
#include <optional>

namespace zelvar {

class TComponentsModel : public QAbstractItemModel {
  Q_OBJECT
 public:
  // clientState: the window's state, read whenever a node is drawn; language: the window's,
  // read whenever a hint is shown.
  TComponentsModel(std::function<int()> clientState, std::function<unsigned()> language, QObject* parent = nullptr);

  void SetTree(TScanTree tree);
  const TScanTree& Tree() const { return tree_; }
  // The background the view draws the nodes on: their colours are made readable on it.
  void SetBase(RColor base);
  // Sends a node's state as a user's change does (cascaded by whoever takes the command).
  void SetNodeState(int node, TCheckState state);
  // The check states and captions of shown, a later state of the tree shown.
  void FollowChecks(const TScanTree& shown);
  // Where a user's check change goes: the node, and the state to set (none: its toggle).
  std::function<void(int node, std::optional<TCheckState> state)> CheckCommand;

  int NodeOf(const QModelIndex& index) const;
  QModelIndex IndexOf(int node) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 signals:
  // The check states shown changed.
  void CheckStatesChanged();

 private:
  void Changed(const std::vector<int>& nodes);
  const std::vector<int>& ChildrenOf(int node) const;
  int RowOf(int node) const;

  std::function<int()> clientState_;
  std::function<unsigned()> language_;
  TScanTree tree_;
  RColor base_{255, 255, 255};
  std::vector<int> topLevel_;
};

}  // namespace zelvar
