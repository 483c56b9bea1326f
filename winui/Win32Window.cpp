#include "winui/Win32Window.h"

#include "console/ExitCodes.h"
#include "core/Texts.h"
#include "platform/NoticeBox.h"
#include "platform/Paths.h"
#include "platform/WinePrefix.h"

namespace zelvar {

// Until the window is drawn here: a box that tells how to use the console program, so a
// double click still shows the player something.
int RunWin32Window(int, char**) {
  ShowNoticeBox("Zelvar", TextWith(sConsoleOnlyNotice, {NativeToWindows({}, ExecutableDir())}));
  return kExitNoWindow;
}

}  // namespace zelvar
