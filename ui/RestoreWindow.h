// The window's undo of a cleanup, drawn from frontend's restore logic: it opens at once and
// lists the plan as the backup is read, with the progress and Stop; Restore asks about the
// conflicts and puts the files back; the summary follows.
#pragma once

#include "frontend/RestoreLogic.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;

namespace zelvar {

class TRestoreWindow : public QDialog {
  Q_OBJECT

 public:
  // request names the archive, the library and the client; reading starts at once. The
  // window speaks language.
  TRestoreWindow(QWidget* parent, RRestoreRequest request, unsigned language,
                 TRestoreLogic::TRestoreRunner run = RestoreBackup);

  TRestoreLogic& Logic() { return logic_; }
  QTreeWidget* Tree() const { return tree_; }
  QProgressBar* Progress() const { return progress_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* StopButton() const { return stop_; }

  void done(int result) override;

 private:
  void Tick();
  void Draw(const RRestoreState& state);

  TRestoreLogic logic_;
  std::array<QTreeWidgetItem*, 3> groups_{};
  std::array<std::size_t, 3> drawn_{};  // lines of each group drawn so far
  QTimer* timer_;
  QTreeWidget* tree_;
  QLabel* note_;
  QProgressBar* progress_;
  QPushButton* restore_;
  QPushButton* stop_;
  QPushButton* close_;
};

// Adds "Restore from backup..." to menu, in language() as the menu opens: the open dialog
// starts in backupFolder(); after a restore that wrote anything, restored() runs (the window
// rescans).
QAction* AddRestoreEntry(QMenu* menu, QWidget* owner, std::function<RWOTInfo()> client, std::string library,
                         std::function<unsigned()> language, std::function<std::string()> backupFolder,
                         std::function<void()> restored);
// The restore window for archive, read through 7-Zip's library, shown modally at once;
// restored() as above.
void RestoreFromArchive(QWidget* owner, const std::string& archive, const RWOTInfo& client, const std::string& library,
                        unsigned language, const std::function<void()>& restored);

}  // namespace zelvar
