// The long work of the main window: off its thread, under a modal panel that polls what
// the work reports on its own timer.
#include "core/JobText.h"
#include "core/Texts.h"
#include "frontend/FileQuestion.h"
#include "frontend/WindowControls.h"
#include "winui/MainWindow.h"
#include "winui/MessagePump.h"
#include "winui/ProgressPanel.h"
#include "winui/RestoreWindow.h"
#include "winui/ServerInfoWindow.h"
#include "winui/Wide.h"

#include <algorithm>

namespace zelvar::winui {

void TWinMain::RunOffWindowThread(const std::function<void()>& work) { RunOffThread(work); }

void TWinMain::BeginScan(const TJobControl& job) {
  // A scan begun before the start timer is the start's scan.
  KillTimer(window_, 1);
  scanPanel_ = std::make_unique<TProgressPanel>(window_, L"FScanPanel", W(Text(sScanning, logic_.State().Language)),
                                                fonts_.Italic(), dpi_);
  // The scan's worker writes the job; the panels read it here, on the window's thread.
  scanPanel_->Poll([this, &job] { ShowScanJob(job.Snapshot()); });
  ShowScanJob(job.Snapshot());
}

void TWinMain::ShowScanJob(const RJobSnapshot& job) {
  const unsigned language = logic_.State().Language;
  if (job.Phase == JobPhase::Downloading) {
    // The download's panel over the scan's while the server's lists come.
    if (!loadPanel_)
      loadPanel_ =
          std::make_unique<TProgressPanel>(window_, L"FLoadPanel", W(JobText(job, language)), fonts_.Italic(), dpi_);
    loadPanel_->SetText(W(JobText(job, language)));
    loadPanel_->SetPercent(job.Percent());
    return;
  }
  loadPanel_.reset();
  if (scanPanel_ && job.Phase == JobPhase::Scanning) scanPanel_->SetText(W(JobText(job, language)));
}

void TWinMain::EndScan() {
  loadPanel_.reset();
  if (scanPanel_) scanPanel_->CloseAfterShowing(PanelMinimumMs);
  scanPanel_.reset();
}

void TWinMain::RunJob(TJobControl& job, const std::function<bool()>& work) {
  const bool deleting = job.Phase() == JobPhase::Deleting;
  const unsigned language = logic_.State().Language;
  TProgressPanel panel(window_, deleting ? L"FDeletePanel" : L"FZipPanel", W(JobText(job.Snapshot(), language)),
                       fonts_.Italic(), dpi_);
  const RStopCaptions stop = StopCaptions(language);
  panel.OfferStop([&job] { job.RequestStop(); }, W(stop.Stop), W(stop.Stopping));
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

// The cleanup that offers it rescans afterwards.
void TWinMain::OpenRestore(const std::string& archive) {
  if (std::optional<RRestoreRequest> request =
          RestoreRequestFor(archive, logic_.Client(), logic_.Context().SevenZipLibrary, logic_.State().Language))
    RunRestoreWindow(window_, std::move(*request), logic_.State().Language, RestoreRunner, RestoreSeen);
}

void TWinMain::RestoreChosenBackup() {
  const std::optional<std::string> archive =
      AskFile(RestoreFileQuestion(logic_.ShownBackupFolder(), logic_.State().Language));
  if (!archive) return;
  std::optional<RRestoreRequest> request =
      RestoreRequestFor(*archive, logic_.Client(), logic_.Context().SevenZipLibrary, logic_.State().Language);
  if (!request) return;
  if (RunRestoreWindow(window_, std::move(*request), logic_.State().Language, RestoreRunner, RestoreSeen))
    logic_.Command(TControl::Scan);
}

void TWinMain::OpenServerInfo() {
  RunServerInfoWindow(window_, ServerInfoStateOf(logic_.Context().Server, logic_.State().Language));
}

}  // namespace zelvar::winui
