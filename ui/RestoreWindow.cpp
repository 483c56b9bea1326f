/*
 * Restores a backup in two passes over the same RestoreBackup call: a dry run that fills a tree
 * with what would happen, then the real run once the user has settled the conflicts.
 * RestoreFromArchive drives it: it builds the request, shows the window only if Plan succeeds, and
 * leaves the rest to the Restore button. Both passes go through RunOffThread, which keeps the work
 * off the UI thread; progress is posted back to the bar, and Stop is passed on through an atomic
 * flag. The outcome stays in done_ after the window closes, and from it the caller learns whether
 * files were written.
 */
#include "ui/RestoreWindow.h"

#include "client/Preferences.h"
#include "core/Format.h"
#include "core/Language.h"
#include "core/ProcessState.h"
#include "core/UserInterface.h"
#include "ui/BackgroundWork.h"
#include "ui/FileDialogs.h"

#include <QAction>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace zelvar {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// So many conflicts are named in the question; the tree shows them all.
constexpr std::size_t kNamedConflicts = 10;

// Ends in a comma and a blank because Fill puts the group's size straight after it.
std::string FileCount(std::size_t files) { return std::to_string(files) + Tr(" файл(ов), ", " file(s), "); }

}  // namespace

TRestoreWindow::TRestoreWindow(QWidget* parent, RRestoreRequest request)
    : QDialog(parent), request_(std::move(request)) {
  setObjectName(QStringLiteral("RestoreWindow"));
  setWindowTitle(Q(Tr("Восстановление из бэкапа", "Restore from backup")));
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("tvRestore"));
  tree_->setHeaderLabels({Q(Tr("Что вернётся", "What comes back")), Q(Tr("Размер", "Size"))});
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  progress_ = new QProgressBar(this);
  // The bar counts in thousandths, the unit RunOffThread works out.
  progress_->setRange(0, 1000);
  progress_->hide();
  restore_ = new QPushButton(Q(Tr("Восстановить", "Restore")), this);
  restore_->setObjectName(QStringLiteral("bRestore"));
  stop_ = new QPushButton(Q(Tr("Стоп", "Stop")), this);
  stop_->setObjectName(QStringLiteral("bStopRestore"));
  stop_->setEnabled(false);
  close_ = new QPushButton(Q(Tr("Закрыть", "Close")), this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(progress_, 1);
  buttons->addStretch();
  buttons->addWidget(restore_);
  buttons->addWidget(stop_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(tree_, 1);
  layout->addLayout(buttons);
  resize(760, 480);
  connect(restore_, &QPushButton::clicked, this, [this] { Restore(); });
  // Stop only raises the flag; the run ends when the work reads it through StopRequested. One
  // click is enough, so the button goes dead until the next run.
  connect(stop_, &QPushButton::clicked, this, [this] {
    stopAsked_ = true;
    stop_->setEnabled(false);
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
}

RRestoreResult TRestoreWindow::RunOffThread(bool dryRun) {
  // The per-run fields go into a copy, so request_ never holds callbacks that capture this window.
  // Overwrite is taken from request_ as it stands, so Restore must set it before calling here.
  RRestoreRequest request = request_;
  request.DryRun = dryRun;
  request.StopRequested = [this] { return stopAsked_.load(); };
  if (!dryRun) {
    request.Progress = [this](std::uint64_t done, std::uint64_t total) {
      // A total of zero counts as complete, which also keeps it out of the division. Otherwise 512
      // done of 2048 gives 512000 / 2048 = 250, a quarter of the bar.
      const int permille = total == 0 ? 1000 : static_cast<int>(done * 1000 / total);
      // The value is captured by copy because the posted lambda may run after this callback has
      // returned.
      PostToUiThread(progress_, [this, permille] { progress_->setValue(permille); });
    };
  }
  RRestoreResult result;
  // The lambda fills a local by reference and the result is returned right after, so this relies
  // on RunOffUiThread coming back only when the work is finished.
  RunOffUiThread([&] { result = RestoreBackup(request); });
  return result;
}

// Keeps the dry run's result in planned_, from which Fill builds the tree and Restore takes its
// conflicts, so it has to run before either.
bool TRestoreWindow::Plan() {
  planned_ = RunOffThread(true);
  if (!planned_.ArchiveOk) {
    UI().ShowError(Tr("Бэкап нельзя восстановить: ", "The backup cannot be restored: ") + planned_.Error);
    return false;
  }
  Fill();
  return true;
}

// Sorts the planned items under at most three top nodes. A node is made when its first item turns
// up, so a group without items does not appear, and the captions wait for a second loop because
// the counts are known only then.
void TRestoreWindow::Fill() {
  tree_->clear();
  const RWOTInfo& client = request_.Client;
  const std::string cache = GameCacheFolderOf(client.PreferencesXML, client.IsLesta, client.WinePrefix);
  struct RGroup {
    const char* Russian;
    const char* English;
    QTreeWidgetItem* Node = nullptr;
    std::size_t Files = 0;
    std::int64_t Bytes = 0;
  };
  std::array<RGroup, 3> groups = {RGroup{"Папка клиента", "Client folder"}, RGroup{"Кэш игры", "Game cache"},
                                  RGroup{"Другие места", "Other places"}};
  std::size_t conflicts = 0, refused = 0, coming = 0;
  for (const RRestoreItem& item : planned_.Items) {
    // A file that already matches the backup needs no work and gets no row. If all of them match,
    // the tree stays empty and the Restore button is disabled.
    if (item.Action == ERestoreAction::Identical) continue;
    // The client folder is tested first, so a cache folder lying inside it counts as client
    // folder. The checks for empty are needed because every string starts with an empty one, and
    // that group would then claim all the items.
    RGroup& group = !client.ClientPath.empty() && item.Path.starts_with(client.ClientPath) ? groups[0]
                    : !cache.empty() && item.Path.starts_with(cache)                       ? groups[1]
                                                                                           : groups[2];
    if (group.Node == nullptr) {
      group.Node = new QTreeWidgetItem(tree_);
      group.Node->setExpanded(true);
    }
    auto* node = new QTreeWidgetItem(group.Node);
    std::string text = item.Path.empty() ? item.Entry : item.Path;
    switch (item.Action) {
      case ERestoreAction::Conflict:
        text += Tr("  — другое содержимое, будет оставлен", "  — other content here, kept");
        node->setForeground(0, QBrush(Qt::darkRed));
        ++conflicts;
        break;
      case ERestoreAction::Refused:
        text += "  — " + item.Reason;
        node->setForeground(0, QBrush(Qt::gray));
        ++refused;
        break;
      // Only these items add to the group's count and size. A group with two of them and one
      // conflict has three rows, but its caption says 2 files.
      default:
        ++coming;
        ++group.Files;
        group.Bytes += static_cast<std::int64_t>(item.Size);
        break;
    }
    node->setText(0, Q(text));
    node->setText(1, Q(FormatSize(static_cast<std::int64_t>(item.Size))));
  }
  for (RGroup& group : groups) {
    if (group.Node == nullptr) continue;
    group.Node->setText(0, Q(std::string(Tr(group.Russian, group.English)) + " (" + FileCount(group.Files) +
                             FormatSize(group.Bytes) + ")"));
    group.Node->setExpanded(true);
  }
  note_->setText(Q(Tr("Архив: ", "Archive: ") + request_.ArchivePath + "\n" + Tr("Вернётся: ", "Comes back: ") +
                   std::to_string(coming) + Tr(", конфликтов: ", ", conflicts: ") + std::to_string(conflicts) +
                   Tr(", не может быть восстановлено: ", ", cannot be restored: ") + std::to_string(refused)));
  // Conflicts alone are enough to enable the button, as the user may still choose to replace those
  // files.
  restore_->setEnabled(coming > 0 || conflicts > 0);
}

// Returns true once a run was made, even one that failed or was stopped; done_ tells how it went.
bool TRestoreWindow::Restore() {
  // Cleared first so that a Yes from an earlier call does not carry over when there is nothing to
  // ask this time.
  request_.Overwrite = false;
  if (!planned_.Conflicts.empty()) {
    std::string question = Tr("Эти файлы уже есть, и их содержимое отличается от бэкапа:\n",
                              "These files are here already, with other content than in the backup:\n");
    // With 13 conflicts the question names ten and then says that there are 3 more.
    for (std::size_t i = 0; i < planned_.Conflicts.size() && i < kNamedConflicts; ++i)
      question += "  " + planned_.Conflicts[i] + "\n";
    if (planned_.Conflicts.size() > kNamedConflicts)
      question += Tr("  … и ещё ", "  … and ") + std::to_string(planned_.Conflicts.size() - kNamedConflicts) +
                  Tr("\n", " more\n");
    question += Tr("\nЗаменить их файлами из бэкапа?", "\nReplace them with the files of the backup?");
    const Answer answer = UI().Ask(question, Buttons::YesNoCancel);
    if (answer == Answer::Cancel) return false;
    // No still goes on with the restore, just without overwriting; only Cancel gives it up.
    request_.Overwrite = answer == Answer::Yes;
  }
  // The flag is cleared before Stop is enabled. An old request would otherwise reach the new run,
  // and clearing it later could wipe out a fresh click.
  stopAsked_ = false;
  restore_->setEnabled(false);
  close_->setEnabled(false);
  stop_->setEnabled(true);
  progress_->setValue(0);
  progress_->show();
  done_ = RunOffThread(false);
  progress_->hide();
  stop_->setEnabled(false);
  close_->setEnabled(true);

  std::string summary = Tr("Восстановлено файлов: ", "Files restored: ") + std::to_string(done_.Restored.size()) +
                        Tr("\nКонфликтов (оставлены): ", "\nConflicts (kept): ") +
                        std::to_string(done_.Conflicts.size()) + Tr("\nНе восстановлено: ", "\nNot restored: ") +
                        std::to_string(done_.Skipped.size());
  if (done_.Stopped) summary += Tr("\nОстановлено по запросу.", "\nStopped on request.");
  for (std::size_t i = 0; i < done_.Skipped.size() && i < kNamedConflicts; ++i)
    summary += "\n  " + done_.Skipped[i].Path + " (" + done_.Skipped[i].Reason + ")";
  // When the archive could not be used, the error takes the place of the summary built above.
  if (!done_.ArchiveOk)
    UI().ShowError(Tr("Бэкап не восстановлен: ", "The backup was not restored: ") + done_.Error);
  else
    UI().ShowInfo(summary);
  // Ends the exec() in RestoreFromArchive, which then reads Done().
  accept();
  return true;
}

// The client and the backup folder come as functions and are called only when the entry is used,
// so it works with the values of that moment and not those from when the menu was built.
QAction* AddRestoreEntry(QMenu* menu, QWidget* owner, std::function<RWOTInfo()> client,
                         std::function<std::string()> backupFolder, std::function<void()> restored) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QStringLiteral("aRestoreBackup"));
  // The caption follows the language each time the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, action,
                   [action] { action->setText(Q(Tr("Восстановить из бэкапа…", "Restore from backup…"))); });
  // Gives the entry a caption at once, before the menu has been opened for the first time.
  action->setText(Q(Tr("Восстановить из бэкапа…", "Restore from backup…")));
  QObject::connect(action, &QAction::triggered, owner, [owner, client, backupFolder, restored] {
    TW7OpenFileDialog dialog(owner);
    dialog.Title = Tr("Выберите бэкап Zelvar", "Choose a Zelvar backup");
    dialog.Filter = Tr("Архивы (*.zip)|*.zip|Все файлы (*.*)|*.*", "Archive-files (*.zip)|*.zip|All files (*.*)|*.*");
    dialog.DefaultExt = "zip";
    dialog.InitialDir = backupFolder();
    if (dialog.Execute()) RestoreFromArchive(owner, dialog.FileName, client(), restored);
  });
  return action;
}

void RestoreFromArchive(QWidget* owner, const std::string& archive, const RWOTInfo& client,
                        const std::function<void()>& restored) {
  RRestoreRequest request;
  request.ArchivePath = archive;
  request.LibraryPath = SevenZipDllPath;
  request.Client = client;
  if (request.Client.ClientPath.empty()) {
    UI().ShowError(Tr("Сначала выберите клиент игры.", "Choose the game client first."));
    return;
  }
  TRestoreWindow window(owner, std::move(request));
  if (!window.Plan()) return;
  window.exec();
  // Goes by the files restored and not by how the run ended, so a run stopped halfway still calls
  // restored. Closing the window without a restore leaves the list empty, and restored itself may
  // be an empty function.
  if (!window.Done().Restored.empty() && restored) restored();
}

}  // namespace zelvar
