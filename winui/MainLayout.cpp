// The main window's layout, in the order of the described window: the client's path and
// the tools beside it, the options, the components and the tree, the status line, the
// buttons and the version. Written for 96 dots per inch and scaled; the smallest size is
// what the captions of the present language need.
#include "winui/Dpi.h"
#include "winui/MainControls.h"
#include "winui/MainWindow.h"
#include "winui/Wide.h"

#include <algorithm>

namespace zelvar::winui {
namespace {

// Texts longer than 1023 characters are cut to fit the buffer with its null; a window without text
// gives an empty string.
std::wstring TextOf(HWND window) {
  wchar_t text[1024] = {};
  GetWindowTextW(window, text, 1024);
  return text;
}

}  // namespace

// Works in two passes through Arrange: the first moves nothing and finds the smallest size, the
// second places the controls.
void TWinMain::Layout() {
  if (window_ == nullptr) return;
  RECT client;
  GetClientRect(window_, &client);
  minimum_ = Arrange(0, 0, false);
  // A client area below the minimum is laid out at the minimum and cut off at the edge, so the
  // controls don't shrink into each other.
  const int width = std::max<int>(client.right, minimum_.cx);
  const int height = std::max<int>(client.bottom, minimum_.cy);
  // The tool buttons and the tree repaint themselves; the rest of the window too.
  Arrange(width, height, true);
  InvalidateRect(window_, nullptr, TRUE);
}

// Measures and places with the same code, so a new row has to be added only here. When move is
// false the width and height are 0 and the positions mean nothing; only needWidth, treeTop and
// below count, and they must not depend on width or height. Returns the smallest client size.
SIZE TWinMain::Arrange(int width, int height, bool move) {
  const UINT dpi = dpi_;
  auto S = [dpi](int logical) { return Scaled(logical, dpi); };
  HFONT font = fonts_.Normal();
  const int line = static_cast<int>(TextSize(font, L"Ag").cy);
  const int margin = S(6), gap = S(4), pad = S(8);
  const int edit = line + S(8), button = line + S(10), tool = S(26), smallTool = S(22);
  const int check = std::max(line, S(16)) + S(2), box = S(20);
  // Measures the control's present caption, so the result changes with the language and the font.
  auto captionWidth = [&](TControl c, HFONT f) {
    return static_cast<int>(CaptionSize(f, TextOf(Control(c)).c_str()).cx);
  };
  auto checkWidth = [&](TControl c) { return box + captionWidth(c, font); };
  // While measuring, a hidden control counts as visible, so the minimum already has room for it if
  // it appears.
  auto visible = [&](TControl c) { return IsWindowVisible(Control(c)) != FALSE || !move; };
  // The one gate for moving windows: it does nothing while measuring. Negative sizes become 0, and
  // SWP_NOZORDER leaves the Z order alone, which Tab follows.
  auto place = [&](HWND w, int x, int y, int cx, int cy) {
    if (move) SetWindowPos(w, nullptr, x, y, std::max(0, cx), std::max(0, cy), SWP_NOZORDER | SWP_NOACTIVATE);
  };
  auto placeControl = [&](TControl c, int x, int y, int cx, int cy) { place(Control(c), x, y, cx, cy); };

  const int dots = static_cast<int>(TextSize(font, L"....").cx) + S(16);
  const int least = S(60);  // a path field still shows something
  // Each row raises this to its own need, so the widest row decides in the end.
  int needWidth = 0;

  // The client's path, with the tools beside it.
  int y = margin;
  const int wot = static_cast<int>(TextSize(font, L"WOT:").cx);
  const int rowHeight = std::max(edit, tool);
  // Six buttons in four places, since each pair shares one.
  const int tools = 4 * tool;
  // At 96 dpi the fixed parts come to 188 pixels; the label and the dots button are added to that.
  needWidth = std::max(needWidth, margin + wot + gap + least + gap + dots + gap + tools + margin);
  {
    int x = margin;
    place(GetDlgItem(window_, 901), x, y + (rowHeight - line) / 2, wot, line);
    x += wot + gap;
    const int right = width - margin - tools;
    // The field takes what the fixed parts leave. The width is never below needWidth in the
    // placing pass, so at least S(60) remains.
    const int field = right - gap - dots - gap - x;
    placeControl(TControl::ClientPath, x, y + (rowHeight - edit) / 2, field, edit);
    placeControl(TControl::ChooseClient, x + field + gap, y + (rowHeight - edit) / 2, dots, edit);
    int t = right;
    // One place each for the two flags and the two server buttons: one of a pair shows.
    for (const TControl c : {TControl::LanguageRussian, TControl::LanguageEnglish}) placeControl(c, t, y, tool, tool);
    t += tool;
    for (const TControl c : {TControl::ServerInfoOn, TControl::ServerInfoOff}) placeControl(c, t, y, tool, tool);
    t += tool;
    placeControl(TControl::SettingsMenu, t, y, tool, tool);
    t += tool;
    placeControl(TControl::OpenMenu, t, y, tool, tool);
  }
  y += rowHeight + gap;

  // The options.
  const int groupTop = y;
  const int inner = width - 2 * margin - 2 * pad;
  // Starts below the line that the frame's caption takes.
  int gy = groupTop + line + S(2);
  const int gx = margin + pad;
  needWidth = std::max(needWidth, 2 * margin + 2 * pad + checkWidth(TControl::KeepPreferences));
  needWidth = std::max(needWidth, 2 * margin + 2 * pad + checkWidth(TControl::Backup));
  placeControl(TControl::KeepPreferences, gx, gy, inner, check);
  gy += check;
  placeControl(TControl::Backup, gx, gy, inner, check);
  gy += check + S(2);
  {
    const int row = std::max(edit, tool);
    // The same sum as for the client's path, but inside the frame and with a single tool.
    needWidth = std::max(needWidth, 2 * margin + 2 * pad + least + gap + dots + gap + tool);
    const int field = inner - gap - dots - gap - tool;
    placeControl(TControl::BackupFile, gx, gy + (row - edit) / 2, field, edit);
    placeControl(TControl::ChooseBackupFile, gx + field + gap, gy + (row - edit) / 2, dots, edit);
    placeControl(TControl::BackupNow, gx + field + gap + dots + gap, gy + (row - tool) / 2, tool, tool);
    gy += row + S(2);
  }
  {
    static constexpr TControl kBoxes[6] = {TControl::BackupInternalMods, TControl::BackupExternalMods,
                                           TControl::BackupCache,        TControl::BackupLogs,
                                           TControl::BackupScreenshots,  TControl::BackupReplays};
    const int indent = S(18);
    int first = 0, second = 0;
    // Each column is as wide as its longest caption needs; the first three boxes form the first
    // column.
    for (int i = 0; i < 3; ++i) first = std::max(first, checkWidth(kBoxes[i]));
    for (int i = 3; i < 6; ++i) second = std::max(second, checkWidth(kBoxes[i]));
    const int between = S(12);
    needWidth = std::max(needWidth, 2 * margin + 2 * pad + indent + first + between + second);
    // Half the room, unless the first column needs more. With 354 pixels to share, a first of 150
    // gives 177; a first of 190 gives 202 and leaves 152 for the second.
    const int column = std::max(first + between, (inner - indent) / 2);
    // Fills down and then across: i = 4, the screenshots, lands in the second column, second row.
    for (int i = 0; i < 6; ++i)
      placeControl(kBoxes[i], gx + indent + (i / 3) * column, gy + (i % 3) * check,
                   i / 3 == 0 ? column : inner - indent - column, check);
    gy += 3 * check + S(2);
  }
  {
    // The note wraps: its height at the width it gets (at the smallest width when measuring).
    const int noteWidth = move ? inner : std::max(S(120), needWidth - 2 * margin - 2 * pad);
    // While measuring, needWidth holds only the rows so far. Later rows can only widen it, and a
    // wider note is no taller, so the height found here is enough.
    const int note = static_cast<int>(TextSize(font, TextOf(Control(TControl::BackupNote)).c_str(), noteWidth).cy);
    placeControl(TControl::BackupNote, gx, gy, inner, note);
    gy += note;
  }
  const int groupBottom = gy + pad;
  // The frame is placed after its contents because its height is known only now.
  placeControl(TControl::Options, margin, groupTop, width - 2 * margin, groupBottom - groupTop);
  y = groupBottom + gap;

  // The components, then the tree over what is left.
  {
    const int label = captionWidth(TControl::Components, font);
    needWidth = std::max(needWidth, 2 * margin + label + gap + 2 * smallTool);
    placeControl(TControl::Components, margin, y + (smallTool - line) / 2, width - 2 * margin - 2 * smallTool - gap,
                 line);
    placeControl(TControl::CollapseTree, width - margin - 2 * smallTool, y, smallTool, smallTool);
    placeControl(TControl::ExpandTree, width - margin - smallTool, y, smallTool, smallTool);
    y += smallTool + S(2);
  }
  const int treeTop = y;

  // From the bottom up: the version, the buttons, the status line.
  int bottom = height - margin;
  // Adds up the room taken from the bottom. Each block subtracts from bottom and adds the same to
  // below, so the two always sum to height; below is needed because bottom means nothing while the
  // height is 0.
  int below = margin;
  const int version = line;
  placeControl(TControl::Version, margin, bottom - version, width - 2 * margin, version);
  bottom -= version + gap;
  below += version + gap;
  {
    static constexpr TControl kButtons[6] = {TControl::Scan,     TControl::Delete,         TControl::GameCenter,
                                             TControl::HomeSite, TControl::DownloadClient, TControl::DownloadWGCheck};
    int widest = 0;
    for (const TControl c : kButtons) {
      const RControlSpec* spec = SpecOf(c);
      // Bold captions are wider, so they are measured in the font they are drawn with.
      widest = std::max(widest, captionWidth(c, spec != nullptr && spec->Bold ? fonts_.Bold() : font) + S(20));
    }
    // All six buttons get one width, so the longest caption counts twice.
    needWidth = std::max(needWidth, 2 * margin + 2 * widest + gap);
    const int column = (width - 2 * margin - gap) / 2;
    const int grid = 3 * button + 2 * gap;
    // Fills across and then down, unlike the check boxes: i = 3, the home site, is on the right of
    // the second row.
    for (int i = 0; i < 6; ++i)
      placeControl(kButtons[i], margin + (i % 2) * (column + gap), bottom - grid + (i / 2) * (button + gap), column,
                   button);
    bottom -= grid + gap;
    below += grid + gap;
  }
  // A hidden or empty status line takes no room, and the tree gets it. A long one wraps and pushes
  // the tree's lower edge up.
  if (visible(TControl::StatusLine) && !TextOf(Control(TControl::StatusLine)).empty()) {
    const int status = static_cast<int>(TextSize(font, TextOf(Control(TControl::StatusLine)).c_str(),
                                                 std::max(S(120), (move ? width : needWidth) - 2 * margin))
                                            .cy);
    placeControl(TControl::StatusLine, margin, bottom - status, width - 2 * margin, status);
    bottom -= status + gap;
    below += status + gap;
  }
  // The bar takes room when it shows, or while measuring as soon as it has shares, so the minimum
  // doesn't jump when it appears.
  if (IsWindowVisible(spaceBar_.Handle()) || (!move && spaceBar_.HasShares())) {
    const int bar = line + S(4);
    place(spaceBar_.Handle(), margin, bottom - bar, width - 2 * margin, bar);
    const int total = static_cast<int>(TextSize(font, W(spaceBar_.Shown().TotalText).c_str()).cx);
    needWidth = std::max(needWidth, 2 * margin + total + S(46));
    bottom -= bar + gap;
    below += bar + gap;
  }
  // The tree takes all that remains between the rows from the top and those from the bottom, so it
  // alone grows with the window's height.
  place(tree_.Handle(), margin, treeTop, width - 2 * margin, bottom - treeTop);

  // A few rows of the tree and room for its scroll bars even in the smallest window.
  const int needHeight = treeTop + S(64) + below;
  // Short captions could ask for very little, so the result has a floor of 300 by 400 at 96 dpi.
  return {std::max(needWidth, S(300)), std::max(needHeight, S(400))};
}

}  // namespace zelvar::winui
