// JSON written as it is made, in the shape nlohmann::json's dump(2) gives (two-space
// indent, keys as given, bytes that are not UTF-8 replaced by U+FFFD), so a large list of
// paths never has to become a document in memory first.
#pragma once

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zelvar {

class TJsonStream {
 public:
  // sink takes each filled piece; it gives false once the bytes cannot be written, and
  // nothing more is offered to it then.
  using Sink = std::function<bool(std::string_view)>;
  explicit TJsonStream(Sink sink) : sink_(std::move(sink)) {}

  // Containers and keys; the caller gives an object's keys in the order they are to appear.
  void BeginObject();
  void EndObject();
  void BeginArray();
  void EndArray();
  void Key(std::string_view key);
  // A value in the current place: a string, or any document, written as dump(2) would
  // write it at this depth.
  void String(std::string_view text);
  void Value(const nlohmann::json& value);
  // Raw text after everything (the closing line breaks).
  void Raw(std::string_view text);

  // Hands the rest to the sink; false when any of it could not be written.
  bool Finish();

 private:
  void BeforeValue();
  void Open(char bracket);
  void Close(char bracket);
  void Indent(std::size_t depth);
  void Spill();

  struct RLevel {
    bool Array = false;
    std::size_t Count = 0;
  };
  Sink sink_;
  std::string buffer_;
  std::vector<RLevel> levels_;
  bool failed_ = false;
};

}  // namespace zelvar
