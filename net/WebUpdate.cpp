#include "net/WebUpdate.h"

#include "core/TextLines.h"
#include "core/Texts.h"
#include "core/UserInterface.h"
#include "net/Http.h"
#include "platform/Shell.h"

#include <charconv>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

namespace zelvar {
namespace {

std::string Trim(const std::string& text) {
  size_t b = text.find_first_not_of(" \t");
  if (b == std::string::npos) return {};
  // For " 12" followed by a tab, b is 1 and the last kept index is 2, so the length is 2 - 1 + 1 =
  // 2.
  return text.substr(b, text.find_last_not_of(" \t") - b + 1);
}

// Text that is not a whole number counts as 0.
long long AsNumber(const std::string& text) {
  const std::string t = Trim(text);
  long long value = 0;
  auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  // Parsing must use up the whole text: "12a" stops early and gives 0, as does a number too large
  // for long long.
  return ec == std::errc() && end == t.data() + t.size() ? value : 0;
}

RIStringResult Fetch(const std::string& url) {
  return RequestStringUTF8(InitRequest(url, kBrowserUserAgent, kBrowserAcceptLanguage, kBrowserAccept, 5000, 3000, 2));
}

}  // namespace

// The description's lines are, in order, the build number, the version name and the download's
// file name. The offer is left untouched when the result is false.
bool FindUpdateOffer(const std::string& currentBuild, const std::string& baseURL, const std::string& updateFileName,
                     const std::string& infoFile, RUpdateOffer& offer) {
  RIStringResult description = Fetch(baseURL + updateFileName);
  if (description.Error || description.Empty) return false;
  std::vector<std::string> lines = SplitLinesOwned(description.Text);
  // Equal builds give no offer: 120 against 120 stops here, 120 against 121 goes on. An unreadable
  // published number counts as 0 and so does not beat a current build of 0 or more.
  if (lines.empty() || AsNumber(currentBuild) >= AsNumber(lines[0])) return false;
  offer = {};
  if (lines.size() > 1) offer.NewVersion = lines[1];
  // The two parts are joined as they stand, with no slash added between them.
  if (lines.size() > 2 && !Trim(lines[2]).empty()) offer.DownloadURL = baseURL + Trim(lines[2]);
  RIStringResult changes = Fetch(baseURL + infoFile);
  // The change list is optional; if it cannot be fetched, the offer stands with Changes empty.
  if (!changes.Error && !changes.Empty) offer.Changes = changes.Text;
  return true;
}

// What the worker and the checker share: the checker cuts the link when it goes, and
// the worker looks at the link before it delivers anything.
struct TWebUpdate::TLink {
  // Guards checker, which is null once the TWebUpdate is being destroyed.
  std::mutex lock;
  TWebUpdate* checker = nullptr;
};

TWebUpdate::TWebUpdate(std::string currentBuild, std::string baseURL, std::string updateFileName,
                       std::string infoFileRU, std::string infoFileEN, std::uint16_t language, MainThreadPost post)
    : CurrentBuild(std::move(currentBuild)),
      BaseURL(std::move(baseURL)),
      UpdateFileName(std::move(updateFileName)),
      InfoFileRU(std::move(infoFileRU)),
      InfoFileEN(std::move(infoFileEN)),
      Language(language),
      post_(std::move(post)),
      link_(std::make_shared<TLink>()) {
  link_->checker = this;
}

TWebUpdate::~TWebUpdate() {
  // The lock is held elsewhere only to look at the pointer, so destruction does not wait for a
  // running request.
  std::lock_guard<std::mutex> guard(link_->lock);
  link_->checker = nullptr;
}

void TWebUpdate::Start() {
  if (BaseURL.empty()) return;
  // The worker gets copies of everything it reads, so it never reads the checker.
  std::thread([link = link_, post = post_, build = CurrentBuild, base = BaseURL, file = UpdateFileName,
               info = Language == 0 ? InfoFileRU : InfoFileEN] {
    RUpdateOffer offer;
    if (!FindUpdateOffer(build, base, file, info, offer)) return;
    {
      // This check spares a useless post. It cannot replace the one in the posted task, as the
      // checker may be destroyed before that task runs.
      std::lock_guard<std::mutex> guard(link->lock);
      if (link->checker == nullptr) return;
    }
    // post runs on the worker thread, so the function given to the constructor must accept calls
    // from there. The task owns copies of link and offer, because the worker may have ended by
    // then.
    post([link, offer] {
      // On the main thread, where the checker is destroyed too: no race with the check.
      TWebUpdate* checker = nullptr;
      {
        // The lock is released before the dialog opens; the destructor takes the same mutex and
        // would otherwise block while the dialog is shown.
        std::lock_guard<std::mutex> guard(link->lock);
        checker = link->checker;
      }
      if (checker != nullptr && checker->ShowNewVersion(offer) && checker->OnCloseRequested)
        checker->OnCloseRequested();
    });
  }).detach();
}

bool TWebUpdate::ShowNewVersion(const RUpdateOffer& offer) const {
  const std::string changes = offer.Changes.empty() ? std::string() : offer.Changes + "\r\n\r\n";
  if (offer.NewVersion.empty()) {
    UI().ShowInfo(Text(sNewVersionFound, Language));
    return false;
  }
  if (offer.DownloadURL.empty()) {
    UI().ShowInfo(TextWith(sNewVersionNamed, Language, {offer.NewVersion, changes}));
    return false;
  }
  const std::string question = TextWith(sNewVersionDownload, Language, {offer.NewVersion, changes});
  if (UI().Ask(question, Buttons::YesNo) != Answer::Yes) return false;
  OpenURL(offer.DownloadURL);
  return true;
}

}  // namespace zelvar
