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
// client's own, names the client's res_mods version folder, holds no line but the game's
// folders (the client's two version folders, ./res, ./res_bw) and packages its own lists
// name, and keeps the line of every package the client has and the lists name; otherwise
// it is emptied, and the repair goes line by line. Sets ListsMatchClient and the two
// reasons; data marked Error are left as they are.
void MatchServerDataToClient(RWOTUpdate& server, const RWOTInfo& client,
                             const std::vector<std::string>& clientPathsXml);

}  // namespace zelvar
