/*
 * Shows a backup's restore plan in a dialog and lets the user run, stop or close it.
 * RestoreFromArchive makes the request and runs the dialog modally; AddRestoreEntry puts a file
 * dialog in front of that as a menu item. Inside the dialog, the timer and the buttons call
 * logic_, and Draw then brings the widgets into line with its state. groups_ and drawn_ remember
 * what the tree already holds, so a redraw adds just the new lines.
 */
#include "ui/RestoreWindow.h"

#include "frontend/FileQuestion.h"

#include "ui/FileDialogs.h"

#include <QAction>
#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QList>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zelvar {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// How often the window takes in the reading's news: often enough to look live.
constexpr int kTickMs = 50;

// The item is made without a parent; Draw hands it to its group, which then owns it. Kinds other
// than Conflict and Refused keep the default text colour.
QTreeWidgetItem* LineItem(const RRestoreLine& line) {
  auto* item = new QTreeWidgetItem(QStringList{Q(line.Text), Q(line.Size)});
  item->setToolTip(0, Q(line.Hint));
  if (line.Kind == ERestoreLineKind::Conflict) item->setForeground(0, QBrush(Qt::darkRed));
  if (line.Kind == ERestoreLineKind::Refused) item->setForeground(0, QBrush(Qt::gray));
  return item;
}

}  // namespace

TRestoreWindow::TRestoreWindow(QWidget* parent, RRestoreRequest request, unsigned language,
                               TRestoreLogic::TRestoreRunner run)
    : QDialog(parent), logic_(std::move(request), language, std::move(run)) {
  setObjectName(QStringLiteral("RestoreWindow"));
  tree_ = new QTreeWidget(this);
  tree_->setObjectName(QStringLiteral("tvRestore"));
  tree_->setUniformRowHeights(true);
  // As the main tree: each column as wide as its text, scrolled sideways when it does not fit.
  tree_->header()->setStretchLastSection(false);
  tree_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
  tree_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  tree_->setTextElideMode(Qt::ElideNone);
  note_ = new QLabel(this);
  note_->setWordWrap(true);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("pbRestore"));
  progress_->setTextVisible(true);
  restore_ = new QPushButton(this);
  restore_->setObjectName(QStringLiteral("bRestore"));
  stop_ = new QPushButton(this);
  stop_->setObjectName(QStringLiteral("bStopRestore"));
  close_ = new QPushButton(this);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(progress_, 1);
  // While the progress bar is hidden, this stretch keeps the buttons at the right edge.
  buttons->addStretch();
  buttons->addWidget(restore_);
  buttons->addWidget(stop_);
  buttons->addWidget(close_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(note_);
  layout->addWidget(tree_, 1);
  layout->addLayout(buttons);
  resize(760, 480);
  connect(restore_, &QPushButton::clicked, this, [this] {
    // Drawing right after the press shows the new state without waiting for the next tick; the
    // Stop button does the same.
    logic_.RestorePressed();
    Draw(logic_.State());
  });
  connect(stop_, &QPushButton::clicked, this, [this] {
    logic_.StopPressed();
    Draw(logic_.State());
  });
  connect(close_, &QPushButton::clicked, this, &QDialog::reject);
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &TRestoreWindow::Tick);
  timer_->start(kTickMs);
  // Fills in the texts and buttons before the first tick. Draw touches the widgets made above, so
  // it has to come after them.
  Draw(logic_.State());
}

void TRestoreWindow::Tick() {
  logic_.Tick();
  Draw(logic_.State());
}

// The window closes when its work is over or the user closes it (refused while restoring).
void TRestoreWindow::done(int result) {
  // The Close button, Esc and the title bar arrive here through reject(), and Draw arrives through
  // accept(). Once the state is Closed, ClosePressed is not consulted; before that, its false
  // answer returns without QDialog::done, which leaves the dialog open and the timer running.
  if (!logic_.State().Closed && !logic_.ClosePressed()) return;
  timer_->stop();
  QDialog::done(result);
}

void TRestoreWindow::Draw(const RRestoreState& state) {
  setWindowTitle(Q(state.Title));
  if (tree_->headerItem()->text(0).isEmpty()) tree_->setHeaderLabels({Q(state.WhatColumn), Q(state.SizeColumn)});
  note_->setText(Q(state.Note));
  // Only the lines added since the last drawing are new: lines never change.
  for (std::size_t g = 0; g < state.Groups.size() && g < groups_.size(); ++g) {
    const RRestoreGroup& group = state.Groups[g];
    // A group without lines also stops here (0 == 0), so it gets no row until its first line
    // comes.
    if (group.Lines.size() == drawn_[g]) continue;
    if (groups_[g] == nullptr) {
      int at = 0;
      // Counts the earlier groups that already have a row, to keep the state's order whichever
      // fills first: with groups 0 and 2 shown, group 1 gets at = 1 and lands between them.
      for (std::size_t before = 0; before < g; ++before) at += groups_[before] != nullptr ? 1 : 0;
      groups_[g] = new QTreeWidgetItem;
      tree_->insertTopLevelItem(at, groups_[g]);
      groups_[g]->setToolTip(0, Q(group.Hint));
      // Expanding works on an item that is already in a tree, hence after the insertion.
      groups_[g]->setExpanded(true);
    }
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(group.Lines.size() - drawn_[g]));
    // With 200 lines drawn and 350 in the group, items 200 to 349 are made and added in one call.
    for (std::size_t i = drawn_[g]; i < group.Lines.size(); ++i) items.append(LineItem(group.Lines[i]));
    groups_[g]->addChildren(items);
    groups_[g]->setText(0, Q(group.Caption));
    drawn_[g] = group.Lines.size();
  }
  progress_->setVisible(state.Working);
  if (state.Working) {
    // A busy bar until the step knows its size.
    progress_->setRange(0, state.Permille < 0 ? 0 : 1000);
    // Counted in thousandths: 425 fills 42.5 % of the bar. While the size is unknown there is no
    // value to set.
    if (state.Permille >= 0) progress_->setValue(state.Permille);
    progress_->setFormat(Q(state.ProgressText));
  }
  for (auto [button, control] :
       {std::pair{restore_, &state.Restore}, std::pair{stop_, &state.Stop}, std::pair{close_, &state.Close}}) {
    button->setText(Q(control->Caption));
    button->setEnabled(control->Enabled);
  }
  // accept() leads to done(), which lets a Closed state through. The visibility test keeps the
  // constructor's Draw, and a Draw after closing, from accepting a dialog that is not on screen.
  if (state.Closed && isVisible()) accept();
}

QAction* AddRestoreEntry(QMenu* menu, QWidget* owner, std::function<RWOTInfo()> client, std::string library,
                         std::function<unsigned()> language, std::function<std::string()> backupFolder,
                         std::function<void()> restored) {
  QAction* action = menu->addAction(QString());
  action->setObjectName(QStringLiteral("aRestoreBackup"));
  // The caption follows the language each time the menu opens.
  QObject::connect(menu, &QMenu::aboutToShow, action,
                   [action, language] { action->setText(Q(RestoreItemCaption(language()))); });
  action->setText(Q(RestoreItemCaption(language())));
  // The functions are copied into the handler and called at the click, so client, folder and
  // language are those of that moment, while library stays as given here. With owner as context,
  // the connection ends when owner is destroyed.
  QObject::connect(action, &QAction::triggered, owner, [owner, client, library, language, backupFolder, restored] {
    const RFileQuestion question = RestoreFileQuestion(backupFolder(), language());
    TW7OpenFileDialog dialog(owner);
    dialog.Title = question.Title;
    dialog.Filter = question.Filter;
    dialog.DefaultExt = "zip";
    dialog.InitialDir = question.FileName;
    if (dialog.Execute()) RestoreFromArchive(owner, dialog.FileName, client(), library, language(), restored);
  });
  return action;
}

void RestoreFromArchive(QWidget* owner, const std::string& archive, const RWOTInfo& client, const std::string& library,
                        unsigned language, const std::function<void()>& restored) {
  // Without a request no window opens and restored() does not run.
  std::optional<RRestoreRequest> request = RestoreRequestFor(archive, client, library, language);
  if (!request) return;
  TRestoreWindow window(owner, std::move(*request), language);
  window.exec();
  // exec() returns once the dialog has closed; the window object still exists here, so its result
  // can be read. An empty Restored list, or an empty function, means no call.
  if (!window.Logic().Done().Restored.empty() && restored) restored();
}

}  // namespace zelvar
