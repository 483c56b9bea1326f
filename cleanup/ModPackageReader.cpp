/*
 * Opens a package as a ZIP archive and goes once over its entry list to collect the res/ paths,
 * note any compression and find meta.xml. Only the bytes of meta.xml are extracted, into a memory
 * sink that hands them over once the extraction has ended without an error. Failures come back as
 * fields of the returned contents.
 */
#include "cleanup/ModPackageReader.h"

#include "cleanup/SevenZipReader.h"
#include "core/AsciiCase.h"

namespace zelvar {
namespace {

// The meta.xml bytes in memory, refused beyond the cap.
class TMetaSink final : public IZipEntrySink {
 public:
  explicit TMetaSink(RPackageContents& contents) : contents_(contents) {}
  bool Write(const char* data, std::size_t size) override {
    // Returning false refuses the chunk that would pass the cap, so the buffer never grows beyond
    // it.
    if (bytes_.size() + size > kModMetaLimit) return false;
    bytes_.append(data, size);
    return true;
  }
  std::string Error() const override { return "meta.xml is larger than the cap"; }
  void Finish(const std::string& error) override {
    if (error.empty()) contents_.MetaBytes = std::move(bytes_);
  }

 private:
  RPackageContents& contents_;
  std::string bytes_;
};

}  // namespace

RPackageContents TSevenZipPackageReader::Read(const std::string& path) const {
  RPackageContents contents;
  RZipReadControl control;
  control.WithoutTimes = true;
  TZipReader::ROpened opened = TZipReader::Open(library_, path, control);
  if (!opened.Reader) {
    contents.Error = opened.Error;
    return contents;
  }
  const RZipEntryInfo* meta = nullptr;
  for (const RZipEntryInfo& entry : opened.Reader->Entries()) {
    if (entry.IsFolder) continue;
    if (!entry.Method.empty() && !SameTextAscii(entry.Method, "Store")) contents.Compressed = true;
    // Names match whatever their ASCII case; of several meta.xml entries the last one is used.
    if (SameTextAscii(entry.Path, "meta.xml"))
      meta = &entry;
    else if (StartsWithTextAscii(entry.Path, "res/") && !entry.IsLink)
      contents.Res.push_back(entry.Path);
  }
  if (meta == nullptr) return contents;
  contents.HasMeta = true;
  // The declared size spares a needless extraction; the sink still counts the bytes that really
  // arrive.
  if (meta->Size > kModMetaLimit) {
    contents.MetaTooLarge = true;
    return contents;
  }
  const RZipReadResult read = opened.Reader->Extract(
      {meta->Index}, [&](const RZipEntryInfo&) { return std::make_unique<TMetaSink>(contents); });
  // A meta.xml whose bytes fail their check gives no text to show.
  if (!read.Ok) contents.MetaError = read.Message.empty() ? "data error" : read.Message;
  return contents;
}

}  // namespace zelvar
