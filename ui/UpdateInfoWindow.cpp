/*
 * Shows what WOTUpdate() holds as a tree under one root: the version lines first, then a group for
 * each file list. The constructor only lays out the window; a show event runs FormShow, which
 * clears the tree and builds it again, so the window shows the data as it stood at that moment.
 * Two actions fold and unfold the tree, and UpdateActions enables them when there is something to
 * fold.
 */
#include "ui/UpdateInfoWindow.h"

#include "core/Format.h"
#include "core/TextLines.h"
#include "core/Texts.h"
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

std::string OrElse(const std::string& value, const char* fallback) { return value.empty() ? fallback : value; }

QTreeWidgetItem* AddItem(QTreeWidgetItem* parent, const std::string& text) {
  return new QTreeWidgetItem(parent, QStringList(QString::fromStdString(text)));
}

// A group without files still gets one child, so an empty list is stated outright and does not
// look like a node that fails to open.
void AddFilesNode(QTreeWidgetItem* root, const char* caption, const AFileInfo& files) {
  QTreeWidgetItem* group = AddItem(root, caption);
  if (files.empty()) {
    AddItem(group, "Not found");
    return;
  }
  for (const RFileInfo& file : files) AddItem(group, file.FileName + " (" + FormatSize(file.Size) + ")");
}

}  // namespace

std::string ServerVersionText(const std::string& versionXml) {
  const std::string open = "<version>";
  const auto start = versionXml.find(open);
  if (start == std::string::npos) return {};
  const auto from = start + open.size();
  // The text runs to the next angle bracket, whichever tag that opens, or to the end of the string
  // when none follows. Content of " v.1.2 #345 " comes out as "v.1.2 build 345".
  const auto end = versionXml.find('<', from);
  std::string text(
      TrimBlanks(std::string_view(versionXml).substr(from, end == std::string::npos ? std::string::npos : end - from)));
  if (const auto hash = text.find('#'); hash != std::string::npos) text.replace(hash, 1, "build ");
  return text;
}

TFUpdateInfo::TFUpdateInfo(QWidget* owner, unsigned language) : QDialog(owner) {
  setObjectName(QStringLiteral("FUpdateInfo"));
  setWindowTitle(QStringLiteral("Zelvar"));
  setMinimumSize(400, 300);
  resize(606, 349);

  auto* pDown = new QWidget(this);
  pDown->setObjectName(QStringLiteral("pDown"));
  lUpdateInfo_ = new QLabel(QString::fromStdString(Text(sServerFileList, language)), pDown);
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
    // The button takes its icon and its enabled state from the action, so UpdateActions has to
    // deal with the actions alone.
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
    // Goes back to the root, so that after expanding the tree is read from its start.
    if (tvUpdateInfo_->topLevelItemCount() > 0) tvUpdateInfo_->scrollToItem(tvUpdateInfo_->topLevelItem(0));
  });
}

void TFUpdateInfo::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TFUpdateInfo::FormShow() {
  const RWOTUpdate& u = WOTUpdate();
  // Painting is held back until the tree is whole, so clearing and filling it cause no repaints in
  // between.
  tvUpdateInfo_->setUpdatesEnabled(false);
  tvUpdateInfo_->clear();
  const std::string version = ServerVersionText(u.ServerVersionXML);
  // The root tells missing data from data without a version: an empty XML is named as not loaded,
  // while an XML in which no version is found leaves just the word Client.
  auto* root = new QTreeWidgetItem(
      tvUpdateInfo_,
      QStringList(QString::fromStdString(u.ServerVersionXML.empty() ? std::string("Client information not loaded")
                                                                    : "Client " + version)));
  AddItem(root, "Client version: " + OrElse(u.Client.Version, "unknown"));
  AddItem(root, "Locale version: " + OrElse(u.Locale.Version, "unknown"));
  AddItem(root, "SDContent version: " + OrElse(u.SDContent.Version, "unknown"));
  AddItem(root, "HDContent version: " + OrElse(u.HDContent.Version, "unknown"));
  AddItem(root, "Language: " + OrElse(u.Localization, "unknown"));
  AddItem(root, "Repository: " + OrElse(u.Repository, "not found"));
  AddFilesNode(root, "Client-files", u.Client.Files);
  AddFilesNode(root, "Locale-files", u.Locale.Files);
  AddFilesNode(root, "SDContent-files", u.SDContent.Files);
  AddFilesNode(root, "HDContent-files", u.HDContent.Files);
  tvUpdateInfo_->setUpdatesEnabled(true);
  // Only the root is opened. The file groups start closed, so long lists do not push the other
  // lines out of view.
  root->setExpanded(true);
  UpdateActions();
}

// The iterator also visits items inside closed nodes. Two items are enough to know that there is
// something to fold, so the loop stops there and does not walk long file lists.
void TFUpdateInfo::UpdateActions() {
  int count = 0;
  for (QTreeWidgetItemIterator it(tvUpdateInfo_); *it != nullptr && count < 2; ++it) ++count;
  aCollapse_->setEnabled(count > 1);
  aExpand_->setEnabled(count > 1);
}

}  // namespace zelvar
