// What the computer is: for the error report and the usage statistics. Every function
// gives text (or a number) and never throws; a failure gives its fallback.
// The description and version of an executable are GetFileInfo and GetFileVersionString
// (platform/PeVersion.h).
#pragma once

#include <cstdint>
#include <string>

namespace zelvar {

// The system's product name (e.g. "Debian GNU/Linux 12 (bookworm)"); empty when unknown.
std::string GetOSName();
// The kernel's release and build (e.g. "6.1.0-18-amd64 #1 SMP ..."); empty when unknown.
std::string GetOSVersion();
// "x64" on a 64-bit system, else "x86"; empty when unknown.
std::string GetOSBits();
// The system's root folder with the separator.
std::string GetSystemRoot();
// The English name of the system's language (e.g. "Russian"); empty when unknown.
std::string GetSystemLanguageName();
// The abbreviated language of the keyboard layout, upper-case (e.g. "RUS", "ENU");
// "n/a" when the layout gives none.
std::string GetKeyboardLanguage();
// The user's decimal separator.
std::string GetDecimalSeparator();
// True when the program runs with the administrator's (root's) rights.
bool IsAdmin();
// "Admin" or "User".
std::string GetUserType();
// The number of processors; 1 when unknown.
std::uint16_t GetCPUCount();
// The processor's name and its clock in MHz as decimal text; empty when unknown.
std::string GetCPUName(int index);
std::string GetCPUSpeed(int index);
// Total and available physical memory, "%d Mb"; "Unknown" when the system does not tell.
std::string GetMemorySize();
std::string GetAvailMemorySize();

}  // namespace zelvar
