// Long work off the window's thread: the window keeps painting while it runs.
#pragma once

#include <QObject>

#include <functional>

namespace zelvar {

// Runs work on a worker thread and returns when it is done, processing the window's events
// meanwhile (keep a modal panel up so that the user cannot start anything else). An
// exception that leaves work is thrown again here, on the window's thread. The work starts
// without a stop request; closing the window while it runs asks one (ending its network
// waits).
void RunOffUiThread(const std::function<void()>& work);

// Runs task on the window's thread, later; safe from any thread. Nothing runs once
// context is gone.
void PostToUiThread(QObject* context, std::function<void()> task);

// Lets the window process its events for at least ms milliseconds.
void WaitProcessingEvents(int ms);

}  // namespace zelvar
