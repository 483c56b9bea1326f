// The window's undo of a cleanup: choose a backup, see what comes back where (the
// conflicts marked), restore it off the window's thread with a Stop button, then a summary.
#pragma once

#include "cleanup/BackupRestore.h"

#include <QDialog>

#include <atomic>
#include <functional>
#include <string>

class QAction;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace zelvar {

class TRestoreWindow : public QDialog {
  Q_OBJECT

 public:
  // request names the archive, the library and the client; Overwrite and DryRun are the
  // window's to set.
  TRestoreWindow(QWidget* parent, RRestoreRequest request);

  // Judges the archive against the client (writing nothing) and fills the tree. False when
  // the archive is unusable; the reason has been shown then.
  bool Plan();
  // Asks about the conflicts, restores, shows the summary. False when nothing was started.
  bool Restore();

  const std::string& Archive() const { return request_.ArchivePath; }
  const RRestoreResult& Planned() const { return planned_; }
  const RRestoreResult& Done() const { return done_; }
  QTreeWidget* Tree() const { return tree_; }
  QPushButton* RestoreButton() const { return restore_; }
  QPushButton* StopButton() const { return stop_; }

 private:
  void Fill();
  RRestoreResult RunOffThread(bool dryRun);

  RRestoreRequest request_;
  RRestoreResult planned_;
  RRestoreResult done_;
  std::atomic<bool> stopAsked_{false};
  QTreeWidget* tree_;
  QLabel* note_;
  QProgressBar* progress_;
  QPushButton* restore_;
  QPushButton* stop_;
  QPushButton* close_;
};

// Adds "Restore from backup..." to menu: the open dialog starts in backupFolder(); after a
// restore that wrote anything, restored() runs (the window rescans).
QAction* AddRestoreEntry(QMenu* menu, QWidget* owner, std::function<RWOTInfo()> client,
                         std::function<std::string()> backupFolder, std::function<void()> restored);
// The restore window for archive, planned and shown modally; restored() as above.
void RestoreFromArchive(QWidget* owner, const std::string& archive, const RWOTInfo& client,
                        const std::function<void()>& restored);

}  // namespace zelvar
