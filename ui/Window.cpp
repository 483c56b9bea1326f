#include "ui/Window.h"

#include "ui/MainWindow.h"
#include "ui/QtUserInterface.h"
#include "ui/ZelvarApplication.h"

#include <QFont>
#include <QFontDatabase>
#include <QProxyStyle>

namespace zelvar {

namespace {

// Hints come up 200 ms after the mouse rests on a control.
class TZelvarStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* data) const override {
    if (hint == SH_ToolTip_WakeUpDelay) return 200;
    return QProxyStyle::styleHint(hint, option, widget, data);
  }
};

// The window was laid out for Segoe UI at 15 pixels; without it the desktop's own font.
void ChooseFont() {
  if (!QFontDatabase::families().contains(QStringLiteral("Segoe UI"))) return;
  QFont font(QStringLiteral("Segoe UI"));
  font.setPixelSize(15);
  QApplication::setFont(font);
}

}  // namespace

int RunWindow(int argc, char** argv, RRunContext& context) {
  TZelvarApplication app(argc, argv);
  TZelvarApplication::setApplicationName(QStringLiteral("Zelvar"));
  TZelvarApplication::setDesktopFileName(QStringLiteral("zelvar"));
  TZelvarApplication::setStyle(new TZelvarStyle);
  ChooseFont();
  TQtUserInterface ui;
  SetUserInterface(&ui);
  int code = 0;
  {
    TMain window(context);
    TZelvarApplication::Handler = &window.ErrorHandler();
    window.show();
    code = app.exec();
    TZelvarApplication::Handler = nullptr;
  }
  SetUserInterface(nullptr);
  return code;
}

}  // namespace zelvar
