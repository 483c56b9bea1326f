// The scan's update-server step: the server's answer for one client, and tells the user
// when the check failed.
#pragma once

#include <functional>
#include <string>

#include "client/WOTInfo.h"
#include "integrity/UpdateCheck.h"
#include "integrity/WOTUpdate.h"

namespace zelvar {

// Reads the client's GameInfoXML and VersionRaw. Without a readable game_info.xml, a
// localization or an update address, nothing is asked and server keeps its value.
// A failed check is reported with a warning, or to onServerAnswer when given (the server's
// first address, whether its data came), which then tells the user as it sees fit. Whether
// the data fit this client is the scan's judgement, made once the client's own paths.xml
// is read. A stop ends the download: server then holds a failed answer, and nothing is
// told, since nobody waits for it. The warning and the failures noted are in language.
void CheckUpdateServer(const RWOTInfo& client, RWOTUpdate& server, unsigned language,
                       const std::function<void()>& onLoadStart, const TProgressCallback& onLoadProgress,
                       const std::function<void()>& onLoadFinish,
                       const std::function<void(const std::string& server, bool reached)>& onServerAnswer = {},
                       const TStopQuery& stop = {});

}  // namespace zelvar
