// The panel put in front of the window while long work runs: a line of text in italics, a
// bar, and a Stop button where the work can stop. It is modal: the window under it waits
// (but paints and moves), and a timer on it polls what the work reports.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>

namespace zelvar::winui {

class TModalScope;

class TProgressPanel {
 public:
  TProgressPanel(HWND owner, const std::wstring& name, const std::wstring& text, HFONT font, UINT dpi);
  ~TProgressPanel();
  TProgressPanel(const TProgressPanel&) = delete;
  TProgressPanel& operator=(const TProgressPanel&) = delete;

  HWND Handle() const { return panel_; }
  std::wstring Text() const;
  void SetText(const std::wstring& text);
  // 0 to 100; below 0 the bar only shows that work goes on.
  void SetPercent(int percent);
  // A Stop button (Esc too) that calls stop once and then shows stopping.
  void OfferStop(std::function<void()> stop, const std::wstring& caption, const std::wstring& stopping);
  bool StopOffered() const { return stopButton_ != nullptr; }
  // Called every 100 ms while the panel is up, on the window's thread.
  void Poll(std::function<void()> poll);
  // Keeps the panel up until it has been seen for ms milliseconds.
  void CloseAfterShowing(int ms);

  // The panel of a window that is up now (the last one made), for tests.
  static TProgressPanel* Current();

 private:
  static LRESULT CALLBACK Proc(HWND, UINT, WPARAM, LPARAM);
  void Stop();
  void Arrange();

  HWND owner_;
  HWND panel_ = nullptr;
  HWND label_ = nullptr;
  HWND bar_ = nullptr;
  HWND stopButton_ = nullptr;
  HFONT font_;
  UINT dpi_;
  ULONGLONG shown_;
  std::function<void()> stop_;
  bool stopped_ = false;
  std::wstring stopping_;
  std::function<void()> poll_;
  TProgressPanel* before_;
  std::unique_ptr<TModalScope> modal_;
};

}  // namespace zelvar::winui
