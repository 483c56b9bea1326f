// The open and save dialogs the window uses to choose the client and the backup file.
#pragma once

#include <QWidget>

#include <cstdint>
#include <string>

namespace zelvar {

class TW7OpenSaveFileDialog {
 public:
  explicit TW7OpenSaveFileDialog(QWidget* owner) : Owner(owner) {}
  virtual ~TW7OpenSaveFileDialog() = default;

  // True when the user confirmed a file: FileName and FilterIndex then hold the choice.
  // Cancelled: false, and every field keeps its value.
  virtual bool Execute() { return false; }
  virtual bool IsSaveDialog() const { return false; }

  QWidget* Owner;
  std::string FileName;
  std::string DefaultExt;
  std::string Filter;  // "Archive-files (*.zip)|*.zip|All files (*.*)|*.*"
  std::int32_t FilterIndex = 1;
  std::string InitialDir;
  std::string Title;
  bool ReadOnly = false;
  bool OverwritePrompt = true;
  bool PathMustExist = false;
  bool FileMustExist = false;
  bool EnableSizing = true;
  bool ForceShowHidden = false;

 protected:
  bool Run(bool save);
};

class TW7OpenFileDialog : public TW7OpenSaveFileDialog {
 public:
  explicit TW7OpenFileDialog(QWidget* owner) : TW7OpenSaveFileDialog(owner) {
    PathMustExist = true;
    FileMustExist = true;
  }
  bool Execute() override { return Run(false); }
};

class TW7SaveFileDialog : public TW7OpenSaveFileDialog {
 public:
  using TW7OpenSaveFileDialog::TW7OpenSaveFileDialog;
  bool Execute() override { return Run(true); }
  bool IsSaveDialog() const override { return true; }
};

// "A (*.x)|*.x|B|*.*" as Qt's name filters: each description followed by its patterns.
QStringList QtNameFilters(const std::string& filter);

}  // namespace zelvar
