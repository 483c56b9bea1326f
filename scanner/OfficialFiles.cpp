/*
 * Keeps a counted set of paths in an open-addressed hash table whose slots point into one shared
 * text buffer. Add stores each distinct path once and raises its count; Take lowers that count.
 * Both probe through Find, using a hash of the folded bytes. Only Clear frees slots, so probe runs
 * stay unbroken.
 */
#include "scanner/OfficialFiles.h"

#include "core/AsciiCase.h"

#include <algorithm>
#include <utility>

namespace zelvar {
namespace {

// Hashing and comparison must share this folding, or equal paths could start probing at different
// slots.
constexpr unsigned char Folded(char c) { return static_cast<unsigned char>(c == '\\' ? '/' : LowerAscii(c)); }

std::uint64_t HashOf(std::string_view path) {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a over the folded bytes
  for (char c : path) h = (h ^ Folded(c)) * 1099511628211ull;
  return h;
}

bool SamePath(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

std::size_t SlotCountFor(std::size_t entries) {
  // Nine entries need 18 slots, so 16 doubles to 32; a power of two lets a mask wrap the index.
  std::size_t size = 16;
  while (size < entries * 2) size *= 2;
  return size;
}

}  // namespace

void TOfficialFiles::Reserve(std::size_t entries) {
  if (SlotCountFor(entries) <= slots_.size()) return;
  std::vector<Slot> old = std::exchange(slots_, std::vector<Slot>(SlotCountFor(entries)));
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (!slot.Taken) continue;
    // The old paths are already distinct, so the first free slot will do without comparing text.
    std::size_t i = slot.Hash & mask;
    while (slots_[i].Taken) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

// Passing the slot count as entries doubles the table: 16 gives 32. An empty table gets 16.
void TOfficialFiles::Grow() { Reserve(std::max<std::size_t>(distinct_ + 1, slots_.size())); }

TOfficialFiles::Slot* TOfficialFiles::Find(std::string_view path, std::uint64_t hash) {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  // Ends because at least half the slots are free; a free slot returned is where path belongs.
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.Taken) return &slot;
    if (slot.Hash == hash && SamePath(std::string_view(text_).substr(slot.Offset, slot.Length), path)) return &slot;
  }
}

void TOfficialFiles::Add(std::string_view relativePath) {
  ++count_;
  // An empty entry is a blank: it can never match a file.
  if (relativePath.empty()) return;
  // Must precede Find, which returns null on an empty table and whose pointer a rebuild would
  // invalidate.
  if ((distinct_ + 1) * 2 > slots_.size()) Grow();
  const std::uint64_t hash = HashOf(relativePath);
  Slot* slot = Find(relativePath, hash);
  if (!slot->Taken) {
    *slot =
        Slot{hash, static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(relativePath.size()), 0, true};
    text_.append(relativePath);
    ++distinct_;
  }
  ++slot->Unused;
}

bool TOfficialFiles::Take(std::string_view relativePath) {
  Slot* slot = Find(relativePath, HashOf(relativePath));
  // A used-up path keeps its slot, so Add can raise its count again.
  if (slot == nullptr || !slot->Taken || slot->Unused == 0) return false;
  --slot->Unused;
  ++taken_;
  return true;
}

void TOfficialFiles::Clear() {
  text_.clear();
  slots_.clear();
  distinct_ = 0;
  count_ = 0;
  taken_ = 0;
}

}  // namespace zelvar
