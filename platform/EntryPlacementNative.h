// What each system's backend gives the shared part of the entry placement: opening and
// making one folder below another without following a link, and closing it.
#pragma once

#include "platform/EntryPlacement.h"

namespace zelvar::placement {

using THandle = std::intptr_t;
inline constexpr THandle kNoHandle = -1;

// The root folder, made with its parents when make is set (a link there is followed).
// kNoHandle with error, or with an empty error when it is missing and make is not set.
THandle OpenRoot(const std::string& root, bool make, RPlaceError& error);
// The folder name below parent, never a link; made when missing and make is set (made
// then tells so). shown names it in messages.
THandle OpenFolderBelow(THandle parent, const std::string& name, const std::string& shown, bool make, bool& made,
                        RPlaceError& error);
void CloseHandleOf(THandle handle);
// Removes the folder name below parent when it is empty; false otherwise.
bool RemoveEmptyFolder(THandle parent, const std::string& name);
// Renames the file or link name below from to toName below to, never over an entry there.
bool MoveEntry(THandle from, const std::string& name, THandle to, const std::string& toName, RPlaceError& error);
// Removes the file or link name below parent; a folder is refused.
bool RemoveFileEntry(THandle parent, const std::string& name, RPlaceError& error);

}  // namespace zelvar::placement
