/*
 * Builds indented JSON in one buffer and passes it to the sink in pieces. A stack with one level
 * per open container decides separators and indentation: in an array BeforeValue writes the comma
 * and line break, in an object Key does and BeforeValue stays silent. Each Key needs one value
 * after it, Begin and End calls must pair, and Finish comes last.
 */
#include "scanner/JsonStream.h"

namespace zelvar {
namespace {

constexpr std::size_t kPiece = 1 << 16;

// Printable ASCII without a quote or a backslash is written as it stands.
bool IsPlain(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte > 0x7e || c == '"' || c == '\\') return false;
  }
  return true;
}

}  // namespace

void TJsonStream::Indent(std::size_t depth) { buffer_.append(depth * 2, ' '); }

void TJsonStream::BeforeValue() {
  if (levels_.empty() || !levels_.back().Array) return;
  RLevel& level = levels_.back();
  buffer_ += level.Count++ == 0 ? "\n" : ",\n";
  Indent(levels_.size());
}

void TJsonStream::Open(char bracket) {
  BeforeValue();
  buffer_ += bracket;
  levels_.push_back({bracket == '[', 0});
}

void TJsonStream::Close(char bracket) {
  // A container without entries closes on its opening line, as [] or {}. Otherwise the level is
  // popped first, so the bracket is indented like the line that opened it.
  const bool empty = levels_.back().Count == 0;
  levels_.pop_back();
  if (!empty) {
    buffer_ += '\n';
    Indent(levels_.size());
  }
  buffer_ += bracket;
  Spill();
}

void TJsonStream::BeginObject() { Open('{'); }
void TJsonStream::EndObject() { Close('}'); }
void TJsonStream::BeginArray() { Open('['); }
void TJsonStream::EndArray() { Close(']'); }

void TJsonStream::Key(std::string_view key) {
  RLevel& level = levels_.back();
  buffer_ += level.Count++ == 0 ? "\n" : ",\n";
  Indent(levels_.size());
  if (IsPlain(key)) {
    buffer_ += '"';
    buffer_ += key;
    buffer_ += '"';
  } else {
    Value(nlohmann::json(std::string(key)));
  }
  buffer_ += ": ";
}

void TJsonStream::String(std::string_view text) {
  if (!IsPlain(text)) return Value(nlohmann::json(std::string(text)));
  BeforeValue();
  buffer_ += '"';
  buffer_ += text;
  buffer_ += '"';
  Spill();
}

void TJsonStream::Value(const nlohmann::json& value) {
  BeforeValue();
  nlohmann::detail::serializer<nlohmann::json> serializer(nlohmann::detail::output_adapter<char>(buffer_), ' ',
                                                          nlohmann::json::error_handler_t::replace);
  // With two containers open the starting indent is 4, so the document's own entries get 6 spaces
  // and its closing bracket 4.
  serializer.dump(value, true, false, 2, static_cast<unsigned int>(levels_.size() * 2));
  Spill();
}

void TJsonStream::Raw(std::string_view text) {
  buffer_ += text;
  Spill();
}

void TJsonStream::Spill() {
  if (buffer_.size() < kPiece) return;
  if (!failed_) failed_ = !sink_(buffer_);
  // Cleared after a failure too, so discarded output does not pile up.
  buffer_.clear();
}

bool TJsonStream::Finish() {
  if (!failed_ && !buffer_.empty()) failed_ = !sink_(buffer_);
  buffer_.clear();
  return !failed_;
}

}  // namespace zelvar
