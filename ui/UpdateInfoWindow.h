// What the last update-server check learned, drawn from frontend's value.
#pragma once

#include "frontend/ServerInfoState.h"

#include <QDialog>

class QLabel;
class QTreeWidget;
class QAction;

namespace zelvar {

class TFUpdateInfo : public QDialog {
  Q_OBJECT
 public:
  // server: the answer shown, which outlives the window.
  TFUpdateInfo(QWidget* owner, unsigned language, const RWOTUpdate& server);

  QTreeWidget* Tree() const { return tvUpdateInfo_; }
  // Draws the last check's result; the window does it each time it is shown.
  void FormShow();
  void Draw(const RServerInfoState& state);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  unsigned language_;
  const RWOTUpdate& server_;
  QLabel* lUpdateInfo_;
  QTreeWidget* tvUpdateInfo_;
  QAction* aCollapse_;
  QAction* aExpand_;
};

}  // namespace zelvar
