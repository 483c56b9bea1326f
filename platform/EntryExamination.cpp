/*
 * Takes one entry's facts from FactsOfPath and reduces them to the version record that later
 * comparisons rest on. For a link, the text is read between two such looks, and it is handed out
 * only when both show the same link.
 */
#include "platform/EntryExamination.h"

namespace zelvar {

namespace {

EntryKind EntryKindOf(PathKind kind) {
  switch (kind) {
    case PathKind::File: return EntryKind::File;
    case PathKind::Folder: return EntryKind::Folder;
    case PathKind::Link: return EntryKind::Link;
    case PathKind::Missing:
    case PathKind::Other: break;
  }
  return EntryKind::Other;
}

}  // namespace

// A size reported for a folder or link is dropped to 0, so it can't make two versions differ.
RFileIdentity VersionOf(const RPathFacts& facts) {
  return {facts.Identity, facts.Kind == PathKind::File ? facts.Size : 0, facts.ModifiedNs};
}

EntryStatus InspectEntry(const std::string& path, REntryFacts& facts, std::string& reason) {
  const RPathFacts now = FactsOfPath(path);
  if (now.Error) {
    reason = now.Error.message();
    return EntryStatus::Failed;
  }
  if (now.Kind == PathKind::Missing) return EntryStatus::Missing;
  facts.Kind = EntryKindOf(now.Kind);
  facts.Identity = VersionOf(now);
  // Drops the file type but keeps setuid, setgid and sticky: 0104755 becomes 04755.
  facts.Mode = now.Mode & 07777u;
  facts.LinkText.clear();
  if (facts.Kind != EntryKind::Link) return EntryStatus::Ok;
  std::error_code error;
  std::optional<std::string> text = LinkTargetOf(path, error);
  if (!text) {
    reason = error ? error.message() : std::string("the link cannot be read");
    return EntryStatus::Failed;
  }
  // A link replaced meanwhile: the text read is not the text of the link looked at.
  const RPathFacts after = FactsOfPath(path);
  // A link made anew under the same name differs in node or time, so its text is refused.
  if (after.Error || after.Kind != PathKind::Link || !(VersionOf(after) == facts.Identity)) {
    reason = "changed while it was read";
    return EntryStatus::Failed;
  }
  facts.LinkText = std::move(*text);
  return EntryStatus::Ok;
}

}  // namespace zelvar
