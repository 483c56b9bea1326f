// What keeps a test from its Windows run: an open fault of the Windows build, named once
// here so that whoever mends it finds every test it frees (grep the name), or a thing that
// Windows does not have. ZELVAR_SKIP_ON_WINDOWS(reason) skips the test there only.
#pragma once

#include <gtest/gtest.h>

#ifdef _WIN32
#define ZELVAR_SKIP_ON_WINDOWS(reason) GTEST_SKIP() << (reason)
#else
#define ZELVAR_SKIP_ON_WINDOWS(reason) static_cast<void>(reason)
#endif

namespace zelvar::test::on_windows {

// Open faults: none at present. A case that must wait on one names it here.

// What Windows does not have.
inline constexpr const char* kWinePrefixPlaces =
    "the case names a Wine prefix's places (its drive links, the demo's own drive C); the Windows world rule "
    "has its table of Windows path forms in tests/platform/win32";
inline constexpr const char* kNoGameCache =
    "on Windows the game cache is the user's own roaming folder, which a test leaves alone";
inline constexpr const char* kNoSignals = "on Windows Ctrl-C reaches a program through its console, not by raise()";
inline constexpr const char* kNoSuchNames = "Windows names cannot hold a backslash, a line feed or bytes of no text";

}  // namespace zelvar::test::on_windows
