/*
 * Turns bencoded torrent data into a flat list of file names and sizes. ReadValue picks a reader
 * by one leading byte, and the list and dictionary readers call it again for their contents, all
 * sharing the position and the node and depth counts of one TBencodeStream. Null means no usable
 * value was found, while exceeded limits, overflowing numbers and strings cut short throw.
 * ParseTorrentFiles builds the whole tree before TakeFiles picks fields from it, and turns every
 * exception into false.
 */
#include "integrity/TorrentParser.h"

#include <limits>

namespace zelvar {

namespace {

bool IsDigit(char byte) { return byte >= '0' && byte <= '9'; }

std::unique_ptr<TBencodeNode> MakeInteger(std::int64_t value) {
  auto node = std::make_unique<TBencodeNode>();
  TIntString scalar;
  scalar.Int = value;
  scalar.IsInt = true;
  node->Value = std::move(scalar);
  return node;
}

// Leaves the nesting level however the container reader ends.
class DepthGuard {
 public:
  // When Enter throws, the level was not raised and this destructor does not run, so the count
  // stays balanced.
  explicit DepthGuard(TBencodeStream& stream) : stream_(stream) { stream_.Enter(); }
  ~DepthGuard() { stream_.Leave(); }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  TBencodeStream& stream_;
};

}  // namespace

bool TBencodeStream::ReadByte(char& byte) {
  if (position_ >= data_.size()) return false;
  byte = data_[position_++];
  return true;
}

std::string_view TBencodeStream::Take(std::size_t count) {
  // Compared with what remains, not by adding to position_, so a huge count cannot wrap around.
  if (count > Remaining()) throw EBencodeError("string runs past the end of the data");
  const std::string_view bytes = data_.substr(position_, count);
  position_ += count;
  return bytes;
}

void TBencodeStream::CountNode() {
  if (++nodes_ > kMaxBencodeNodes) throw EBencodeError("too many nodes");
}

void TBencodeStream::Enter() {
  // The readers recurse once per nested container, so this limit also bounds the use of the call
  // stack.
  if (depth_ >= kMaxBencodeDepth) throw EBencodeError("nested too deeply");
  ++depth_;
}

std::unique_ptr<TBencodeNode> ReadValue(TBencodeStream& stream) {
  char byte = 0;
  if (!stream.ReadByte(byte)) return nullptr;
  // This digit already belongs to the length, so it is passed on: in "12:" the reader starts with
  // 1 and goes on to 12.
  if (IsDigit(byte)) return ReadString(stream, byte - '0');
  switch (byte) {
    case 'd': return ReadDictionary(stream);
    case 'i': return ReadInteger(stream);
    case 'l': return ReadList(stream);
    default: return nullptr;
  }
}

std::unique_ptr<TBencodeNode> ReadString(TBencodeStream& stream, int firstDigit) {
  stream.CountNode();
  std::int32_t length = firstDigit;
  char byte = 0;
  while (stream.ReadByte(byte)) {
    if (!IsDigit(byte)) break;  // the separator, ':' in valid data
    const int digit = byte - '0';
    // Tested before multiplying, since signed overflow is undefined. With 214748364 so far, a 7
    // just fits as 2147483647, while an 8 throws.
    if (length > (std::numeric_limits<std::int32_t>::max() - digit) / 10) throw EBencodeError("string length overflow");
    length = length * 10 + digit;
  }
  auto node = std::make_unique<TBencodeNode>();
  TIntString scalar;
  // Take returns a view into the input; the copy lets the node outlive that data.
  scalar.Str = std::string(stream.Take(static_cast<std::size_t>(length)));
  node->Value = std::move(scalar);
  return node;
}

std::unique_ptr<TBencodeNode> ReadInteger(TBencodeStream& stream) {
  stream.CountNode();
  std::int64_t value = 0;
  bool negative = false;
  char byte = 0;
  while (stream.ReadByte(byte)) {
    if (byte == '-') {
      negative = true;
    } else if (IsDigit(byte)) {
      const int digit = byte - '0';
      if (value > (std::numeric_limits<std::int64_t>::max() - digit) / 10) throw EBencodeError("integer overflow");
      value = value * 10 + digit;
    } else {
      break;  // the 'e' in valid data
    }
  }
  return MakeInteger(negative ? -value : value);
}

std::unique_ptr<TBencodeNode> ReadList(TBencodeStream& stream) {
  stream.CountNode();
  DepthGuard level(stream);
  auto node = std::make_unique<TBencodeNode>();
  auto& list = node->Value.emplace<TBencodeList>();
  char byte = 0;
  while (stream.ReadByte(byte) && byte != 'e') {
    // The byte read to look for 'e' is the element's own first byte, so ReadValue must see it
    // again.
    stream.StepBack();
    // An unknown byte yields null but has been consumed, so the loop skips it and still moves
    // forward.
    if (auto element = ReadValue(stream)) list.push_back(std::move(element));
  }
  return node;
}

std::unique_ptr<TBencodeNode> ReadDictionary(TBencodeStream& stream) {
  stream.CountNode();
  DepthGuard level(stream);
  auto node = std::make_unique<TBencodeNode>();
  auto& dictionary = node->Value.emplace<TBencodeDictionary>();
  char byte = 0;
  while (stream.ReadByte(byte)) {
    if (byte == 'e') return node;
    // Keys must be strings. The null makes an enclosing container drop this value, or the whole
    // parse fail when it is the root.
    if (!IsDigit(byte)) return nullptr;
    auto key = ReadString(stream, byte - '0');
    std::string name = std::move(std::get<TIntString>(key->Value).Str);
    const std::size_t valueStart = stream.Position();
    auto value = ReadValue(stream);
    // A repeated key keeps its last usable value, and a null value stores nothing, so containers
    // hold no null children.
    if (value && !name.empty()) dictionary[name] = std::move(value);
    // Records which bytes the value took in the input. For "d4:infod6:lengthi5eee" the value
    // starts at offset 7 and reading stops at 20, so the length is 13.
    if (name == "info") {
      dictionary["_info_start"] = MakeInteger(static_cast<std::int64_t>(valueStart));
      dictionary["_info_length"] = MakeInteger(static_cast<std::int64_t>(stream.Position() - valueStart));
    }
  }
  return node;  // the data ended inside the dictionary
}

namespace {

const TBencodeNode* Find(const TBencodeDictionary& dictionary, const char* key) {
  const auto it = dictionary.find(key);
  return it == dictionary.end() ? nullptr : it->second.get();
}

// A scalar is read through its fields whatever its kind; a container in its place is malformed.
const TIntString& Scalar(const TBencodeNode& node) {
  const auto* scalar = std::get_if<TIntString>(&node.Value);
  if (!scalar) throw EBencodeError("a container where a scalar belongs");
  return *scalar;
}

template <typename Container>
const Container& As(const TBencodeNode& node) {
  const auto* container = std::get_if<Container>(&node.Value);
  if (!container) throw EBencodeError("a value of the wrong kind");
  return *container;
}

std::string SingleFileName(const TBencodeDictionary& info) {
  const TBencodeNode* name = Find(info, "name");
  if (!name) return {};
  std::string text = Scalar(*name).Str;
  static constexpr std::string_view kSuffix = ".torrent";
  // The size test keeps the subtraction from wrapping on short names. "a.torrent" becomes "a", and
  // a name without the suffix stays whole.
  if (text.size() >= kSuffix.size() && std::string_view(text).substr(text.size() - kSuffix.size()) == kSuffix)
    text.resize(text.size() - kSuffix.size());
  return text;
}

std::string JoinPath(const TBencodeList& parts) {
  std::string path;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) path += '/';
    path += Scalar(*parts[i]).Str;
  }
  return path;
}

void TakeFiles(const TBencodeDictionary& info, AFileInfo& files) {
  // A length directly in this dictionary marks a single file, and a "files" list beside it is then
  // ignored.
  if (const TBencodeNode* length = Find(info, "length")) {
    files.push_back({SingleFileName(info), Scalar(*length).Int});
    return;
  }
  const TBencodeNode* list = Find(info, "files");
  if (!list) return;
  for (const auto& element : As<TBencodeList>(*list)) {
    const auto& entry = As<TBencodeDictionary>(*element);
    const TBencodeNode* path = Find(entry, "path");
    // An entry without a path is skipped, but one without a length is kept with size 0. A path of
    // "a" and "b" becomes "a/b".
    if (!path) continue;
    const TBencodeNode* length = Find(entry, "length");
    files.push_back({JoinPath(As<TBencodeList>(*path)), length ? Scalar(*length).Int : 0});
  }
}

}  // namespace

// True means the structure was readable, not that files were found: with neither "length" nor
// "files" the list is empty. After false it may hold the entries taken before the failure.
bool ParseTorrentFiles(std::string_view data, AFileInfo& files) {
  files.clear();
  try {
    TBencodeStream stream(data);
    const auto root = ReadValue(stream);
    if (!root) return false;
    const auto* dictionary = std::get_if<TBencodeDictionary>(&root->Value);
    if (!dictionary) return false;
    const TBencodeNode* info = Find(*dictionary, "info");
    // Without an "info" entry the root dictionary itself is read as the file description.
    TakeFiles(info ? As<TBencodeDictionary>(*info) : *dictionary, files);
    return true;
  } catch (...) {
    // Malformed data and memory exhaustion alike: the list is not to be used.
    return false;
  }
}

}  // namespace zelvar
