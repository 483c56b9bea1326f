// The program's own update check: one worker reads the published build number and,
// when it is newer, the change list; the dialog is shown on the main thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace zelvar {

struct RUpdateOffer {
  std::string NewVersion;
  std::string Changes;
  std::string DownloadURL;
};

class TWebUpdate {
 public:
  // Runs a task on the main thread, later (the window's event loop; a test's queue).
  using MainThreadPost = std::function<void(std::function<void()>)>;

  TWebUpdate(std::string currentBuild, std::string baseURL, std::string updateFileName, std::string infoFileRU,
             std::string infoFileEN, std::uint16_t language, MainThreadPost post);
  // The worker may still wait for the server: it then neither reads this checker nor
  // delivers its dialog.
  ~TWebUpdate();
  TWebUpdate(const TWebUpdate&) = delete;
  TWebUpdate& operator=(const TWebUpdate&) = delete;

  // Starts the worker (the window calls it from its 250 ms start timer). An empty base
  // address checks nothing.
  void Start();

  // Shows the offer (main thread). Gives true when the user chose to download: the
  // address was opened and the program should close.
  bool ShowNewVersion(const RUpdateOffer& offer) const;

  // Called on the main thread after the user chose to download.
  std::function<void()> OnCloseRequested;

  const std::string CurrentBuild;
  const std::string BaseURL;
  const std::string UpdateFileName;
  const std::string InfoFileRU;
  const std::string InfoFileEN;
  const std::uint16_t Language;

 private:
  struct TLink;
  MainThreadPost post_;
  std::shared_ptr<TLink> link_;
};

// The worker's part, without threads: the offer when the published build is newer.
bool FindUpdateOffer(const std::string& currentBuild, const std::string& baseURL, const std::string& updateFileName,
                     const std::string& infoFile, RUpdateOffer& offer);

}  // namespace zelvar
