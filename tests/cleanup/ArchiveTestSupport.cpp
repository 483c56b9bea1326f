/*
 * Makes input files for the archive tests and inspects the finished archives by running zipinfo,
 * unzip and 7z in a shell and reading what they print. The tools are separate from the code under
 * test, so a mistake in the writer is not hidden by the same mistake in a reader.
 */
#include "tests/cleanup/ArchiveTestSupport.h"

#include <fstream>
#include <random>
#include <sstream>

namespace zelvar::test {

namespace fs = std::filesystem;

void WriteFile(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadFile(const std::string& path) { return ReadWholeFile(path); }

std::string CompressibleText(std::size_t bytes) {
  // The number runs from 0 to 96 and then repeats, so the lines differ a little but hold long
  // repeats. The last line is cut to reach the exact size.
  std::string text;
  for (int line = 0; text.size() < bytes; ++line)
    text += "2024-03-05 12:34:56 INFO [battle] vehicle " + std::to_string(line % 97) + " loaded\n";
  text.resize(bytes);
  return text;
}

std::string RandomBytes(std::size_t bytes, std::uint32_t seed) {
  // The standard fixes the output of mt19937, so one seed gives the same bytes on every run.
  std::mt19937 random(seed);
  std::string data(bytes, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

RCommandResult RunCommand(const std::string& command) { return RunShellCommand(command + " 2>&1"); }

std::map<std::string, RZipEntry> ZipEntries(const std::string& zip) {
  std::map<std::string, RZipEntry> entries;
  const RCommandResult listing = RunCommand("zipinfo -s " + ShellQuoted(zip));
  if (listing.ExitCode != 0) return entries;
  std::istringstream lines(listing.Output);
  std::string line;
  while (std::getline(lines, line)) {
    // mode version os size type method date time name (the name may hold blanks)
    std::istringstream fields(line);
    std::string mode, version, os, size, type, method, date, time;
    if (!(fields >> mode >> version >> os >> size >> type >> method >> date >> time)) continue;
    // An entry has a version such as 3.0 here. In a summary like "12 files, 34 bytes ..." the
    // second word is "files,", which has no dot.
    if (version.find('.') == std::string::npos) continue;  // the header and summary lines
    std::string name;
    // Reading the rest of the line, and not one more word, keeps blanks inside the name.
    std::getline(fields >> std::ws, name);
    // Two entries of the same name would collapse into one key here, while ZipNames would list
    // both.
    entries[name] = RZipEntry{mode, method};
  }
  return entries;
}

std::vector<std::string> ZipNames(const std::string& zip) {
  std::vector<std::string> names;
  const RCommandResult listing = RunCommand("zipinfo -1 " + ShellQuoted(zip));
  std::istringstream lines(listing.Output);
  std::string line;
  while (std::getline(lines, line))
    if (!line.empty()) names.push_back(line);
  return names;
}

::testing::AssertionResult ArchiveIsSound(const std::string& zip) {
  const RCommandResult unzip = RunCommand("unzip -t " + ShellQuoted(zip));
  if (unzip.ExitCode != 0) return ::testing::AssertionFailure() << "unzip -t:\n" << unzip.Output;
  const RCommandResult sevenZip = RunCommand("7z t " + ShellQuoted(zip));
  // The exit code and the closing message must both agree before the archive counts as sound.
  if (sevenZip.ExitCode != 0 || sevenZip.Output.find("Everything is Ok") == std::string::npos)
    return ::testing::AssertionFailure() << "7z t:\n" << sevenZip.Output;
  return ::testing::AssertionSuccess();
}

std::vector<std::string> OtherFiles(const std::string& folder, const std::string& name) {
  std::vector<std::string> others;
  // Only the top level of the folder is listed, subfolders by name included. A missing folder
  // throws.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename() != name) others.push_back(entry.path().filename().string());
  return others;
}

}  // namespace zelvar::test
