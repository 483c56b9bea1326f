/*
 * Checks the table of texts in Russian (language 0) and English (language 1). One sweep compares
 * the two languages of every entry by their formatting, with Count and HasCyrillic as its helpers.
 * The other tests take chosen entries and check their wording, the filling of placeholders, the
 * publisher's variants and an id past the end. The language is an argument of each call, so no
 * test depends on a setting left by another.
 */
#include "core/Language.h"
#include "core/Texts.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace zelvar {
namespace {

// Counts occurrences that do not overlap, as the search goes on behind each match. The searched
// text must not be empty: an empty match would never move the position and the loop would not end.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
  return n;
}

// The loop has no step of its own: DecodeUtf8 moves pos past the character it reads. The range
// runs from А to я; Ё (0x0401) and ё (0x0451) lie outside it and do not count.
bool HasCyrillic(const std::string& text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t c = DecodeUtf8(text, pos);
    if (c >= 0x0410 && c <= 0x044F) return true;
  }
  return false;
}

// What the code formats into a text or places around it must be the same in both
// languages, or one language shows a wrong or missing value.
TEST(TextTable, BothLanguagesCarryTheSameFormattingAndAreTranslated) {
  for (int i = 0; i < kTextCount; ++i) {
    const auto id = static_cast<TextId>(i);
    const std::string& ru = Text(id, 0);
    const std::string& en = Text(id, 1);
    SCOPED_TRACE("entry " + std::to_string(i) + ": " + en);
    // These two must stop the test, not just report, because front() and back() below need a text
    // that is not empty.
    ASSERT_FALSE(ru.empty());
    ASSERT_FALSE(en.empty());
    EXPECT_TRUE(IsValidUtf8(ru));
    EXPECT_TRUE(IsValidUtf8(en));
    EXPECT_TRUE(HasCyrillic(ru)) << ru;
    EXPECT_NE(ru, en);
    // Both counts are needed: "%s" against "%d" has equally many percent signs, and only the
    // second count tells them apart.
    EXPECT_EQ(Count(ru, "%"), Count(en, "%"));
    EXPECT_EQ(Count(ru, "%s"), Count(en, "%s"));
    EXPECT_EQ(Count(ru, "\r\n"), Count(en, "\r\n"));
    // A blank at either end separates the text from what is placed beside it, so both languages
    // must have it or lack it alike.
    EXPECT_EQ(ru.front() == ' ', en.front() == ' ');
    EXPECT_EQ(ru.back() == ' ', en.back() == ' ');
  }
}

// Paths in the texts use the separator of the system they are shown on.
#ifdef _WIN32
const std::string kSep = "\\";
#else
const std::string kSep = "/";
#endif

TEST(TextTable, FixedTextsStandAsGiven) {
  struct Case {
    TextId id;
    std::string russian;
    std::string english;
  };
  const Case cases[] = {
      {sVersionLine, "Версия: %s", "Version: %s"},
      {sClientCorrupted, "Клиент повреждён, запустите проверку игры",
       "\xD0\xA1"
       "lient is corrupted, run the game check"},
      {sBackupCompression, "Сжатие бэкапа... ", "Backup compression... "},
      {sFileNotFound, "Файл %s не найден!", "File %s not found!"},
      {sOptions, " Параметры: ", " Options: "},
      {sOpenModsFolder, "Открыть папку \"mods" + kSep + "\"", "Open \"mods" + kSep + "\" directory"},
      {sKeepPreferences, "Сохранять \"preferences.xml\" и \"xvm" + kSep + "tokens\"",
       "Store \"preferences.xml\" and \"xvm" + kSep + "tokens\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Text(c.id, 0), c.russian);
    EXPECT_EQ(Text(c.id, 1), c.english);
  }
  EXPECT_TRUE(Text(sSettingsReadError, 1).ends_with(". Will be loaded default settings.\r\n\r\nError: "));
  EXPECT_NE(Text(sPathHint, 1).find("\"Scan\" button or drag it"), std::string::npos);
  EXPECT_TRUE(Text(sSettingsReadError, 0).ends_with("Будут загружены настройки по умолчанию.\r\n\r\nОшибка: "));
}

// Values go in order, and a value that holds "%s" itself is not filled in again.
TEST(TextTable, TextWithFillsEachPlaceholderOnceInOrder) {
  EXPECT_EQ(TextWith(sFileNotFound, kEnglish, {"%s.exe"}), "File %s.exe not found!");
  const std::string both = TextWith(sServerListsMismatch, kEnglish, {"1.0 %s", "2.0", "ignored"});
  EXPECT_NE(both.find("In the folder: 1.0 %s\r\nOn the server: 2.0\r\n"), std::string::npos) << both;
  EXPECT_EQ(both.find("ignored"), std::string::npos);
  // With too few values the placeholder stays visible in the text.
  EXPECT_EQ(TextWith(sVersionLine, kEnglish, {}), "Version: %s");
}

// A Lesta client's texts name Lesta, its server and its folder; nothing of Wargaming's is left.
TEST(TextTable, PublisherTextsNameTheClientsOwnPublisher) {
  for (const unsigned language : {0u, 1u})
    for (const TextId id : {sServerDownloadFailed, sKeepPreferencesHint, sLaunchGameCenterHint}) {
      // The flag true asks for Lesta's wording; with false, the result below must equal the plain
      // entry of the table.
      const std::string lesta = PublisherText(id, true, language);
      EXPECT_NE(lesta.find("Lesta"), std::string::npos) << lesta;
      for (const char* wargaming : {"WG ", "WG.", "Wargaming", "WorldOfTanks"})
        EXPECT_EQ(lesta.find(wargaming), std::string::npos) << lesta;
      EXPECT_EQ(PublisherText(id, false, language), Text(id, language));
    }
  EXPECT_NE(PublisherText(sKeepPreferencesHint, true, 1).find("MirTankov"), std::string::npos);
  // An entry that names no publisher reads the same for a Lesta client.
  EXPECT_EQ(PublisherText(sScan, true, 1), "Scan");
}

TEST(TextTable, TheLanguageGivenChoosesTheText) {
  EXPECT_EQ(Text(sScan, kRussian), "Сканировать");
  EXPECT_EQ(Text(sScan, kEnglish), "Scan");
  // kTextCount is one past the last entry, and such an id must give an empty text in either
  // language.
  for (const unsigned language : {kRussian, kEnglish}) EXPECT_EQ(Text(static_cast<TextId>(kTextCount), language), "");
}

}  // namespace
}  // namespace zelvar
