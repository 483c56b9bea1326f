/*
 * Turns a dialog object's plain fields into a QFileDialog, shows it modally and writes the
 * confirmed choice back. The filter string is split into Qt name filters first, and their order
 * gives the 1-based FilterIndex its meaning both ways. FileName and FilterIndex are written only
 * after the last check, so a cancelled dialog leaves them alone.
 */
#include "ui/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

namespace zelvar {

QStringList QtNameFilters(const std::string& filter) {
  const QStringList parts = QString::fromStdString(filter).split(QChar('|'));
  QStringList result;
  // Parts are taken in pairs: "A|*.x|B" gives one filter and drops the lone B, and an empty string
  // gives none.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QChar(';'), QChar(' '));
    // Qt reads the patterns from the last parentheses; the description is shown alone.
    result << parts[i] + QStringLiteral(" (") + patterns + QStringLiteral(")");
  }
  return result;
}

bool TW7OpenSaveFileDialog::Run(bool save) {
  QFileDialog dialog(Owner, QString::fromStdString(Title));
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(FileMustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  QFileDialog::Options options = QFileDialog::HideNameFilterDetails;
  if (!OverwritePrompt) options |= QFileDialog::DontConfirmOverwrite;
  dialog.setOptions(options);
  if (ForceShowHidden) dialog.setFilter(dialog.filter() | QDir::Hidden);
  dialog.setSizeGripEnabled(EnableSizing);
  const QStringList filters = QtNameFilters(Filter);
  if (!filters.isEmpty()) {
    dialog.setNameFilters(filters);
    // Qt starts on the first filter, so index 1 needs no call.
    if (FilterIndex > 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
  }
  if (!DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(DefaultExt));
  const QString initial = QString::fromStdString(FileName);
  if (!InitialDir.empty())
    dialog.setDirectory(QString::fromStdString(InitialDir));
  else if (!initial.isEmpty())
    dialog.setDirectory(QFileInfo(initial).absolutePath());
  if (!initial.isEmpty()) dialog.selectFile(QFileInfo(initial).fileName());

  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
  const QString chosen = dialog.selectedFiles().first();
  if (PathMustExist && !QFileInfo(chosen).absoluteDir().exists()) return false;
  FileName = chosen.toStdString();
  // With no filters indexOf gives -1, so the sum is 0 and the next line raises it to 1.
  FilterIndex = static_cast<std::int32_t>(filters.indexOf(dialog.selectedNameFilter())) + 1;
  if (FilterIndex < 1) FilterIndex = 1;
  return true;
}

}  // namespace zelvar
