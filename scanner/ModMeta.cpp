/*
 * Turns the raw bytes of a meta.xml into an RModMeta, and recognises and orders version names.
 * ParseModMeta first refuses input by size or encoding, then passes the text through AsUtf8 and
 * WithoutComments, cuts out the root's content and has Element fetch one field at a time, with
 * ValueText resolving what the tags enclose. This is a plain text search, not an XML parser, so
 * broken markup ends in a Problem text. The functions share no state, and the version helpers at
 * the end stand apart from the parsing.
 */
#include "scanner/ModMeta.h"

#include <charconv>
#include <cstdint>

#include "core/AsciiCase.h"
#include "core/CodePage1251.h"
#include "core/Texts.h"
#include "core/Utf8.h"

namespace zelvar {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The result is a view into the caller's buffer and lives no longer than it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The text in UTF-8. Authors save meta.xml from Notepad in either form.
std::string AsUtf8(std::string_view bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) return std::string(bytes.substr(3));
  // Only the part before the first "?>" is searched, so a "1251" in a later description does not
  // count as a declaration.
  const std::string_view head = bytes.substr(0, bytes.find("?>"));
  const std::string declared = LowerAscii(head.starts_with("<?xml") ? head : std::string_view{});
  const bool says1251 = declared.find("1251") != std::string::npos;
  // The declaration is asked first because Windows-1251 bytes can happen to form valid UTF-8.
  if (!says1251 && IsValidUtf8(bytes)) return std::string(bytes);
  return Cp1251ToUtf8(bytes);
}

// Comments and processing instructions out, CDATA kept as marked text for the values.
std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t comment = text.find("<!--", at);
    if (comment == std::string::npos) {
      out.append(text, at);
      break;
    }
    out.append(text, at, comment - at);
    // Searching starts past the four opening characters, so that the dashes of "<!-->" do not
    // close the comment they open.
    const std::size_t end = text.find("-->", comment + 4);
    // An unclosed comment drops the rest of the text; if that includes "</root>", ParseModMeta
    // reports a missing root.
    if (end == std::string::npos) break;
    at = end + 3;
  }
  return out;
}

// Takes the name between '&' and ';'. What it cannot resolve goes back out as it was written.
void AppendEntity(std::string& out, std::string_view name) {
  if (name == "amp") return out.push_back('&');
  if (name == "lt") return out.push_back('<');
  if (name == "gt") return out.push_back('>');
  if (name == "quot") return out.push_back('"');
  if (name == "apos") return out.push_back('\'');
  if (name.size() > 1 && name[0] == '#') {
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    std::uint32_t code = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code, hex ? 16 : 10);
    // The whole of digits must be a number: "#x41" gives 65, 'A', while "#12z" stays text. Zero,
    // surrogates and codes above 0x10FFFF are no characters to encode.
    if (ec == std::errc() && end == digits.data() + digits.size() && code != 0 && code <= 0x10FFFF &&
        (code < 0xD800 || code > 0xDFFF))
      return AppendUtf8(out, code);
  }
  out.append("&").append(name).append(";");
}

// An element's content as text: entities resolved, CDATA taken as it stands.
std::string ValueText(std::string_view raw) {
  std::string out;
  std::size_t at = 0;
  while (at < raw.size()) {
    if (raw.substr(at).starts_with("<![CDATA[")) {
      const std::size_t end = raw.find("]]>", at + 9);
      const std::size_t stop = end == std::string_view::npos ? raw.size() : end;
      out.append(raw.substr(at + 9, stop - at - 9));
      at = end == std::string_view::npos ? raw.size() : end + 3;
    } else if (raw[at] == '&') {
      const std::size_t semicolon = raw.find(';', at);
      // A lone '&' is kept as text. The limit still lets the longest plain code through: in
      // "&#x10FFFF;" the semicolon is 9 away.
      if (semicolon == std::string_view::npos || semicolon - at > 10) {
        out.push_back(raw[at++]);
        continue;
      }
      AppendEntity(out, raw.substr(at + 1, semicolon - at - 1));
      at = semicolon + 1;
    } else {
      out.push_back(raw[at++]);
    }
  }
  return std::string(Trimmed(out));
}

// ParseModMeta fails only on Unclosed; a Missing or Empty field is just left empty, and only the
// id is then asked for.
enum class Found { Missing, Empty, Value, Unclosed };

// The content of the first <tag>…</tag> (or <tag/>) inside the root element.
Found Element(std::string_view xml, std::string_view tag, std::string& value) {
  const std::string open = "<" + std::string(tag);
  std::size_t at = 0;
  while ((at = xml.find(open, at)) != std::string_view::npos) {
    const std::size_t after = at + open.size();
    if (after >= xml.size()) return Found::Unclosed;
    const char next = xml[after];
    // The match may be the start of a longer name: "<id" also finds "<identity>", where the next
    // character is 'e', so the search goes on.
    if (next != '>' && next != '/' && !IsBlank(next)) {
      at = after;
      continue;
    }
    const std::size_t close = xml.find('>', after);
    if (close == std::string_view::npos) return Found::Unclosed;
    if (xml[close - 1] == '/') return Found::Empty;
    const std::string end = "</" + std::string(tag);
    const std::size_t stop = xml.find(end, close + 1);
    if (stop == std::string_view::npos) return Found::Unclosed;
    value = ValueText(xml.substr(close + 1, stop - close - 1));
    return value.empty() ? Found::Empty : Found::Value;
  }
  return Found::Missing;
}

}  // namespace

RModMeta ParseModMeta(std::string_view bytes, unsigned language) {
  RModMeta meta;
  if (bytes.size() > kModMetaLimit) {
    meta.Problem = Text(sMetaTooLarge, language);
    return meta;
  }
  // Must come before AsUtf8: these bytes are not valid UTF-8, so the text would be taken for
  // Windows-1251.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    meta.Problem = Text(sMetaUtf16, language);
    return meta;
  }
  const std::string text = WithoutComments(AsUtf8(bytes));
  const std::size_t rootOpen = text.find("<root");
  const std::size_t rootClose = text.rfind("</root>");
  if (rootOpen == std::string::npos || rootClose == std::string::npos || rootClose < rootOpen) {
    meta.Problem = Text(sMetaNoRoot, language);
    return meta;
  }
  // The length cannot wrap: "</root>" cannot begin inside the five characters of "<root".
  // Attributes of the root stay at the front of the view.
  const std::string_view root = std::string_view(text).substr(rootOpen + 5, rootClose - rootOpen - 5);
  const struct {
    const char* Tag;
    std::string RModMeta::*Field;
  } kFields[] = {{"id", &RModMeta::Id},
                 {"version", &RModMeta::Version},
                 {"name", &RModMeta::Name},
                 {"description", &RModMeta::Description}};
  for (const auto& f : kFields)
    if (Element(root, f.Tag, meta.*f.Field) == Found::Unclosed) {
      meta.Problem = TextWith(sMetaUnclosed, language, {f.Tag});
      // A Problem goes with an empty Id, even when the id was read before a later tag proved
      // unclosed.
      meta.Id.clear();
      return meta;
    }
  if (meta.Id.empty()) meta.Problem = Text(sMetaNoId, language);
  return meta;
}

int CompareVersions(std::string_view a, std::string_view b) {
  const auto nextPart = [](std::string_view& text) {
    const std::size_t dot = text.find('.');
    const std::string_view part = text.substr(0, dot);
    text = dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
    return part;
  };
  a = Trimmed(a);
  b = Trimmed(b);
  while (!a.empty() || !b.empty()) {
    const std::string_view pa = nextPart(a), pb = nextPart(b);
    std::uint64_t na = 0, nb = 0;
    const auto ra = std::from_chars(pa.data(), pa.data() + pa.size(), na);
    const auto rb = std::from_chars(pb.data(), pb.data() + pb.size(), nb);
    // A part that has run out counts as 0, which makes "1.26" equal "1.26.0". A number too large
    // for 64 bits fails here and is compared as text.
    const bool numA = pa.empty() || (ra.ec == std::errc() && ra.ptr == pa.data() + pa.size());
    const bool numB = pb.empty() || (rb.ec == std::errc() && rb.ptr == pb.data() + pb.size());
    if (numA && numB) {
      if (na != nb) return na < nb ? -1 : 1;
    } else if (numA != numB) {
      return numA ? -1 : 1;
    } else if (const int c = pa.compare(pb); c != 0) {
      return c < 0 ? -1 : 1;
    }
  }
  return 0;
}

bool IsVersionFolderName(std::string_view name) {
  bool dot = false, digit = false;
  for (const char c : name) {
    if (c == '.') {
      if (!digit) return false;
      dot = true;
      digit = false;
    } else if (c >= '0' && c <= '9') {
      digit = true;
    } else {
      return false;
    }
  }
  return dot && digit;
}

}  // namespace zelvar
