/*
 * Stores paths compactly by splitting each into a folder part and a name. Add cuts the path,
 * FolderOf turns the folder part into a chain of shared entries found through a hash, and Store
 * appends the name to a chunk. Runs count neighbouring names with the same folder, so runs, names
 * and sizes must stay in the same order. TIterator walks runs and chunks side by side to rebuild
 * the paths.
 */
#include "core/FilesList.h"

#include <algorithm>
#include <atomic>
#include <cstring>

namespace zelvar {
namespace {

// Relaxed order is enough, since no other data depends on this value. The constructor copies it,
// so a change affects only lists made later.
std::atomic<std::int32_t> gFileListCap{kFileListCap};

constexpr std::size_t kFirstChunk = 4096;
constexpr std::size_t kLargestChunk = 1 << 20;

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// Where the folder part of a path ends: after the last separator, not counting one that
// ends the path (a folder's own path keeps its name and separator as its last piece).
std::size_t FolderPartLength(std::string_view path) {
  // A single character is all name, even a separator. For longer paths, "a/b/c.txt" is cut after
  // "a/b/", while "a/b/" is cut after "a/" and keeps "b/" as its name.
  if (path.size() < 2) return 0;
  for (std::size_t i = path.size() - 1; i-- > 0;)
    if (IsSeparator(path[i])) return i + 1;
  return 0;
}

std::size_t HashOf(std::uint32_t parent, std::string_view name) {
  return std::hash<std::string_view>{}(name) ^ (static_cast<std::size_t>(parent) * 0x9E3779B97F4A7C15ull);
}

}  // namespace

std::int32_t FileListCap() { return gFileListCap.load(std::memory_order_relaxed); }

void SetFileListCap(std::int32_t cap) { gFileListCap.store(std::max(cap, 0), std::memory_order_relaxed); }

TFilesList::TIterator::TIterator(const TFilesList* list, std::int32_t index) : list_(list), index_(index) {
  if (index_ < list_->count_) Load();
}

TFilesList::TIterator& TFilesList::TIterator::operator++() {
  if (++index_ < list_->count_) Load();
  return *this;
}

// Reads the path at index_: a new run brings its folder path, then the next name follows.
void TFilesList::TIterator::Load() {
  if (leftInRun_ == 0) {
    // A fresh iterator already stands at run 0, so only later runs advance.
    if (index_ > 0) ++run_;
    const RRun& run = list_->runs_[run_];
    leftInRun_ = run.Count;
    path_.clear();
    if (run.Folder != kNoFolder) list_->AppendFolderPath(run.Folder, path_);
    folderLength_ = path_.size();
  }
  --leftInRun_;
  // Chunks end at different fill levels, notably where Append joined two lists, so a spent chunk
  // is left by its size and not its capacity.
  while (offset_ >= list_->chunks_[chunk_].size()) {
    ++chunk_;
    offset_ = 0;
  }
  const char* name = list_->chunks_[chunk_].data() + offset_;
  const std::size_t length = std::strlen(name);
  // Cuts off the previous name but keeps the folder path, which is built once per run.
  path_.resize(folderLength_);
  path_.append(name, length);
  offset_ += length + 1;
}

void TFilesList::AppendFolderPath(std::uint32_t folder, std::string& out) const {
  const RFolder& entry = folders_[folder];
  // Parents are written first, so the pieces come out from the root down.
  if (entry.Parent != kNoFolder) AppendFolderPath(entry.Parent, out);
  out.append(FolderName(entry));
}

void TFilesList::Grow() {
  // The size starts at 64 and doubles, staying a power of two as the mask requires.
  std::vector<std::uint32_t> slots(std::max<std::size_t>(64, slots_.size() * 2), 0);
  const std::size_t mask = slots.size() - 1;
  for (std::uint32_t i = 0; i < folders_.size(); ++i) {
    std::size_t at = HashOf(folders_[i].Parent, FolderName(folders_[i])) & mask;
    while (slots[at] != 0) at = (at + 1) & mask;
    // Slots hold the index plus one, because 0 marks an empty slot.
    slots[at] = i + 1;
  }
  slots_.swap(slots);
}

std::uint32_t TFilesList::FindOrAddFolder(std::uint32_t parent, std::string_view name) {
  // Keeps the table at most half full, so a probe always meets an empty slot and ends. With 64
  // slots, the 33rd folder makes it grow. Growing must come before the mask and position are
  // worked out.
  if ((folders_.size() + 1) * 2 > slots_.size()) Grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = HashOf(parent, name) & mask;
  for (; slots_[at] != 0; at = (at + 1) & mask) {
    const RFolder& folder = folders_[slots_[at] - 1];
    if (folder.Parent == parent && FolderName(folder) == name) return slots_[at] - 1;
  }
  const auto index = static_cast<std::uint32_t>(folders_.size());
  folders_.push_back(
      {parent, static_cast<std::uint32_t>(folderNames_.size()), static_cast<std::uint32_t>(name.size())});
  folderNames_.append(name);
  slots_[at] = index + 1;
  return index;
}

// The folder entry of a folder part, from the pieces it shares with the last one.
std::uint32_t TFilesList::FolderOf(std::string_view folderPart) {
  if (folderPart.empty()) return kNoFolder;
  // Neighbouring files mostly share a folder, and this spares them the hash lookup.
  if (folderPart == current_) return currentPieces_.back().second;
  const std::size_t shared =
      std::mismatch(folderPart.begin(), folderPart.begin() + std::min(folderPart.size(), current_.size()),
                    current_.begin())
          .first -
      folderPart.begin();
  while (!currentPieces_.empty() && currentPieces_.back().first > shared) currentPieces_.pop_back();
  current_.assign(folderPart);
  std::size_t start = currentPieces_.empty() ? 0 : currentPieces_.back().first;
  std::uint32_t folder = currentPieces_.empty() ? kNoFolder : currentPieces_.back().second;
  while (start < folderPart.size()) {
    std::size_t end = start;
    while (!IsSeparator(folderPart[end])) ++end;  // the part ends with a separator
    ++end;
    folder = FindOrAddFolder(folder, folderPart.substr(start, end - start));
    currentPieces_.emplace_back(end, folder);
    start = end;
  }
  return folder;
}

void TFilesList::Store(std::uint32_t folder, std::string_view name) {
  // A new chunk is opened before the capacity would be exceeded, so stored names are never
  // reallocated. Capacities double up to kLargestChunk, and a longer name gets a chunk of its own
  // size.
  if (chunks_.empty() || chunks_.back().size() + name.size() + 1 > chunks_.back().capacity()) {
    const std::size_t next = chunks_.empty() ? kFirstChunk : std::min(chunks_.back().capacity() * 2, kLargestChunk);
    chunks_.emplace_back().reserve(std::max(next, name.size() + 1));
  }
  chunks_.back().append(name).push_back('\0');
  if (!runs_.empty() && runs_.back().Folder == folder)
    ++runs_.back().Count;
  else
    runs_.push_back({folder, 1});
  ++count_;
}

void TFilesList::Add(std::string_view path, std::int64_t size) {
  // Counted before the cap is tested, which is what lets Capped notice dropped paths.
  ++total_;
  if (count_ >= MaxCount) return;
  const std::size_t cut = FolderPartLength(path);
  Store(FolderOf(path.substr(0, cut)), path.substr(cut));
  sizes_.push_back(size);
}

void TFilesList::Append(TFilesList&& other) {
  if (&other == this) return;
  // Paths that other itself had dropped must still reach this list's total, so they are noted
  // before other is cleared.
  const std::int64_t dropped = other.total_ - other.count_;
  // The sum is taken in 64 bits because MaxCount may be the largest 32-bit value. When not
  // everything fits, Add decides path by path what is stored.
  if (static_cast<std::int64_t>(count_) + other.count_ > MaxCount) {
    std::size_t i = 0;
    for (const std::string& path : other) Add(path, other.sizes_[i++]);
  } else if (other.count_ > 0) {
    // The names move over as they are; only the folder entries are looked up.
    std::vector<std::uint32_t> folderOf(other.folders_.size());
    for (std::size_t i = 0; i < other.folders_.size(); ++i) {
      const RFolder& f = other.folders_[i];
      // A parent is always entered before its children, so folderOf already holds its new index
      // here.
      folderOf[i] = FindOrAddFolder(f.Parent == kNoFolder ? kNoFolder : folderOf[f.Parent], other.FolderName(f));
    }
    for (const RRun& run : other.runs_) {
      const std::uint32_t folder = run.Folder == kNoFolder ? kNoFolder : folderOf[run.Folder];
      // Joins the two lists' touching runs when they share a folder, as Store would.
      if (!runs_.empty() && runs_.back().Folder == folder)
        runs_.back().Count += run.Count;
      else
        runs_.push_back({folder, run.Count});
    }
    chunks_.insert(chunks_.end(), std::make_move_iterator(other.chunks_.begin()),
                   std::make_move_iterator(other.chunks_.end()));
    sizes_.insert(sizes_.end(), other.sizes_.begin(), other.sizes_.end());
    count_ += other.count_;
    total_ += other.count_;
  }
  total_ += dropped;
  other.Clear();
}

void TFilesList::Clear() {
  count_ = 0;
  total_ = 0;
  // Swapping with an empty container releases the memory, which clear() need not do.
  std::vector<RFolder>().swap(folders_);
  std::string().swap(folderNames_);
  std::vector<std::uint32_t>().swap(slots_);
  std::vector<RRun>().swap(runs_);
  std::vector<std::int64_t>().swap(sizes_);
  std::vector<std::string>().swap(chunks_);
  std::string().swap(current_);
  currentPieces_.clear();
}

std::size_t TFilesList::RemoveIf(const std::function<bool(const std::string&)>& drop) {
  TFilesList kept;
  // No kept path may be dropped during the rebuild; the real cap is put back afterwards.
  kept.MaxCount = kUnlimited;
  std::size_t removed = 0;
  std::size_t i = 0;
  for (const std::string& path : *this) {
    if (drop(path))
      ++removed;
    else
      kept.Add(path, sizes_[i]);
    ++i;
  }
  if (removed == 0) return 0;
  // Paths lost to the cap stay counted: with 12 added, 10 stored and 3 removed, the total becomes
  // 9 over 7 stored, and Capped still holds.
  kept.total_ = total_ - static_cast<std::int64_t>(removed);
  kept.MaxCount = MaxCount;
  *this = std::move(kept);
  return removed;
}

}  // namespace zelvar
