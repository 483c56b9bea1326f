// The components tree (tvSettings) as a TreeView: the frontend's tree drawn with its check
// states as state images, its colours and bold root, a hint per node while the pointer
// rests, Space and a click on the check image toggling, and the prompt over the empty tree.
#pragma once

#include "frontend/WindowRules.h"

#include <windows.h>

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

namespace zelvar::winui {

class THints;

class TComponentsTree {
 public:
  TComponentsTree() = default;
  ~TComponentsTree();
  TComponentsTree(const TComponentsTree&) = delete;
  TComponentsTree& operator=(const TComponentsTree&) = delete;

  void Create(HWND parent, int id, THints& hints);
  HWND Handle() const { return tree_; }
  void SetScale(UINT dpi, HFONT font);

  // A new tree, expanded where its nodes say, its first node selected.
  void Show(TScanTree tree);
  const TScanTree& Tree() const { return shown_; }
  // The same tree with other check states (and so another root caption).
  void ShowChecks(const TScanTree& tree);
  // The window's client state, which decides the colours.
  std::function<int()> ClientState;
  std::function<unsigned()> Language;  // of the hints; Russian without it
  // A user's toggle of a node: a click on its check image, or Space.
  std::function<void(int node)> ToggleAsked;
  // The node under a point of the tree's client area, -1 for none; the item of a node.
  int NodeAt(POINT point) const;
  HTREEITEM ItemOf(int node) const;
  int SelectedNode() const;
  // The node whose check image is at a point; -1 elsewhere.
  int CheckImageNodeAt(POINT point) const;
  // The hint of a node: its path, what is incomplete about it, or its type's explanation.
  std::wstring HintOf(int node) const;
  void ExpandNode(int node) { Expand(ItemOf(node), TVE_EXPAND); }
  void CollapseAll();
  void ExpandAll();

  // The prompt to choose a client while the tree is empty (sPathHint).
  bool ShowPathPrompt = false;
  std::string PromptText;
  void Repaint() const { InvalidateRect(tree_, nullptr, TRUE); }

  // The parent's WM_NOTIFY from the tree; true when handled, result then holds the answer.
  bool OnNotify(const NMHDR* header, LRESULT& result);

 private:
  static LRESULT CALLBACK Subclass(HWND, UINT, WPARAM, LPARAM, UINT_PTR, DWORD_PTR);
  void Insert(int node, HTREEITEM parent);
  void Toggle(int node);
  void PaintPrompt(HDC dc) const;
  void Expand(HTREEITEM item, UINT how);
  // What the hint under the pointer is about: a node type, or a leaf of its own.
  long long HintKeyAt(POINT point) const;

  HWND tree_ = nullptr;
  THints* hints_ = nullptr;
  HIMAGELIST checks_ = nullptr;
  UINT dpi_ = 96;
  TScanTree shown_;
  std::vector<HTREEITEM> items_;
  long long lastHint_ = -1;
  int pressed_ = -1;  // the node whose check image the left button went down on
};

}  // namespace zelvar::winui
