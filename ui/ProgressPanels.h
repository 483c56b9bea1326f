// The small panels put in front of the main window while a piece of work runs: an icon
// and one line of text, with live progress where the work reports it.
#pragma once

#include <QElapsedTimer>
#include <QWidget>

#include <cstdint>
#include <string>

#include "core/JobControl.h"

class QHBoxLayout;
class QLabel;
class QProgressBar;

namespace zelvar {

class TFProgressPanel : public QWidget {
  Q_OBJECT
 public:
  // Shown at once, centred over owner and modal, and painted before the constructor returns.
  TFProgressPanel(QWidget* owner, const QString& name, const QString& iconName, const std::string& text);

  QString LabelText() const;
  void SetText(const std::string& text);
  // 0 to 100; below 0 shows the bar as busy.
  void SetPercent(int percent);
  // Keeps the panel up until it has been seen for ms milliseconds, then closes it.
  void CloseAfterShowing(int ms);
  // A Stop button (named "bStop") that asks job to stop; the work polls it.
  void OfferStop(TJobControl& job, const std::string& caption, const std::string& stopping);
  // Draws what a poll of a job read: its line and, for a panel that shows one, its percentage.
  void ShowJob(const RJobSnapshot& job);

 protected:
  QLabel* label_;
  QProgressBar* bar_;
  QHBoxLayout* row_;
  QElapsedTimer shown_;
  unsigned language_ = 1;
  bool showsPercent_ = false;
};

// "Scanning...", then the number of files found so far.
class TFScanPanel : public TFProgressPanel {
  Q_OBJECT
 public:
  TFScanPanel(QWidget* owner, unsigned language);
  void SetFilesFound(std::int64_t files);
};

// "Deleting files...", then the number removed so far of the total.
class TFDeletePanel : public TFProgressPanel {
  Q_OBJECT
 public:
  TFDeletePanel(QWidget* owner, unsigned language);
};

// "Backup compression... " followed by the percent of the archive written, then
// "Checking the archive…" with the percent tested.
class TFZipPanel : public TFProgressPanel {
  Q_OBJECT
 public:
  TFZipPanel(QWidget* owner, unsigned language);
  void SetProgress(std::uint64_t done, std::uint64_t total);
};

class TFLoadPanel : public TFProgressPanel {
  Q_OBJECT
 public:
  TFLoadPanel(QWidget* owner, unsigned language);
  // "Loading from server... 42%".
  void SetProgress(std::int32_t percent);
};

}  // namespace zelvar
