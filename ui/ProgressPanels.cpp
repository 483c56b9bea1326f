/*
 * Builds and drives the small modal panels shown while work runs. The base constructor lays out
 * icon, label and bar and shows the panel; the derived ones then set language_ and, where a
 * percentage is drawn, showsPercent_. Progress reaches ShowJob as an RJobSnapshot, which becomes
 * the line of text and the bar's value; SetFilesFound and the SetProgress methods wrap plain
 * numbers in such a snapshot first.
 */
#include "ui/ProgressPanels.h"

#include "core/JobText.h"
#include "core/Texts.h"
#include "ui/BackgroundWork.h"
#include "ui/Icons.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace zelvar {

TFProgressPanel::TFProgressPanel(QWidget* owner, const QString& name, const QString& iconName, const std::string& text)
    : QWidget(owner, Qt::Dialog | Qt::FramelessWindowHint) {
  setObjectName(name);
  // Closing hides the panel but leaves the object alive, so whoever created it still decides when
  // it is destroyed.
  setAttribute(Qt::WA_DeleteOnClose, false);
  setWindowModality(Qt::ApplicationModal);

  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("bvFrame"));
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  frame->setLineWidth(2);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);

  auto* image = new QLabel(frame);
  image->setObjectName(QStringLiteral("i") + iconName);
  image->setFixedSize(40, 40);
  image->setAlignment(Qt::AlignCenter);
  image->setPixmap(PanelIcon(iconName).pixmap(32, 32));

  label_ = new QLabel(QString::fromStdString(text), frame);
  label_->setObjectName(QStringLiteral("l") + iconName);
  QFont italic = label_->font();
  italic.setItalic(true);
  label_->setFont(italic);
  label_->setMinimumWidth(label_->fontMetrics().horizontalAdvance(QStringLiteral("M")) * 18);

  bar_ = new QProgressBar(frame);
  bar_->setRange(0, 0);
  bar_->setTextVisible(false);
  bar_->setMaximumHeight(label_->fontMetrics().height() / 2 + 2);

  auto* text_column = new QVBoxLayout;
  text_column->addWidget(label_);
  text_column->addWidget(bar_);
  row_ = new QHBoxLayout(frame);
  row_->setContentsMargins(8, 6, 12, 6);
  row_->addWidget(image);
  row_->addLayout(text_column, 1);

  // The size must be settled before centring: a 200 by 60 panel has its own centre at (99, 29), so
  // over an area centred on (500, 400) its corner goes to (401, 371).
  adjustSize();
  const QWidget* anchor = owner != nullptr ? owner->window() : nullptr;
  const QRect area = anchor != nullptr && anchor->isVisible()
                         ? anchor->frameGeometry()
                         : (screen() != nullptr ? screen()->availableGeometry() : QRect(0, 0, 800, 600));
  move(area.center() - rect().center());
  show();
  // The clock starts with show(), and one pass over the event queue paints the panel before the
  // caller begins work that may hold this thread.
  shown_.start();
  QCoreApplication::processEvents();
}

QString TFProgressPanel::LabelText() const { return label_->text(); }

void TFProgressPanel::SetText(const std::string& text) { label_->setText(QString::fromStdString(text)); }

void TFProgressPanel::SetPercent(int percent) {
  if (percent < 0) {
    bar_->setRange(0, 0);
    return;
  }
  bar_->setRange(0, 100);
  // QProgressBar ignores values outside its range, so 103 is cut to 100 instead of leaving the bar
  // where it was.
  bar_->setValue(std::min(percent, 100));
}

void TFProgressPanel::CloseAfterShowing(int ms) {
  // With ms 500 and 120 elapsed, 380 remain to wait; with 700 elapsed the result is negative and
  // the panel closes at once.
  const int left = ms - static_cast<int>(shown_.elapsed());
  if (left > 0) WaitProcessingEvents(left);
  close();
}

void TFProgressPanel::OfferStop(TJobControl& job, const std::string& caption, const std::string& stopping) {
  auto* button = new QPushButton(QString::fromStdString(caption), this);
  button->setObjectName(QStringLiteral("bStop"));
  // job is captured by reference and must outlive the button's use; stopping is copied, since the
  // caller's string may be gone by the click. Disabling the button keeps a second click from
  // repeating the request.
  connect(button, &QPushButton::clicked, this, [button, &job, stopping] {
    job.RequestStop();
    button->setEnabled(false);
    button->setText(QString::fromStdString(stopping));
  });
  row_->addWidget(button);
  adjustSize();
  QCoreApplication::processEvents();
}

void TFProgressPanel::ShowJob(const RJobSnapshot& job) {
  const std::string text = JobText(job, language_);
  // The previous line and bar stay when there is no text, or when a percentage panel gets a
  // snapshot whose percentage is negative.
  if (text.empty() || (showsPercent_ && job.Percent() < 0)) return;
  SetText(text);
  if (showsPercent_) SetPercent(job.Percent());
}

TFScanPanel::TFScanPanel(QWidget* owner, unsigned language)
    : TFProgressPanel(owner, QStringLiteral("FScanPanel"), QStringLiteral("Scan"), Text(sScanning, language)) {
  language_ = language;
}

void TFScanPanel::SetFilesFound(std::int64_t files) {
  RJobSnapshot job;
  job.Phase = JobPhase::Scanning;
  job.Done = static_cast<std::uint64_t>(files);
  ShowJob(job);
}

TFDeletePanel::TFDeletePanel(QWidget* owner, unsigned language)
    : TFProgressPanel(owner, QStringLiteral("FDeletePanel"), QStringLiteral("Delete"), Text(sDeletingFiles, language)) {
  language_ = language;
}

TFZipPanel::TFZipPanel(QWidget* owner, unsigned language)
    : TFProgressPanel(owner, QStringLiteral("FZipPanel"), QStringLiteral("Zip"), Text(sBackupCompression, language)) {
  language_ = language;
  showsPercent_ = true;
}

void TFZipPanel::SetProgress(std::uint64_t done, std::uint64_t total) {
  RJobSnapshot job;
  job.Phase = JobPhase::Compressing;
  job.Done = done;
  job.Total = total;
  ShowJob(job);
}

TFLoadPanel::TFLoadPanel(QWidget* owner, unsigned language)
    : TFProgressPanel(owner, QStringLiteral("FLoadPanel"), QStringLiteral("Load"), Text(sLoadingFromServer, language)) {
  language_ = language;
  showsPercent_ = true;
}

void TFLoadPanel::SetProgress(std::int32_t percent) {
  RJobSnapshot job;
  job.Phase = JobPhase::Downloading;
  // Raised to 0 before the unsigned cast, which would turn -1 into an enormous count. With Total
  // 100, 42 goes out as 42 of 100.
  job.Done = static_cast<std::uint64_t>(std::max(percent, 0));
  job.Total = 100;
  ShowJob(job);
}

}  // namespace zelvar
