#include "winui/Win32Window.h"

#include "winui/MainWindow.h"
#include "winui/MessagePump.h"
#include "winui/WinUserInterface.h"

#include <commctrl.h>
#include <objbase.h>

namespace zelvar {

// The options were the console road's; an unreadable command line it handed back has been
// told there, so the window opens as on a double click.
int RunWin32Window(int, char**, RRunContext& context) {
  // The file dialogs are COM objects of the window's thread.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES | ICC_PROGRESS_CLASS |
                                                     ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES | ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&controls);
  int code = 0;
  {
    winui::TWinUserInterface ui;
    winui::TWinMain window(context);
    ui.Owner = window.Handle();
    window.Show();
    code = winui::RunMessageLoop();
  }
  if (SUCCEEDED(com)) CoUninitialize();
  return code;
}

}  // namespace zelvar
