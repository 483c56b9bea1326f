// The long work of the main window: off its thread, under a modal panel that polls what
// the work reports on its own timer.
#include "core/JobText.h"
#include "core/Language.h"
#include "core/Texts.h"
#include "winui/MainWindow.h"
#include "winui/MessagePump.h"
#include "winui/ProgressPanel.h"
#include "winui/RestoreWindow.h"
#include "winui/ServerInfoWindow.h"
#include "winui/Wide.h"

#include <algorithm>

namespace zelvar::winui {
namespace {

// What the scan's reports read as, for the panel's line.
RJobSnapshot Snapshot(JobPhase phase, std::uint64_t done, std::uint64_t total) {
  RJobSnapshot snapshot;
  snapshot.Phase = phase;
  snapshot.Done = done;
  snapshot.Total = total;
  return snapshot;
}

}  // namespace

void TWinMain::RunOffWindowThread(const std::function<void()>& work) {
  RunOffThread(work);
  // A download panel whose end never came (the scan failed on the way) goes now.
  loadPanel_.reset();
  loadPercent_ = -2;
}

void TWinMain::BeginScan() {
  // A scan begun before the start timer is the start's scan.
  KillTimer(window_, 1);
  filesFound_ = -1;
  scanPanel_ = std::make_unique<TProgressPanel>(window_, L"FScanPanel", W(Text(sScanning)), fonts_.Italic(), dpi_);
  scanPanel_->Poll([this] {
    if (const std::int64_t files = filesFound_; files >= 0 && scanPanel_)
      scanPanel_->SetText(
          W(JobText(Snapshot(JobPhase::Scanning, static_cast<std::uint64_t>(files), 0), LanguageIndex)));
    PollLoad();
  });
}

void TWinMain::EndScan() {
  if (scanPanel_) scanPanel_->CloseAfterShowing(PanelMinimumMs);
  scanPanel_.reset();
}

void TWinMain::ScanFilesFound(std::int64_t files) { filesFound_ = files; }
void TWinMain::LoadStarted() { loadPercent_ = -1; }
void TWinMain::LoadProgress(std::int32_t percent) { loadPercent_ = std::clamp(percent, 0, 100); }
void TWinMain::LoadFinished() { loadPercent_ = -2; }

void TWinMain::PollLoad() {
  const int percent = loadPercent_;
  if (percent == -2) {
    loadPanel_.reset();
    return;
  }
  if (!loadPanel_)
    loadPanel_ =
        std::make_unique<TProgressPanel>(window_, L"FLoadPanel", W(Text(sLoadingFromServer)), fonts_.Italic(), dpi_);
  if (percent >= 0) {
    loadPanel_->SetText(
        W(JobText(Snapshot(JobPhase::Downloading, static_cast<std::uint64_t>(percent), 100), LanguageIndex)));
    loadPanel_->SetPercent(percent);
  }
}

void TWinMain::RunJob(TJobControl& job, const std::function<bool()>& work) {
  const bool deleting = job.Phase() == JobPhase::Deleting;
  const unsigned language = LanguageIndex;
  TProgressPanel panel(window_, deleting ? L"FDeletePanel" : L"FZipPanel", W(JobText(job.Snapshot(), language)),
                       fonts_.Italic(), dpi_);
  panel.OfferStop([&job] { job.RequestStop(); }, W(Tr("Стоп", "Stop")), W(Tr("Остановка…", "Stopping…")));
  // The panel reads the job on its own timer: the work never calls into the window.
  panel.Poll([&] {
    const RJobSnapshot now = job.Snapshot();
    panel.SetText(W(JobText(now, language)));
    if (!deleting) panel.SetPercent(now.Percent());
  });
  bool ok = false;
  RunOffThread([&] { ok = work(); });
  panel.CloseAfterShowing(ok ? PanelMinimumMs : 0);
}

void TWinMain::OpenRestore(const std::string& archive) {
  if (std::optional<RRestoreRequest> request = RestoreRequestFor(archive, CurrentClient()))
    RunRestoreWindow(window_, std::move(*request), RestoreRunner, RestoreSeen);
}

void TWinMain::OpenServerInfo() { RunServerInfoWindow(window_, LanguageIndex); }

}  // namespace zelvar::winui
