// Reads the file list of a torrent (bencode metainfo) held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "integrity/WOTUpdate.h"

namespace zelvar {

// Limits on outside input: containers nest a handful of levels in a real torrent, and
// a node costs far more memory than the two bytes that can declare it.
inline constexpr int kMaxBencodeDepth = 64;
inline constexpr std::size_t kMaxBencodeNodes = 1'000'000;

// A scalar node: a string (IsInt false, Int 0) or an integer (IsInt true, Str empty).
class TIntString {
 public:
  std::string Str;
  std::int64_t Int = 0;
  bool IsInt = false;
};

struct TBencodeNode;
using TBencodeList = std::vector<std::unique_ptr<TBencodeNode>>;
// Keys compare exactly; storing a present key replaces its node.
using TBencodeDictionary = std::unordered_map<std::string, std::unique_ptr<TBencodeNode>>;

struct TBencodeNode {
  std::variant<TIntString, TBencodeList, TBencodeDictionary> Value;
};

// Malformed input the readers cannot go on with: an overflowing number, a string longer
// than the data, nesting or node count beyond the limits.
class EBencodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A read position in memory; a read at the end gives no byte and does not move.
class TBencodeStream {
 public:
  explicit TBencodeStream(std::string_view data) : data_(data) {}
  bool ReadByte(char& byte);
  void StepBack() { --position_; }
  std::size_t Position() const { return position_; }
  std::size_t Remaining() const { return data_.size() - position_; }
  // The next count bytes; EBencodeError when fewer are left.
  std::string_view Take(std::size_t count);

  // Bookkeeping for the limits; each throws EBencodeError beyond its limit.
  void CountNode();
  void Enter();
  void Leave() { --depth_; }

 private:
  std::string_view data_;
  std::size_t position_ = 0;
  int depth_ = 0;
  std::size_t nodes_ = 0;
};

// Each reader starts just after the byte that chose it and gives a node or none.
std::unique_ptr<TBencodeNode> ReadValue(TBencodeStream& stream);
std::unique_ptr<TBencodeNode> ReadString(TBencodeStream& stream, int firstDigit);
std::unique_ptr<TBencodeNode> ReadInteger(TBencodeStream& stream);
std::unique_ptr<TBencodeNode> ReadList(TBencodeStream& stream);
std::unique_ptr<TBencodeNode> ReadDictionary(TBencodeStream& stream);

// The torrent's files with paths relative to its root folder, components joined by '/'.
// True when the data is a dictionary the list could be taken from (the list may still
// be empty). files is emptied first; after false it holds nothing useful.
bool ParseTorrentFiles(std::string_view data, AFileInfo& files);

}  // namespace zelvar
