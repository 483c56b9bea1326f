/*
 * Shows an information box with an OK button, waits until it closes and reports whether it
 * appeared.
 */
#include "platform/NoticeBox.h"

#include "platform/win32/WideText.h"

#include <windows.h>

namespace zelvar {

bool ShowNoticeBox(const std::string& caption, const std::string& text) {
  return MessageBoxW(nullptr, Wide(text).c_str(), Wide(caption).c_str(),
                     MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND) != 0;
}

}  // namespace zelvar
