// The long work of the main window: off its thread, under a modal panel that polls what
// the work reports on its own timer.
#include "core/Language.h"
#include "core/Texts.h"
#include "winui/MainWindow.h"
#include "winui/MessagePump.h"
#include "winui/ProgressPanel.h"
#include "winui/Wide.h"

#include <algorithm>

namespace zelvar::winui {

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
      scanPanel_->SetText(W(Text(sScanning) + " " + std::to_string(files) + Tr(" файлов", " files")));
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
    loadPanel_->SetText(W(Text(sLoadingFromServer) + " " + std::to_string(percent) + "%"));
    loadPanel_->SetPercent(percent);
  }
}

void TWinMain::RunCleanupStep(TCleanupStep step, std::atomic<bool>& stop, RCleanupRequest& request,
                              const std::function<bool()>& work) {
  const bool backup = step == TCleanupStep::Backup;
  const std::string text = Text(backup ? sBackupCompression : sDeletingFiles);
  TProgressPanel panel(window_, backup ? L"FZipPanel" : L"FDeletePanel", W(text), fonts_.Italic(), dpi_);
  panel.OfferStop(stop, W(Tr("Стоп", "Stop")), W(Tr("Остановка…", "Stopping…")));
  std::atomic<std::uint64_t> done{0}, total{0};
  request.BackupProgress = [&](std::uint64_t d, std::uint64_t t) {
    done = d;
    total = t;
  };
  request.OnRemoved = [&](std::size_t removed) { done = removed; };
  panel.Poll([&] {
    if (backup && total > 0) {
      const int percent = static_cast<int>(std::min<std::uint64_t>(100, done * 100 / total));
      panel.SetText(W(text + std::to_string(percent) + "%"));
      panel.SetPercent(percent);
    } else if (!backup && done > 0) {
      panel.SetText(W(text + " " + std::to_string(done.load())));
    }
  });
  bool ok = false;
  try {
    RunOffThread([&] { ok = work(); });
  } catch (...) {
    request.BackupProgress = nullptr;
    request.OnRemoved = nullptr;
    throw;
  }
  request.BackupProgress = nullptr;
  request.OnRemoved = nullptr;
  panel.CloseAfterShowing(ok ? PanelMinimumMs : 0);
}

void TWinMain::OpenRestore(const std::string&) {}
void TWinMain::OpenServerInfo() {}

}  // namespace zelvar::winui
