/*
 * Puts the program's messages and questions on screen as task dialogs and turns the pressed button
 * into an answer. Each public method picks a kind and its buttons and calls Box, which runs
 * BoxHere on the thread that made the object, sending the call through a hidden relay window when
 * it comes from another. Ask and its relatives then map the button id with AnswerOf, and the
 * action methods map it to an index.
 */
#include "winui/WinUserInterface.h"

#include "winui/Mnemonics.h"
#include "winui/Wide.h"

#include <commctrl.h>

namespace zelvar::winui {
namespace {

constexpr UINT kRunHere = WM_APP + 1;
// Ids for extra buttons start well above the standard ones such as IDOK and IDCANCEL, so a pressed
// id tells the two apart.
constexpr int kFirstExtra = 100;

struct RCall {
  std::function<void()> Run;
};

// Lives on the stack of BoxHere, which is enough because the dialog call returns only after the
// box has closed.
struct RBoxContext {
  TWinUserInterface* Self;
  RShownBox Shown;
  const std::function<void(HWND, const RShownBox&)>* Told;
};

// Reports the box once it exists, if a listener is set. S_OK for the other events lets a pressed
// button close the box as usual.
HRESULT CALLBACK BoxEvents(HWND box, UINT event, WPARAM, LPARAM, LONG_PTR data) {
  auto* context = reinterpret_cast<RBoxContext*>(data);
  if (event == TDN_CREATED && context->Told != nullptr && *context->Told) (*context->Told)(box, context->Shown);
  return S_OK;
}

// Texts written for Windows carry "\r\n"; others a line feed alone.
std::wstring BoxText(const std::string& text) {
  std::wstring wide;
  for (const wchar_t c : W(text)) {
    // Dropping each "\r" and putting one before each "\n" gives "a\r\nb" for both "a\nb" and
    // "a\r\nb", with nothing doubled.
    if (c == L'\r') continue;
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  return wide;
}

}  // namespace

TWinUserInterface::TWinUserInterface() : thread_(GetCurrentThreadId()) {
  WNDCLASSW relay{};
  relay.lpfnWndProc = Relay;
  relay.hInstance = GetModuleHandleW(nullptr);
  relay.lpszClassName = L"ZelvarUiRelay";
  RegisterClassW(&relay);
  // A message-only window: it is never seen, and messages sent to it run on the thread that
  // creates it here.
  relay_ = CreateWindowExW(0, relay.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, relay.hInstance, nullptr);
  SetUserInterface(this);
}

TWinUserInterface::~TWinUserInterface() {
  // Uninstalled before the relay goes, so callers no longer find this object while it is being
  // taken down.
  SetUserInterface(nullptr);
  if (relay_ != nullptr) DestroyWindow(relay_);
}

LRESULT CALLBACK TWinUserInterface::Relay(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kRunHere) {
    reinterpret_cast<RCall*>(l)->Run();
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

int TWinUserInterface::Box(const std::string& kind, const std::string& text, int commonButtons,
                           const std::vector<std::string>& extras) {
  // On the own thread no relay is needed. Without a relay window the box runs on the calling
  // thread.
  if (GetCurrentThreadId() == thread_ || relay_ == nullptr) return BoxHere(kind, text, commonButtons, extras);
  // The window's thread pumps while work runs off it, so the call is taken there.
  int answer = IDCANCEL;
  // The call refers to locals of this function. SendMessageW returns only once the relay has run
  // it, so they are still alive; a posted message would outlive them. If sending fails, the answer
  // stays IDCANCEL.
  RCall call{[&] { answer = BoxHere(kind, text, commonButtons, extras); }};
  SendMessageW(relay_, kRunHere, 0, reinterpret_cast<LPARAM>(&call));
  return answer;
}

int TWinUserInterface::BoxHere(const std::string& kind, const std::string& text, int commonButtons,
                               const std::vector<std::string>& extras) {
  RBoxContext context{this, {kind, text, {}, extras}, &Shown};
  const std::wstring content = BoxText(text);
  std::vector<std::wstring> captions;
  for (const std::string& e : extras) captions.push_back(W(e));
  // OK keeps its own letter; the extra buttons take theirs beside it.
  captions = WithMnemonics(captions, L"o");
  // The buttons point into the strings of captions, so captions must not change from here until
  // the dialog has closed.
  std::vector<TASKDIALOG_BUTTON> buttons;
  for (std::size_t i = 0; i < captions.size(); ++i) {
    // Two extras get the ids 100 and 101, in the order they were given.
    buttons.push_back({kFirstExtra + static_cast<int>(i), captions[i].c_str()});
    context.Shown.Buttons.push_back(kFirstExtra + static_cast<int>(i));
  }
  for (const auto& [flag, id] : {std::pair{TDCBF_YES_BUTTON, IDYES}, std::pair{TDCBF_NO_BUTTON, IDNO},
                                 std::pair{TDCBF_CANCEL_BUTTON, IDCANCEL}, std::pair{TDCBF_OK_BUTTON, IDOK}})
    if ((commonButtons & flag) != 0) context.Shown.Buttons.push_back(id);

  TASKDIALOGCONFIG config{};
  config.cbSize = sizeof config;
  // An owner that has been destroyed is treated as none.
  config.hwndParent = Owner != nullptr && IsWindow(Owner) ? Owner : nullptr;
  config.hInstance = GetModuleHandleW(nullptr);
  // Esc answers as closing the box does: No, Cancel or OK.
  config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW | TDF_SIZE_TO_CONTENT;
  config.dwCommonButtons = commonButtons;
  config.pszWindowTitle = L"Zelvar";
  config.pszContent = content.c_str();
  config.cButtons = static_cast<UINT>(buttons.size());
  config.pButtons = buttons.empty() ? nullptr : buttons.data();
  // OK is the default even when extra buttons stand beside it, so Enter doesn't start an action. 0
  // leaves the choice to the dialog.
  config.nDefaultButton = (commonButtons & TDCBF_OK_BUTTON) != 0    ? IDOK
                          : (commonButtons & TDCBF_YES_BUTTON) != 0 ? IDYES
                                                                    : 0;
  // The kind "message" matches no branch and so has no icon.
  if (kind == "error") {
    config.pszMainIcon = TD_ERROR_ICON;
  } else if (kind == "warning") {
    config.pszMainIcon = TD_WARNING_ICON;
  } else if (kind == "info") {
    config.pszMainIcon = TD_INFORMATION_ICON;
  } else if (kind == "question") {
    // Task dialogs have no ready-made question icon, so the system's is loaded as a handle, which
    // the flag announces. It is shared and needs no freeing.
    config.dwFlags |= TDF_USE_HICON_MAIN;
    config.hMainIcon = LoadIconW(nullptr, IDI_QUESTION);
  }
  config.pfCallback = BoxEvents;
  config.lpCallbackData = reinterpret_cast<LONG_PTR>(&context);
  int pressed = IDCANCEL;
  if (FAILED(TaskDialogIndirect(&config, &pressed, nullptr, nullptr))) {
    // Without the common controls' version 6 there are no task dialogs: a message box.
    UINT type = (commonButtons & TDCBF_CANCEL_BUTTON) != 0 && (commonButtons & TDCBF_YES_BUTTON) != 0 ? MB_YESNOCANCEL
                : (commonButtons & TDCBF_YES_BUTTON) != 0                                             ? MB_YESNO
                                                                                                      : MB_OK;
    type |= kind == "error"      ? MB_ICONERROR
            : kind == "warning"  ? MB_ICONWARNING
            : kind == "question" ? MB_ICONQUESTION
                                 : MB_ICONINFORMATION;
    pressed = MessageBoxW(config.hwndParent, content.c_str(), L"Zelvar", type);
  }
  return pressed;
}

void TWinUserInterface::ShowError(const std::string& text) { Box("error", text, TDCBF_OK_BUTTON); }
void TWinUserInterface::ShowMessage(const std::string& text) { Box("message", text, TDCBF_OK_BUTTON); }
void TWinUserInterface::ShowInfo(const std::string& text) { Box("info", text, TDCBF_OK_BUTTON); }
void TWinUserInterface::ShowWarning(const std::string& text) { Box("warning", text, TDCBF_OK_BUTTON); }

namespace {

// Closing a Yes/No box gives IDCANCEL, which counts as No here; it is Cancel only where that
// button was offered.
Answer AnswerOf(int pressed, Buttons buttons) {
  if (pressed == IDYES) return Answer::Yes;
  if (pressed == IDCANCEL && buttons == Buttons::YesNoCancel) return Answer::Cancel;
  return Answer::No;
}

int CommonOf(Buttons buttons) {
  return TDCBF_YES_BUTTON | TDCBF_NO_BUTTON | (buttons == Buttons::YesNoCancel ? TDCBF_CANCEL_BUTTON : 0);
}

}  // namespace

Answer TWinUserInterface::Ask(const std::string& text, Buttons buttons) {
  return AnswerOf(Box("question", text, CommonOf(buttons)), buttons);
}
Answer TWinUserInterface::AskError(const std::string& text) {
  return AnswerOf(Box("error", text, CommonOf(Buttons::YesNo)), Buttons::YesNo);
}
Answer TWinUserInterface::AskWarning(const std::string& text, Buttons buttons) {
  return AnswerOf(Box("warning", text, CommonOf(buttons)), buttons);
}
bool TWinUserInterface::ShowInfoWithAction(const std::string& text, const std::string& action) {
  // The single action has index 0, so any other result means it was not chosen.
  return ShowInfoWithActions(text, {action}) == 0;
}
int TWinUserInterface::ShowInfoWithActions(const std::string& text, const std::vector<std::string>& actions) {
  const int pressed = Box("info", text, TDCBF_OK_BUTTON, actions);
  // With two actions, 101 gives 1, while OK or closing the box falls outside 100 to 101 and gives
  // -1.
  return pressed >= kFirstExtra && pressed < kFirstExtra + static_cast<int>(actions.size()) ? pressed - kFirstExtra
                                                                                            : -1;
}

}  // namespace zelvar::winui
