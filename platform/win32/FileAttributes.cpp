#include "platform/win32/FileAttributes.h"

#include <windows.h>

namespace zelvar {

EntryKind KindOfAttributes(std::uint32_t attributes, std::uint32_t reparseTag) {
  if (attributes == INVALID_FILE_ATTRIBUTES) return EntryKind::Other;
  // A reparse point with an unreadable tag is taken as a link: never entered is the safe side.
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 && (reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag)))
    return EntryKind::Link;
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return EntryKind::Folder;
  if ((attributes & FILE_ATTRIBUTE_DEVICE) != 0) return EntryKind::Other;
  return EntryKind::File;
}

}  // namespace zelvar
