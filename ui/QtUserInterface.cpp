/*
 * Shows modal message boxes and turns the clicked button into an answer or an index for the
 * caller. The public methods choose an icon and a button set and go through ShowBox, or through
 * ShowInfoWithActions when there are extra buttons. Both check which thread they are on: on the
 * application's thread the box runs directly, otherwise the call is queued there and the caller
 * blocks until the box is closed.
 */
#include "ui/QtUserInterface.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <optional>

namespace zelvar {
namespace {

enum class Kind { Plain, Info, Warning, Error, Question };

QMessageBox::Icon IconOf(Kind kind) {
  switch (kind) {
    case Kind::Info: return QMessageBox::Information;
    case Kind::Warning: return QMessageBox::Warning;
    case Kind::Error: return QMessageBox::Critical;
    case Kind::Question: return QMessageBox::Question;
    case Kind::Plain: break;
  }
  return QMessageBox::NoIcon;
}

// Texts written for Windows carry "\r" in their line breaks; Qt draws a line feed alone.
QString BoxText(const std::string& text) {
  QString result = QString::fromStdString(text);
  result.remove(QChar('\r'));
  return result;
}

// No value marks a message that asks nothing, which gets OK alone.
QMessageBox::StandardButtons ButtonsOf(std::optional<Buttons> buttons) {
  if (!buttons) return QMessageBox::Ok;
  if (*buttons == Buttons::YesNoCancel) return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
  return QMessageBox::Yes | QMessageBox::No;
}

Answer ShowBoxHere(Kind kind, const std::string& text, std::optional<Buttons> buttons) {
  // No owner window: the box stands on its own, as the described questions do.
  QMessageBox box(IconOf(kind), QStringLiteral("Zelvar"), BoxText(text), ButtonsOf(buttons));
  // Without this Qt guesses the format, and text that looks like HTML would be drawn as markup.
  box.setTextFormat(Qt::PlainText);
  const int result = box.exec();
  if (result == QMessageBox::Yes) return Answer::Yes;
  if (result == QMessageBox::Cancel) return Answer::Cancel;
  // OK ends here too, as No; the Show methods drop that answer.
  return Answer::No;
}

Answer ShowBox(Kind kind, const std::string& text, std::optional<Buttons> buttons = std::nullopt) {
  QCoreApplication* app = QCoreApplication::instance();
  // A blocking queued call to the thread the caller is already on would deadlock, so on the
  // application's thread the box is run directly.
  if (app == nullptr || QThread::currentThread() == app->thread()) return ShowBoxHere(kind, text, buttons);
  Answer answer = Answer::No;
  // The lambda may capture locals by reference because this call returns only after it has run.
  QMetaObject::invokeMethod(
      app, [&] { answer = ShowBoxHere(kind, text, buttons); }, Qt::BlockingQueuedConnection);
  return answer;
}

// Returns the position in actions of the clicked extra button, or -1 when none of them was
// clicked, as with OK.
int ShowActionBoxHere(const std::string& text, const std::vector<std::string>& actions) {
  QMessageBox box(QMessageBox::Information, QStringLiteral("Zelvar"), BoxText(text), QMessageBox::Ok);
  box.setTextFormat(Qt::PlainText);
  std::vector<QPushButton*> extras;
  for (const std::string& action : actions)
    extras.push_back(box.addButton(QString::fromStdString(action), QMessageBox::ActionRole));
  // With OK as the default, pressing Enter at once does not start one of the actions.
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
  for (std::size_t i = 0; i < extras.size(); ++i)
    if (box.clickedButton() == extras[i]) return static_cast<int>(i);
  return -1;
}

}  // namespace

bool TQtUserInterface::ShowInfoWithAction(const std::string& text, const std::string& action) {
  return ShowInfoWithActions(text, {action}) == 0;
}

int TQtUserInterface::ShowInfoWithActions(const std::string& text, const std::vector<std::string>& actions) {
  QCoreApplication* app = QCoreApplication::instance();
  if (app == nullptr || QThread::currentThread() == app->thread()) return ShowActionBoxHere(text, actions);
  int chosen = -1;
  QMetaObject::invokeMethod(
      app, [&] { chosen = ShowActionBoxHere(text, actions); }, Qt::BlockingQueuedConnection);
  return chosen;
}

void TQtUserInterface::ShowError(const std::string& text) { ShowBox(Kind::Error, text); }
void TQtUserInterface::ShowMessage(const std::string& text) { ShowBox(Kind::Plain, text); }
void TQtUserInterface::ShowInfo(const std::string& text) { ShowBox(Kind::Info, text); }
void TQtUserInterface::ShowWarning(const std::string& text) { ShowBox(Kind::Warning, text); }
Answer TQtUserInterface::Ask(const std::string& text, Buttons buttons) {
  return ShowBox(Kind::Question, text, buttons);
}
Answer TQtUserInterface::AskError(const std::string& text) { return ShowBox(Kind::Error, text, Buttons::YesNo); }
Answer TQtUserInterface::AskWarning(const std::string& text, Buttons buttons) {
  return ShowBox(Kind::Warning, text, buttons);
}

}  // namespace zelvar
