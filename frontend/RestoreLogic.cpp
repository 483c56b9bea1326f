/*
 * Runs a restore in two passes over the same archive, each on its own worker thread: the first
 * only judges the entries and builds the plan, the second restores after the user has confirmed.
 * The worker writes to the current RJob alone; Tick, on the window's thread, moves its findings
 * into state_ and joins the worker once a result is there. Finish then reports the outcome. Begin
 * may run only when no earlier worker is still joinable, which the disabled Restore button ensures
 * while work goes on.
 */
#include "frontend/RestoreLogic.h"

#include "cleanup/RestoreTexts.h"
#include "client/GameRunning.h"
#include "core/JobText.h"
#include "core/Texts.h"
#include "core/UserInterface.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace zelvar {
namespace {

// So many skipped entries and conflicts are named in the summary.
constexpr std::size_t kNamedInSummary = 10;

}  // namespace

// What the worker hands over, taken in by the window's thread at each tick: the step and
// its progress on the job control, the judged entries and the outcome under the lock.
struct TRestoreLogic::RJob {
  TJobControl Control;
  std::mutex Lock;
  std::vector<RRestoreItem> Judged;  // since the last tick
  std::optional<RRestoreResult> Result;
  std::exception_ptr Failure;  // what escaped the work, thrown again on the window's thread
};

// lines_ is built from request_.Client because the parameter has been moved from by then; request_
// must therefore stay declared before lines_.
TRestoreLogic::TRestoreLogic(RRestoreRequest request, unsigned language, TRestoreRunner run)
    : request_(std::move(request)), language_(language), run_(std::move(run)), lines_(request_.Client, language) {
  state_.Title = Text(sRestoreTitle, language_);
  state_.WhatColumn = Text(sWhatComesBack, language_);
  state_.SizeColumn = Text(sSizeColumn, language_);
  state_.Note = TextWith(sArchiveName, language_, {request_.ArchivePath});
  state_.Groups = lines_.EmptyGroups();
  state_.Restore.Caption = Text(sRestoreButton, language_);
  state_.Stop.Caption = Text(sStop, language_);
  state_.Close.Caption = Text(sCloseButton, language_);
  Begin(true);
}

// The worker holds a raw pointer to the job and must have ended before the members go. The stop
// request keeps the wait short if the runner heeds it.
TRestoreLogic::~TRestoreLogic() {
  if (job_) job_->Control.RequestStop();
  if (worker_.joinable()) worker_.join();
}

void TRestoreLogic::Begin(bool judgeOnly) {
  job_ = std::make_shared<RJob>();
  // The worker gets its own copy, so request_ can be changed or read on the window's thread
  // without a lock.
  RRestoreRequest request = request_;
  request.JudgeOnly = judgeOnly;
  request.DryRun = false;
  RJob* job = job_.get();
  if (judgeOnly)
    request.Judged = [job](const RRestoreItem& item) {
      std::lock_guard<std::mutex> guard(job->Lock);
      job->Judged.push_back(item);
    };
  restoring_ = !judgeOnly;
  state_.Working = true;
  state_.Permille = -1;
  state_.ProgressText = Text(sReadingBackup, language_);
  UpdateButtons();
  worker_ = std::thread([job, run = run_, request = std::move(request)] {
    std::optional<RRestoreResult> result;
    std::exception_ptr failure;
    try {
      result = run(request, job->Control);
    } catch (...) {
      failure = std::current_exception();
    }
    // A result is stored even after a failure, as an empty one, because Tick takes its presence as
    // the sign that the work has ended. Both fields are set under one lock.
    std::lock_guard<std::mutex> guard(job->Lock);
    job->Failure = failure;
    job->Result = result ? std::move(result) : RRestoreResult{};
  });
}

void TRestoreLogic::UpdateButtons() {
  // Conflicts alone are enough to enable Restore, since the user may choose to replace them; a
  // plan of nothing but refused entries is not.
  state_.Restore.Enabled =
      planRead_ && !state_.Working && !restoring_ && !state_.Closed && (lines_.Coming() > 0 || lines_.Conflicts() > 0);
  state_.Stop.Enabled = state_.Working && !job_->Control.StopRequested();
  state_.Close.Enabled = !restoring_ && !state_.Closed;
}

void TRestoreLogic::Tick() {
  if (!state_.Working) return;
  std::vector<RRestoreItem> judged;
  std::optional<RRestoreResult> result;
  {
    // Swapping keeps the lock short: the lines are built after it is released, and the worker can
    // go on adding entries meanwhile.
    std::lock_guard<std::mutex> guard(job_->Lock);
    judged.swap(job_->Judged);
    result.swap(job_->Result);
  }
  if (const RJobSnapshot shot = job_->Control.Snapshot(); shot.Phase != JobPhase::Idle) {
    state_.ProgressText = JobText(shot, language_);
    // Done is capped at Total, so the value stays within 1000: 3 of 8 gives 375. An unknown total
    // gives -1.
    state_.Permille = shot.Total == 0 ? -1 : static_cast<int>(std::min(shot.Done, shot.Total) * 1000 / shot.Total);
  }
  for (const RRestoreItem& item : judged) lines_.Add(item, state_.Groups);
  if (!judged.empty()) state_.Note = lines_.Note(request_.ArchivePath);
  if (result) {
    // The worker stores its result as its last step, so this join hardly waits. After it, Failure
    // can be read without the lock.
    worker_.join();
    if (job_->Failure) {
      state_.Working = false;
      restoring_ = false;
      state_.Closed = true;
      UpdateButtons();
      std::rethrow_exception(job_->Failure);
    }
    Finish(std::move(*result));
  }
}

void TRestoreLogic::Finish(RRestoreResult result) {
  // Cleared before any message is shown: should the window's timer fire while the message is open,
  // Tick returns at once and the outcome is not handled twice.
  state_.Working = false;
  if (!restoring_) {
    planned_ = std::move(result);
    // A plan cut short by Stop is incomplete, so it does not enable Restore; the window stays open
    // with the note saying so.
    planRead_ = planned_.ArchiveOk && !planned_.Stopped;
    UpdateButtons();
    // The message first, the window still drawn behind it; then the window closes.
    if (!planned_.ArchiveOk) {
      UI().ShowError(TextWith(sBackupCannotRestore, language_, {planned_.Error}));
      state_.Closed = true;
      UpdateButtons();
    } else if (planned_.Stopped) {
      state_.Note = lines_.Note(request_.ArchivePath) + Text(sReadingStopped, language_);
    }
    return;
  }
  done_ = std::move(result);
  // restoring_ is still set here, which keeps Restore and Close disabled until the summary or
  // error has been dismissed.
  UpdateButtons();
  if (!done_.ArchiveOk)
    UI().ShowError(TextWith(sBackupNotRestored, language_, {done_.Error}));
  else
    UI().ShowInfo(RestoreSummaryText(done_, false, language_, kNamedInSummary));
  restoring_ = false;
  state_.Closed = true;
  UpdateButtons();
}

void TRestoreLogic::StopPressed() {
  if (!state_.Working) return;
  // This only asks. Working stays true until a later Tick takes in the result, but Stop is
  // disabled from now on.
  job_->Control.RequestStop();
  UpdateButtons();
}

void TRestoreLogic::RestorePressed() {
  if (!state_.Restore.Enabled) return;
  // The game holds its files open and would write over what comes back.
  if (const std::string running = GameRunningMessage(request_.Client, language_); !running.empty()) {
    UI().ShowError(running);
    return;
  }
  request_.Overwrite = false;
  if (!planned_.Conflicts.empty()) {
    const Answer answer = UI().Ask(RestoreConflictQuestion(planned_.Conflicts, language_), Buttons::YesNoCancel);
    // Cancel starts nothing and leaves the plan as it was, so Restore can be pressed again.
    if (answer == Answer::Cancel) return;
    request_.Overwrite = answer == Answer::Yes;
  }
  Begin(false);
}

bool TRestoreLogic::ClosePressed() {
  if (restoring_) return false;
  if (state_.Working) {
    job_->Control.RequestStop();
    // Blocks the window's thread until the reading has ended. Its outcome is not reported, because
    // later ticks find Working false.
    worker_.join();
    state_.Working = false;
  }
  state_.Closed = true;
  UpdateButtons();
  return true;
}

std::optional<RRestoreRequest> RestoreRequestFor(const std::string& archive, const RWOTInfo& client,
                                                 const std::string& library, unsigned language) {
  if (client.ClientPath.empty()) {
    UI().ShowError(Text(sChooseClientFirst, language));
    return std::nullopt;
  }
  RRestoreRequest request;
  request.ArchivePath = archive;
  request.LibraryPath = library;
  request.Client = client;
  return request;
}

}  // namespace zelvar
