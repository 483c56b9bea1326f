#include "winui/RestoreWindow.h"

#include "winui/Dpi.h"
#include "winui/Fonts.h"
#include "winui/Hints.h"
#include "winui/MessagePump.h"
#include "winui/Mnemonics.h"
#include "winui/Modal.h"
#include "winui/Wide.h"

#include <commctrl.h>

#include <utility>
#include <vector>

namespace zelvar::winui {
namespace {

constexpr UINT_PTR kTickTimer = 1;
constexpr int kTickMs = 50;  // often enough to look live
constexpr int kListId = 10;

class TRestoreWindow {
 public:
  TRestoreWindow(HWND owner, RRestoreRequest request, unsigned language, TRestoreLogic::TRestoreRunner run)
      : owner_(owner), logic_(std::move(request), language, std::move(run)) {
    window_ = MakeOwnedWindow(L"ZelvarRestore", Proc, owner, L"", WS_OVERLAPPEDWINDOW & ~WS_MINIMIZEBOX,
                              WS_EX_CONTROLPARENT | WS_EX_DLGMODALFRAME, this);
    dpi_ = DpiOf(owner);
    fonts_.Make(dpi_);
    note_ = Child(L"STATIC", SS_LEFT | SS_NOPREFIX, 0);
    list_ = Child(WC_LISTVIEWW, WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS, kListId,
                  WS_EX_CLIENTEDGE);
    ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
    progress_ = Child(PROGRESS_CLASSW, 0, 0);
    progressText_ = Child(L"STATIC", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0);
    restore_ = Child(L"BUTTON", WS_TABSTOP | BS_DEFPUSHBUTTON, kRestoreButtonId);
    stop_ = Child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kStopRestoreButtonId);
    close_ = Child(L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, kCloseRestoreButtonId);
    hints_.Create(window_, 0);
    hints_.SetSource(list_, [this] { return HintAtPointer(); });
    const RRestoreState& state = logic_.State();
    for (int column = 0; column < 2; ++column) {
      const std::wstring caption = W(column == 0 ? state.WhatColumn : state.SizeColumn);
      LVCOLUMNW c{};
      c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
      c.fmt = column == 0 ? LVCFMT_LEFT : LVCFMT_RIGHT;
      c.cx = Scaled(column == 0 ? 600 : 110, dpi_);
      c.pszText = const_cast<wchar_t*>(caption.c_str());
      ListView_InsertColumn(list_, column, &c);
    }
    CentreOver(window_, owner, RECT{0, 0, Scaled(760, dpi_), Scaled(480, dpi_)}, WS_OVERLAPPEDWINDOW,
               WS_EX_DLGMODALFRAME, dpi_);
    Draw();
  }
  ~TRestoreWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }

  HWND Handle() const { return window_; }
  const TRestoreLogic& Logic() const { return logic_; }

  void Run(const std::function<void(HWND, const TRestoreLogic&)>& seen) {
    TModalScope modal(owner_);
    ShowWindow(window_, SW_SHOW);
    SetTimer(window_, kTickTimer, kTickMs, nullptr);
    if (seen) seen(window_, logic_);
    PumpUntil([this] { return closed_; });
    KillTimer(window_, kTickTimer);
    ShowWindow(window_, SW_HIDE);
  }

 private:
  HWND Child(const wchar_t* type, DWORD style, int id, DWORD exStyle = 0) {
    return MakeChild(window_, type, style, id, fonts_.Normal(), exStyle);
  }

  // A row of the list: a group's caption (line -1) or one of its lines.
  struct RRow {
    std::size_t Group;
    int Line;
  };

  void Rows() {
    rows_.clear();
    const RRestoreState& state = logic_.State();
    for (std::size_t g = 0; g < state.Groups.size(); ++g) {
      if (state.Groups[g].Lines.empty()) continue;
      rows_.push_back({g, -1});
      for (std::size_t i = 0; i < state.Groups[g].Lines.size(); ++i) rows_.push_back({g, static_cast<int>(i)});
    }
  }

  std::wstring HintAtPointer() const {
    POINT at;
    GetCursorPos(&at);
    ScreenToClient(list_, &at);
    LVHITTESTINFO hit{};
    hit.pt = at;
    const int row = ListView_HitTest(list_, &hit);
    if (row < 0 || row >= static_cast<int>(rows_.size())) return {};
    const RRestoreGroup& group = logic_.State().Groups[rows_[static_cast<std::size_t>(row)].Group];
    const int line = rows_[static_cast<std::size_t>(row)].Line;
    return W(line < 0 ? group.Hint : group.Lines[static_cast<std::size_t>(line)].Hint);
  }

  void Draw() {
    const RRestoreState& state = logic_.State();
    SetText(window_, W(state.Title));
    SetText(note_, W(state.Note));
    std::size_t count = 0;
    for (const RRestoreGroup& g : state.Groups) count += g.Lines.empty() ? 0 : g.Lines.size() + 1;
    if (count != rows_.size()) {
      Rows();
      ListView_SetItemCountEx(list_, static_cast<int>(rows_.size()), LVSICF_NOSCROLL | LVSICF_NOINVALIDATEALL);
      InvalidateRect(list_, nullptr, FALSE);
    }
    ShowWindow(progress_, state.Working ? SW_SHOWNA : SW_HIDE);
    ShowWindow(progressText_, state.Working ? SW_SHOWNA : SW_HIDE);
    if (state.Working) {
      // A busy bar until the step knows its size.
      const LONG_PTR style = GetWindowLongPtrW(progress_, GWL_STYLE);
      const bool marquee = state.Permille < 0;
      if (marquee != ((style & PBS_MARQUEE) != 0)) {
        SetWindowLongPtrW(progress_, GWL_STYLE,
                          marquee ? style | PBS_MARQUEE : style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
        SendMessageW(progress_, PBM_SETMARQUEE, marquee, 30);
        SendMessageW(progress_, PBM_SETRANGE32, 0, 1000);
      }
      if (!marquee) SendMessageW(progress_, PBM_SETPOS, static_cast<WPARAM>(state.Permille), 0);
      SetText(progressText_, W(state.ProgressText));
    }
    const std::vector<std::wstring> captions =
        WithMnemonics({W(state.Restore.Caption), W(state.Stop.Caption), W(state.Close.Caption)});
    const std::pair<HWND, const RRestoreButton*> buttons[] = {
        {restore_, &state.Restore}, {stop_, &state.Stop}, {close_, &state.Close}};
    for (std::size_t i = 0; i < 3; ++i) {
      SetText(buttons[i].first, captions[i]);
      if ((IsWindowEnabled(buttons[i].first) != FALSE) != buttons[i].second->Enabled)
        EnableWindow(buttons[i].first, buttons[i].second->Enabled);
    }
    if (state.Closed) closed_ = true;
    Layout();
  }

  static void SetText(HWND window, const std::wstring& text) {
    wchar_t now[2048] = {};
    GetWindowTextW(window, now, 2048);
    if (text != now) SetWindowTextW(window, text.c_str());
  }

  void Layout() {
    RECT client;
    GetClientRect(window_, &client);
    const int m = Scaled(8, dpi_), gap = Scaled(6, dpi_);
    const int line = TextSize(fonts_.Normal(), L"Ag").cy;
    const int button = line + Scaled(10, dpi_);
    wchar_t note[4096] = {};
    GetWindowTextW(note_, note, 4096);
    const int noteHeight = TextSize(fonts_.Normal(), note, client.right - 2 * m).cy;
    MoveWindow(note_, m, m, client.right - 2 * m, noteHeight, TRUE);
    const int bottom = client.bottom - m - button;
    MoveWindow(list_, m, m + noteHeight + gap, client.right - 2 * m, bottom - gap - (m + noteHeight + gap), TRUE);
    int x = client.right - m;
    for (HWND b : {close_, stop_, restore_}) {
      wchar_t caption[256] = {};
      GetWindowTextW(b, caption, 256);
      const int w =
          std::max(Scaled(88, dpi_), static_cast<int>(CaptionSize(fonts_.Normal(), caption).cx) + Scaled(24, dpi_));
      x -= w;
      MoveWindow(b, x, bottom, w, button, TRUE);
      x -= gap;
    }
    const int progressWidth = std::max(0, x - m - gap);
    MoveWindow(progress_, m, bottom + (button - line) / 2, progressWidth / 2, line, TRUE);
    MoveWindow(progressText_, m + progressWidth / 2 + gap, bottom + (button - line) / 2, progressWidth / 2 - gap, line,
               TRUE);
  }

  void Tick() {
    // The summary comes up from within a tick; the timer must not tick into it again.
    if (ticking_) return;
    struct RTicking {
      bool& Flag;
      ~RTicking() { Flag = false; }
    };
    ticking_ = true;
    const RTicking reset{ticking_};
    logic_.Tick();
    Draw();
  }

  bool OnNotify(const NMHDR* header, LRESULT& result) {
    if (hints_.OnNotify(header)) return true;
    if (header->hwndFrom != list_) return false;
    const RRestoreState& state = logic_.State();
    if (header->code == LVN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(const_cast<NMHDR*>(header));
      const int row = info->item.iItem;
      if (row < 0 || row >= static_cast<int>(rows_.size())) return true;
      const RRow& r = rows_[static_cast<std::size_t>(row)];
      const RRestoreGroup& group = state.Groups[r.Group];
      if ((info->item.mask & LVIF_TEXT) != 0) {
        shown_ = r.Line < 0 ? (info->item.iSubItem == 0 ? W(group.Caption) : std::wstring())
                            : W(info->item.iSubItem == 0 ? group.Lines[static_cast<std::size_t>(r.Line)].Text
                                                         : group.Lines[static_cast<std::size_t>(r.Line)].Size);
        info->item.pszText = const_cast<wchar_t*>(shown_.c_str());
      }
      if ((info->item.mask & LVIF_INDENT) != 0) info->item.iIndent = r.Line < 0 ? 0 : 1;
      return true;
    }
    if (header->code == NM_CUSTOMDRAW) {
      auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(const_cast<NMHDR*>(header));
      if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
        return true;
      }
      if (draw->nmcd.dwDrawStage != CDDS_ITEMPREPAINT) return false;
      const auto row = static_cast<std::size_t>(draw->nmcd.dwItemSpec);
      result = CDRF_DODEFAULT;
      if (row >= rows_.size()) return true;
      const RRow& r = rows_[row];
      if (r.Line < 0) {
        SelectObject(draw->nmcd.hdc, fonts_.Bold());
        result = CDRF_NEWFONT;
        return true;
      }
      const ERestoreLineKind kind = state.Groups[r.Group].Lines[static_cast<std::size_t>(r.Line)].Kind;
      if (kind == ERestoreLineKind::Conflict) draw->clrText = RGB(0x80, 0, 0);
      if (kind == ERestoreLineKind::Refused) draw->clrText = GetSysColor(COLOR_GRAYTEXT);
      return true;
    }
    return false;
  }

  void Close() {
    if (logic_.State().Closed || logic_.ClosePressed()) closed_ = true;
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM w, LPARAM l) {
    auto* self = WindowObject<TRestoreWindow>(window, message, l);
    if (self == nullptr) return DefWindowProcW(window, message, w, l);
    switch (message) {
      case WM_SIZE: self->Layout(); return 0;
      case WM_TIMER:
        if (w == kTickTimer) self->Tick();
        return 0;
      case WM_COMMAND:
        switch (LOWORD(w)) {
          case kRestoreButtonId: self->logic_.RestorePressed(); break;
          case kStopRestoreButtonId: self->logic_.StopPressed(); break;
          case kCloseRestoreButtonId:
          case IDCANCEL: self->Close(); break;
          default: return 0;
        }
        self->Draw();
        return 0;
      case WM_NOTIFY: {
        LRESULT result = 0;
        if (self->OnNotify(reinterpret_cast<const NMHDR*>(l), result)) return result;
        break;
      }
      case WM_CLOSE: self->Close(); return 0;
      default: break;
    }
    return DefWindowProcW(window, message, w, l);
  }

  HWND owner_;
  TRestoreLogic logic_;
  HWND window_ = nullptr;
  HWND note_ = nullptr;
  HWND list_ = nullptr;
  HWND progress_ = nullptr;
  HWND progressText_ = nullptr;
  HWND restore_ = nullptr;
  HWND stop_ = nullptr;
  HWND close_ = nullptr;
  TFonts fonts_;
  THints hints_;
  UINT dpi_ = 96;
  std::vector<RRow> rows_;
  std::wstring shown_;
  bool closed_ = false;
  bool ticking_ = false;
};

}  // namespace

bool RunRestoreWindow(HWND owner, RRestoreRequest request, unsigned language, TRestoreLogic::TRestoreRunner run,
                      const std::function<void(HWND, const TRestoreLogic&)>& seen) {
  TRestoreWindow window(owner, std::move(request), language, std::move(run));
  window.Run(seen);
  return !window.Logic().Done().Restored.empty();
}

}  // namespace zelvar::winui
