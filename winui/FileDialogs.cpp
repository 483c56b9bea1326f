/*
 * Asks the user for one file through the shell's open or save dialog and returns its path. The
 * question's filter, flags, title and file name are applied before the dialog is shown. Cancelling
 * and a failure to create the dialog or read its result both give an empty optional. COM must
 * already be initialised on the calling thread.
 */
#include "winui/FileDialogs.h"

#include "winui/Wide.h"

#include <shobjidl.h>

#include <vector>

namespace zelvar::winui {
namespace {

// Holds one COM reference and releases it on every way out of the function, including the early
// returns.
template <class T>
struct TReleased {
  T* Item = nullptr;
  ~TReleased() {
    if (Item != nullptr) Item->Release();
  }
};

// "A (*.x)|*.x|B|*.*" as pairs of description and patterns.
std::vector<std::wstring> FilterParts(const std::string& filter) {
  std::vector<std::wstring> parts;
  std::wstring all = W(filter), part;
  for (const wchar_t c : all) {
    if (c == L'|') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);
  // An unpaired last part is dropped: "A|*.a|B" keeps only the first pair. An empty filter yields
  // one empty part, which goes too, leaving no pairs.
  if (parts.size() % 2 != 0) parts.pop_back();
  return parts;
}

}  // namespace

std::optional<std::string> AskFileInDialog(HWND owner, const RFileQuestion& question) {
  TReleased<IFileDialog> dialog;
  const HRESULT made =
      question.Save ? CoCreateInstance(CLSID_FileSaveDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.Item))
                    : CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog.Item));
  if (FAILED(made)) return std::nullopt;
  const std::vector<std::wstring> parts = FilterParts(question.Filter);
  std::vector<COMDLG_FILTERSPEC> specs;
  // The specs point into the strings of parts, so parts must stay unchanged until SetFileTypes has
  // run.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) specs.push_back({parts[i].c_str(), parts[i + 1].c_str()});
  if (!specs.empty()) dialog.Item->SetFileTypes(static_cast<UINT>(specs.size()), specs.data());
  FILEOPENDIALOGOPTIONS options = 0;
  // Starts from the dialog's defaults. The save dialog has the overwrite prompt on by default, so
  // it is cleared explicitly when not wanted.
  dialog.Item->GetOptions(&options);
  options |= FOS_FORCEFILESYSTEM | FOS_NOCHANGEDIR;
  if (question.PathMustExist) options |= FOS_PATHMUSTEXIST;
  if (question.FileMustExist) options |= FOS_FILEMUSTEXIST;
  if (question.Save && question.OverwritePrompt)
    options |= FOS_OVERWRITEPROMPT;
  else
    options &= ~static_cast<FILEOPENDIALOGOPTIONS>(FOS_OVERWRITEPROMPT);
  dialog.Item->SetOptions(options);
  if (!question.Title.empty()) dialog.Item->SetTitle(W(question.Title).c_str());
  // The dialog opens in the folder of the file shown, with its name typed in.
  const std::wstring shown = WindowsPath(question.FileName);
  // "C:\a\b.txt" splits into the folder "C:\a\" and the name "b.txt"; without a backslash the
  // whole text is the name.
  const std::size_t slash = shown.find_last_of(L'\\');
  if (slash != std::wstring::npos) {
    TReleased<IShellItem> folder;
    // A folder that cannot be resolved is passed over, and the dialog picks its own starting
    // place.
    if (SUCCEEDED(SHCreateItemFromParsingName(shown.substr(0, slash + 1).c_str(), nullptr, IID_PPV_ARGS(&folder.Item))))
      dialog.Item->SetFolder(folder.Item);
  }
  const std::wstring name = slash == std::wstring::npos ? shown : shown.substr(slash + 1);
  if (!name.empty()) dialog.Item->SetFileName(name.c_str());
  // Show also reports a cancel as a failure code.
  if (FAILED(dialog.Item->Show(owner))) return std::nullopt;
  TReleased<IShellItem> chosen;
  if (FAILED(dialog.Item->GetResult(&chosen.Item))) return std::nullopt;
  wchar_t* path = nullptr;
  if (FAILED(chosen.Item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr) return std::nullopt;
  const std::string result = U(path);
  // The shell allocated the path, so it is freed here, after U has made the result from it.
  CoTaskMemFree(path);
  return result;
}

}  // namespace zelvar::winui
