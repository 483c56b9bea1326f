/*
 * Reads the client's game info, asks its update servers when that gave enough to ask with, stores
 * the answer and reports the outcome at most once, through the callback or a warning. The start
 * and finish callbacks frame the whole step, also when nothing was asked.
 */
#include "integrity/CheckUpdateServer.h"

#include "core/Texts.h"
#include "core/UserInterface.h"
#include "integrity/GameInfo.h"

namespace zelvar {

void CheckUpdateServer(const RWOTInfo& client, RWOTUpdate& server, unsigned language,
                       const std::function<void()>& onLoadStart, const TProgressCallback& onLoadProgress,
                       const std::function<void()>& onLoadFinish,
                       const std::function<void(const std::string& server, bool reached)>& onServerAnswer,
                       const TStopQuery& stop) {
  if (onLoadStart) onLoadStart();
  RWOTScan scan;
  ReadGameInfo(client.GameInfoXML, scan);
  if (!scan.Error && !scan.Localization.empty() && !scan.UpdateURLs.empty()) {
    // Filled apart, so the caller's value is replaced in one move after the check has ended.
    RWOTUpdate fresh;
    try {
      CheckWOTUpdate(scan, fresh, language, onLoadProgress, stop);
    } catch (...) {
      fresh.Error = true;  // memory ran out: no server data rather than half of them
    }
    server = std::move(fresh);
  }
  // The first address is the one reported, even when a later server answered.
  const std::string address = scan.UpdateURLs.empty() ? std::string() : scan.UpdateURLs.front();
  if (stop && stop()) {
    // Not reached is not what the user learns from a stop.
  } else if (onServerAnswer) {
    onServerAnswer(address, !server.Error);
  } else if (server.Error) {
    UI().ShowWarning(PublisherText(sServerDownloadFailed, client.IsLesta, language));
  }
  if (onLoadFinish) onLoadFinish();
}

}  // namespace zelvar
