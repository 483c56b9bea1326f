// What the last update-server check learned: the server's client version, the versions of
// the content groups, the localization, the repository and the four file lists.
#pragma once

#include "integrity/WOTUpdate.h"

#include <QDialog>

#include <string>

class QLabel;
class QTreeWidget;
class QAction;

namespace zelvar {

// The text of <version> in the server's version.xml, trimmed, with its first "#" as
// "build "; empty without a <version>.
std::string ServerVersionText(const std::string& versionXml);

class TFUpdateInfo : public QDialog {
  Q_OBJECT
 public:
  TFUpdateInfo(QWidget* owner, unsigned language);

  QTreeWidget* Tree() const { return tvUpdateInfo_; }
  // Builds the tree from WOTUpdate(); the window does it each time it is shown.
  void FormShow();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateActions();

  QLabel* lUpdateInfo_;
  QTreeWidget* tvUpdateInfo_;
  QAction* aCollapse_;
  QAction* aExpand_;
};

}  // namespace zelvar
