// SHA-256 against the standard's own examples, against sha256sum at every length around a
// block's end (where the padding changes), and piece by piece.
#include "core/Sha256.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/ShellCommand.h"
#include "tests/support/TempTree.h"

namespace zelvar {
namespace {

TEST(Sha256, GivesTheStandardsExamples) {
  // Message is a std::string so that its length goes with it and the million letters can be built
  // in place.
  struct RCase {
    std::string Message;
    const char* Digest;
  };
  const RCase cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  // A failure prints the length, which tells the cases apart without a million letters in the log.
  for (const RCase& c : cases) EXPECT_EQ(Sha256Hex(c.Message.data(), c.Message.size()), c.Digest) << c.Message.size();
}

TEST(Sha256, AgreesWithSha256sumAroundTheBlockEnds) {
  test::TempTree tree;
  // Padding adds at least nine bytes, a marker and the eight-byte bit length. 55 + 9 = 64 still
  // fills one block, while 56 needs a second; 119 and 120 are the same edge one block later.
  for (std::size_t length : {1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    std::string bytes(length, '\0');
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<char>((i * 131 + length) & 0xFF);
    const std::string file = tree.File("m" + std::to_string(length), bytes);
    const test::RCommandResult judge = test::RunShellCommand("sha256sum " + test::ShellQuoted(test::JudgePath(file)));
    ASSERT_EQ(judge.ExitCode, 0);
    // sha256sum prints the file's name after the digest, so only the 64 hex digits are compared.
    EXPECT_EQ(Sha256Hex(bytes.data(), bytes.size()), judge.Output.substr(0, 64)) << length;
  }
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string bytes(10007, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  const std::string whole = Sha256Hex(bytes.data(), bytes.size());
  // 10007 is divisible by none of these sizes but 1, so the other runs end with a short piece:
  // 4096 leaves 1815 bytes.
  for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 4096u}) {
    TSha256 hash;
    for (std::size_t at = 0; at < bytes.size(); at += piece)
      hash.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
    EXPECT_EQ(hash.HexDigest(), whole) << piece;
  }
}

}  // namespace
}  // namespace zelvar
