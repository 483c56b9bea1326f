#include "scanner/OfficialFiles.h"

namespace zelvar {
namespace {

constexpr unsigned char Folded(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c - 'A' + 'a');
  if (c == '\\') return '/';
  return static_cast<unsigned char>(c);
}

}  // namespace

std::size_t TOfficialFiles::Hash::operator()(std::string_view path) const noexcept {
  std::uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (char c : path) h = (h ^ Folded(c)) * 1099511628211ull;
  return static_cast<std::size_t>(h);
}

bool TOfficialFiles::Equal::operator()(std::string_view a, std::string_view b) const noexcept {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

void TOfficialFiles::Add(std::string_view relativePath) {
  ++count_;
  // An empty entry is a blank: it can never match a file.
  if (relativePath.empty()) return;
  auto it = unused_.find(relativePath);
  if (it == unused_.end())
    unused_.emplace(std::string(relativePath), 1);
  else
    ++it->second;
}

bool TOfficialFiles::Take(std::string_view relativePath) {
  auto it = unused_.find(relativePath);
  if (it == unused_.end() || it->second == 0) return false;
  --it->second;
  return true;
}

void TOfficialFiles::Clear() {
  unused_.clear();
  count_ = 0;
}

}  // namespace zelvar
