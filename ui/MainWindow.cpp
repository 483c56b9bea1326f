#include "ui/MainWindow.h"

#include "core/Texts.h"
#include "frontend/DesktopMessages.h"
#include "frontend/ReadableColour.h"
#include "frontend/WindowPlacement.h"
#include "ui/BackgroundWork.h"
#include "ui/Icons.h"
#include "ui/ProgressPanels.h"
#include "ui/RestoreWindow.h"
#include "ui/SpaceBar.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace zelvar {
namespace {

constexpr int kHintMs = 5000;  // a hint goes after five seconds

}  // namespace

TMain::TMain(RRunContext& context, RMainOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), logic_(*this, context), model_(nullptr), tree_(nullptr) {
  OpenAddress = [](const std::string& address) { return OpenOnDesktop(address); };
  StartGameProgram = [](const std::string& exe, const std::string& prefix) { return StartOnDesktop(exe, prefix); };

  // 1. Hints wait 200 ms (the application's style) and go after five seconds.
  // 2. The error handler first, so that everything after it is covered.
  logic_.StartErrorHandler(options_.LogFile);

  CreateControls();
  CreateActions();
  CreateMenus();
  // 3. Files dropped from the desktop.
  setAcceptDrops(true);

  // 4 to 11: the settings, the debug mode they ask for, the run counted, the language, the
  // client search and the tree's first state, drawn as they come.
  const bool startTimer = logic_.Start(options_.SettingsFile);
  RestoreGeometry();
  if (startTimer) tFirstRun_->start();
  // 12.
  if (options_.StartUpdateChecker && logic_.ChecksProgramUpdate()) {
    logic_.MakeProgramUpdate([this](std::function<void()> task) { PostToUiThread(this, std::move(task)); },
                             [this] { close(); });
    QTimer::singleShot(kStartDelayMs, this, [this] { logic_.StartProgramUpdate(); });
  }
  QuitAfterScannedTreeWhenAsked();
}

// A seam for the window bench: with ZELVAR_QUIT_AFTER_TREE set, the first paint of a scan's
// tree prints one line and ends the program, nothing saved.
void TMain::QuitAfterScannedTreeWhenAsked() {
  const char* asked = std::getenv("ZELVAR_QUIT_AFTER_TREE");
  if (asked == nullptr || *asked == '\0') return;
  connect(tree_, &TComponentsView::TreePainted, this, [this] {
    if (logic_.ClientState() != csFound || quitAsked_) return;
    quitAsked_ = true;
    std::printf("zelvar: tree painted\n");
    std::fflush(stdout);
    QCoreApplication::exit(0);
  });
}

TMain::~TMain() {
  // The checker's worker must no longer reach this window.
  logic_.StopProgramUpdate();
}

void TMain::CreateControls() {
  setObjectName(QStringLiteral("Main"));
  setWindowTitle(QStringLiteral("Zelvar"));
  setWindowIcon(AppIcon());
  resize(445, 665);

  auto* central = new QWidget(this);
  setCentralWidget(central);
  auto* column = new QVBoxLayout(central);
  column->setContentsMargins(6, 6, 6, 6);
  column->setSpacing(4);

  auto toolButton = [this](const char* name, const QIcon& icon) {
    auto* b = new QToolButton(this);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    b->setIcon(icon);
    b->setIconSize(QSize(22, 22));
    b->setToolTipDuration(kHintMs);
    return b;
  };
  auto button = [this](const char* name) {
    auto* b = new QPushButton(this);
    b->setObjectName(QLatin1String(name));
    return b;
  };

  pUp_ = new QWidget(central);
  pUp_->setObjectName(QStringLiteral("pUp"));
  auto* up = new QVBoxLayout(pUp_);
  up->setContentsMargins(0, 0, 0, 0);
  auto* clientRow = new QHBoxLayout;
  lWOT_ = new QLabel(QStringLiteral("WOT:"), pUp_);
  lWOT_->setObjectName(QStringLiteral("lWOT"));
  eWOTFileName_ = new QLineEdit(pUp_);
  eWOTFileName_->setObjectName(QStringLiteral("eWOTFileName"));
  eWOTFileName_->setReadOnly(true);
  bWOTPath_ = button("bWOTPath");
  bWOTPath_->setText(QStringLiteral("..."));
  bWOTPath_->setFixedWidth(bWOTPath_->fontMetrics().horizontalAdvance(QStringLiteral("....")) + 16);
  clientRow->addWidget(lWOT_);
  clientRow->addWidget(eWOTFileName_, 1);
  clientRow->addWidget(bWOTPath_);
  up->addLayout(clientRow);

  gOptions_ = new QGroupBox(pUp_);
  gOptions_->setObjectName(QStringLiteral("gOptions"));
  auto* options = new QGridLayout(gOptions_);
  options->setVerticalSpacing(2);
  cbNotDelPrefAndXVMTokens_ = new QCheckBox(gOptions_);
  cbNotDelPrefAndXVMTokens_->setObjectName(QStringLiteral("cbNotDelPrefAndXVMTokens"));
  sbLangRUS_ = toolButton("sbLangRUS", FlagIcon(Flag::Russia));
  sbLangENG_ = toolButton("sbLangENG", FlagIcon(Flag::UnitedKingdom));
  sbUpdateInfoOn_ = toolButton("sbUpdateInfoOn", ToolIcon(Tool::ServerInfoOn));
  sbUpdateInfoOff_ = toolButton("sbUpdateInfoOff", ToolIcon(Tool::ServerInfoOff));
  sbOptions_ = toolButton("sbOptions", ToolIcon(Tool::Settings));
  sbView_ = toolButton("sbView", ToolIcon(Tool::Folder));
  sbZip_ = toolButton("sbZip", ToolIcon(Tool::Zip));
  // The tools sit beside the client's path: beside the longest option caption they
  // would make the smallest window wider than its controls need.
  auto* tools = new QHBoxLayout;
  tools->setSpacing(0);
  for (QToolButton* b : {sbLangRUS_, sbLangENG_, sbUpdateInfoOn_, sbUpdateInfoOff_, sbOptions_, sbView_})
    tools->addWidget(b);
  clientRow->addLayout(tools);
  options->addWidget(cbNotDelPrefAndXVMTokens_, 0, 0, 1, 4);

  cbBackup_ = new QCheckBox(gOptions_);
  cbBackup_->setObjectName(QStringLiteral("cbBackup"));
  eBackupFile_ = new QLineEdit(gOptions_);
  eBackupFile_->setObjectName(QStringLiteral("eBackupFile"));
  eBackupFile_->setReadOnly(true);
  bBackupFile_ = button("bBackupFile");
  bBackupFile_->setText(QStringLiteral("..."));
  bBackupFile_->setFixedWidth(bWOTPath_->width());
  auto* backupRow = new QHBoxLayout;
  backupRow->addWidget(eBackupFile_, 1);
  backupRow->addWidget(bBackupFile_);
  backupRow->addWidget(sbZip_);
  options->addWidget(cbBackup_, 1, 0, 1, 4);
  options->addLayout(backupRow, 2, 0, 1, 4);

  static const char* const kBackupBoxes[6][2] = {{"cbBackupInternalMods", "Internal mods"},
                                                 {"cbBackupExternalMods", "External mods"},
                                                 {"cbBackupCache", "Cache-folder"},
                                                 {"cbBackupLogs", "Log, Bak-files"},
                                                 {"cbBackupScreenshots", "Screenshots-files"},
                                                 {"cbBackupReplays", "Wotreplay-files"}};
  auto* backupBoxes = new QGridLayout;
  backupBoxes->setContentsMargins(18, 0, 0, 0);
  for (int i = 0; i < 6; ++i) {
    cbBackupOptions_[i] = new QCheckBox(QLatin1String(kBackupBoxes[i][1]), gOptions_);
    cbBackupOptions_[i]->setObjectName(QLatin1String(kBackupBoxes[i][0]));
    backupBoxes->addWidget(cbBackupOptions_[i], i % 3, i / 3);
  }
  options->addLayout(backupBoxes, 3, 0, 1, 4);
  // Which button the six boxes govern is not obvious; one line says it.
  lBackupNote_ = new QLabel(gOptions_);
  lBackupNote_->setObjectName(QStringLiteral("lBackupNote"));
  lBackupNote_->setWordWrap(true);
  lBackupNote_->setEnabled(false);
  options->addWidget(lBackupNote_, 4, 0, 1, 4);
  up->addWidget(gOptions_);

  auto* componentsRow = new QHBoxLayout;
  lComponents_ = new QLabel(pUp_);
  lComponents_->setObjectName(QStringLiteral("lComponents"));
  sbCollapse_ = toolButton("sbCollapse", ToolIcon(Tool::Collapse));
  sbExpand_ = toolButton("sbExpand", ToolIcon(Tool::Expand));
  sbCollapse_->setIconSize(QSize(16, 16));
  sbExpand_->setIconSize(QSize(16, 16));
  componentsRow->addWidget(lComponents_, 1);
  componentsRow->addWidget(sbCollapse_);
  componentsRow->addWidget(sbExpand_);
  up->addLayout(componentsRow);
  column->addWidget(pUp_);

  model_ = new TComponentsModel([this] { return logic_.State().ClientState; },
                                [this] { return unsigned{logic_.State().Language}; }, this);
  model_->CheckCommand = [this](int node, std::optional<TCheckState> state) {
    if (state)
      logic_.SetNodeState(node, *state);
    else
      logic_.ToggleNode(node);
  };
  tree_ = new TComponentsView(model_, central);
  // A few rows and room for both scroll bars even in the smallest window (a smaller area
  // drops its scroll bars), small enough that the window fits a 1080-line screen at 200 %.
  tree_->setMinimumHeight(64);
  column->addWidget(tree_, 1);
  spaceBar_ = new TSpaceBar(central);
  column->addWidget(spaceBar_);
  lServerState_ = new QLabel(central);
  lServerState_->setObjectName(QStringLiteral("lServerState"));
  lServerState_->setWordWrap(true);
  lServerState_->hide();
  column->addWidget(lServerState_);

  pDown_ = new QWidget(central);
  pDown_->setObjectName(QStringLiteral("pDown"));
  auto* down = new QGridLayout(pDown_);
  down->setContentsMargins(0, 2, 0, 0);
  bScan_ = button("bScan");
  bClear_ = button("bClear");
  for (QPushButton* b : {bScan_, bClear_}) {
    QFont bold = b->font();
    bold.setBold(true);
    b->setFont(bold);
    b->setMinimumHeight(b->sizeHint().height() + 6);
  }
  // What the window is for: it looks like the one to press.
  bClear_->setDefault(true);
  bWGCStart_ = button("bWGCStart");
  bSite_ = button("bSite");
  bDownloadWOTClient_ = button("bDownloadWOTClient");
  bDownloadWGCheck_ = button("bDownloadWGCheck");
  bDownloadWOTClient_->setIcon(FlagIcon(Flag::Europe));
  bDownloadWGCheck_->setIcon(ToolIcon(Tool::Zip));
  down->addWidget(bScan_, 0, 0);
  down->addWidget(bClear_, 0, 1);
  down->addWidget(bWGCStart_, 1, 0);
  down->addWidget(bSite_, 1, 1);
  down->addWidget(bDownloadWOTClient_, 2, 0);
  down->addWidget(bDownloadWGCheck_, 2, 1);
  lVersion_ = new QLabel(pDown_);
  lVersion_->setObjectName(QStringLiteral("lVersion"));
  lVersion_->setAlignment(Qt::AlignCenter);
  lVersion_->setEnabled(false);
  down->addWidget(lVersion_, 3, 0, 1, 2);
  column->addWidget(pDown_);

  connect(bScan_, &QPushButton::clicked, this, &TMain::bScanClick);
  connect(bWOTPath_, &QPushButton::clicked, this, &TMain::bWOTPathClick);
  connect(bBackupFile_, &QPushButton::clicked, this, &TMain::bBackupFileClick);
  connect(bSite_, &QPushButton::clicked, this, [this] { logic_.OpenHomePage(); });

  tFirstRun_ = new QTimer(this);
  tFirstRun_->setObjectName(QStringLiteral("tFirstRun"));
  tFirstRun_->setSingleShot(true);
  tFirstRun_->setInterval(kStartDelayMs);
  connect(tFirstRun_, &QTimer::timeout, this, &TMain::tFirstRunTimer);
  // The enable rules follow the window's state when it is idle, as the folders they
  // test may come and go.
  idle_ = new QTimer(this);
  idle_->setInterval(kRefreshMs);
  connect(idle_, &QTimer::timeout, this, &TMain::UpdateActions);
  idle_->start();

  // Tab follows the layout: the client, the tools beside it, the options, the tree, the buttons.
  const std::vector<QWidget*> order = {eWOTFileName_,
                                       bWOTPath_,
                                       sbLangRUS_,
                                       sbLangENG_,
                                       sbUpdateInfoOn_,
                                       sbUpdateInfoOff_,
                                       sbOptions_,
                                       sbView_,
                                       cbNotDelPrefAndXVMTokens_,
                                       cbBackup_,
                                       eBackupFile_,
                                       bBackupFile_,
                                       sbZip_,
                                       cbBackupOptions_[0],
                                       cbBackupOptions_[1],
                                       cbBackupOptions_[2],
                                       cbBackupOptions_[3],
                                       cbBackupOptions_[4],
                                       cbBackupOptions_[5],
                                       sbCollapse_,
                                       sbExpand_,
                                       tree_,
                                       bScan_,
                                       bClear_,
                                       bWGCStart_,
                                       bSite_,
                                       bDownloadWOTClient_,
                                       bDownloadWGCheck_};
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  UsePaletteColours();
}

void TMain::UsePaletteColours() {
  const QPalette window = palette();
  auto colourOf = [](const QColor& c) {
    return RColor{static_cast<std::uint8_t>(c.red()), static_cast<std::uint8_t>(c.green()),
                  static_cast<std::uint8_t>(c.blue())};
  };
  // The paths can be read and copied, not typed: they look like it.
  for (QLineEdit* field : {eWOTFileName_, eBackupFile_}) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, window.color(QPalette::Window));
    field->setPalette(p);
  }
  // The server line in dark red, lightened where the background is dark.
  const RColor red = ReadableOn({0x80, 0, 0}, colourOf(window.color(QPalette::Window)));
  QPalette line = lServerState_->palette();
  line.setColor(QPalette::WindowText, QColor(red.R, red.G, red.B));
  lServerState_->setPalette(line);
}

void TMain::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) UsePaletteColours();
}

// Works in two passes, as the note's height depends on the window's width and the window's height
// on the note. The first pass finds the smallest width with no height reserved for the note, the
// second adds the height the note needs at that width.
void TMain::ApplyMinimumSize() {
  // Captions differ in width between the languages; the smallest window still shows
  // every control whole.
  for (QLayout* l : {centralWidget()->layout(), layout()}) {
    // Size hints are cached in the layouts. Without dropping them in both the central widget's
    // layout and the window's own, minimumSizeHint() could still answer for the old captions.
    l->invalidate();
    l->activate();
  }
  // The note wraps: it needs the height of its lines at the narrowest width it gets.
  lBackupNote_->setMinimumHeight(0);
  // expandedTo takes the larger value in each direction: a hint of 420 x 380 gives 420 x 400.
  setMinimumSize(QSize(300, 400).expandedTo(minimumSizeHint()));
  // Its width then: the window's less the margins around the options (a few pixels
  // short rather than over, so a line too many rather than one too few).
  const QMargins around = centralWidget()->layout()->contentsMargins() + gOptions_->layout()->contentsMargins();
  // With a minimum width of 300, column margins of 6 and, say, option margins of 9 on each side,
  // this is 300 - 15 - 15 - 8 = 262 pixels.
  const int narrowest = minimumWidth() - around.left() - around.right() - 8;
  if (narrowest > 0) lBackupNote_->setMinimumHeight(lBackupNote_->heightForWidth(narrowest));
  for (QLayout* l : {centralWidget()->layout(), layout()}) {
    l->invalidate();
    l->activate();
  }
  // Now the hint includes the note's full height, so the smallest window shows all its lines.
  setMinimumSize(QSize(300, 400).expandedTo(minimumSizeHint()));
}

void TMain::RestoreGeometry() {
  // The frame is not known before the window is shown: room for a title bar keeps it on
  // the screen too.
  const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
  std::vector<RPlaceRect> areas;
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect a = screen->availableGeometry();
    areas.push_back({a.x(), a.y() + titleBar, a.width(), std::max(0, a.height() - titleBar)});
  }
  const std::optional<RWindowPlace> place = logic_.KeptPlace(areas, minimumWidth(), minimumHeight());
  if (!place) return;
  // The window's own area, as it was kept: moving the frame there would creep by its size.
  setGeometry(place->Normal.Left, place->Normal.Top, place->Normal.Width, place->Normal.Height);
  if (place->Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

// The cleanup that offered it rescans afterwards.
void TMain::OpenRestore(const std::string& archive) {
  RestoreFromArchive(this, archive, logic_.Client(), logic_.Context().SevenZipLibrary, logic_.State().Language, {});
}

// When LoadFinished has already run, loadPanel_ is null and the delete does nothing.
void TMain::RunOffWindowThread(const std::function<void()>& work) {
  RunOffUiThread(work);
  // A download panel whose end never came (the scan failed on the way) goes now.
  delete loadPanel_;
  // A LoadProgress task may still be waiting in the queue. It tests this pointer, so it must not
  // be left pointing at the deleted panel.
  loadPanel_ = nullptr;
}

void TMain::BeginScan(const TJobControl& job) {
  scanPanel_ = std::make_unique<TFScanPanel>(this, logic_.State().Language);
  // The scan's worker writes the job; the panels read it here, on the window's thread.
  delete scanPoll_;
  scanPoll_ = new QTimer(this);
  connect(scanPoll_, &QTimer::timeout, this, [this, &job] { ShowScanJob(job.Snapshot()); });
  scanPoll_->start(100);
  ShowScanJob(job.Snapshot());
}

void TMain::ShowScanJob(const RJobSnapshot& job) {
  if (job.Phase == JobPhase::Downloading) {
    if (loadPanel_ == nullptr) loadPanel_ = new TFLoadPanel(this, logic_.State().Language);
    loadPanel_->ShowJob(job);
    return;
  }
  delete loadPanel_;
  loadPanel_ = nullptr;
  if (scanPanel_) scanPanel_->ShowJob(job);
}

void TMain::EndScan() {
  delete scanPoll_;
  scanPoll_ = nullptr;
  delete loadPanel_;
  loadPanel_ = nullptr;
  if (scanPanel_) scanPanel_->CloseAfterShowing(PanelMinimumMs);
  scanPanel_.reset();
}

void TMain::ScanClient(const std::string& folder) {
  logic_.ScanFolder(folder);
  UpdateActions();
}

void TMain::tFirstRunTimer() {
  tFirstRun_->stop();
  logic_.StartTimerFired();
  raise();
  activateWindow();
}

void TMain::bScanClick() { logic_.Command(TControl::Scan); }
void TMain::bWOTPathClick() { logic_.Command(TControl::ChooseClient); }
void TMain::bBackupFileClick() { logic_.Command(TControl::ChooseBackupFile); }
void TMain::DropFile(const std::string& path) { logic_.DropFile(path); }

// Only the first URL counts, here and in dropEvent, and it must be a local file. The test for an
// empty list comes before first(), which needs at least one element.
void TMain::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls() && !event->mimeData()->urls().isEmpty() &&
      event->mimeData()->urls().first().isLocalFile())
    event->acceptProposedAction();
}

void TMain::dropEvent(QDropEvent* event) {
  const QList<QUrl> urls = event->mimeData()->urls();
  if (urls.isEmpty() || !urls.first().isLocalFile()) return;
  event->acceptProposedAction();
  // Taken out of the event now, because the event and its data are gone by the time DropFile runs.
  const std::string path = urls.first().toLocalFile().toStdString();
  // The drop ends before the scan starts, so the desktop's drag does not wait for it.
  QTimer::singleShot(0, this, [this, path] { DropFile(path); });
}

void TMain::SwitchLanguage(std::uint16_t language) {
  logic_.Command(language == 1 ? TControl::LanguageRussian : TControl::LanguageEnglish);
}

void TMain::closeEvent(QCloseEvent* event) {
  // The normal geometry even when maximised, so that leaving the maximised state later
  // gives the size the user chose.
  const QRect kept = normalGeometry().isValid() ? normalGeometry() : geometry();
  if (!logic_.CloseRequested({{kept.x(), kept.y(), kept.width(), kept.height()}, isMaximized()})) {
    event->ignore();
    return;
  }
  event->accept();
}

}  // namespace zelvar
