// Whether the update server's data describe the very client being scanned. Lists of
// another version, or lists that miss the client's own packages, would make the game's
// own files foreign; a paths.xml that is not one the game wrote for this version would
// do the same to the lines of the client's own.
#pragma once

#include "client/WOTInfo.h"
#include "integrity/WOTUpdate.h"

#include <string>
#include <vector>

namespace zelvar {

// Judges server against client, whose own paths.xml is clientPathsXml. The lists match
// when the server's version.xml holds the client's version text and every package the
// client's paths.xml names ("./res/packages/...") that exists in the client folder is in
// one of the four lists. The server's paths.xml stays only when it passes the checks of a
// client's own and names the client's res_mods version folder; otherwise it is emptied.
// Sets ListsMatchClient and the two reasons; data marked Error are left as they are.
void MatchServerDataToClient(RWOTUpdate& server, const RWOTInfo& client,
                             const std::vector<std::string>& clientPathsXml);

}  // namespace zelvar
