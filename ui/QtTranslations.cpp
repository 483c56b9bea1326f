/*
 * Swaps the process's Qt translator to match the window's language, removing the old one before
 * trying to load another, so a failed load leaves Qt's built-in texts.
 */
#include "ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace zelvar {

bool UseQtTranslations(std::uint16_t language) {
  // One translator for the process, replaced when the language changes.
  static std::unique_ptr<QTranslator> installed;
  if (installed) {
    QCoreApplication::removeTranslator(installed.get());
    installed.reset();
  }
  if (language != 0) return true;
  auto russian = std::make_unique<QTranslator>();
  if (!russian->load(QStringLiteral("qtbase_ru"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) return false;
  QCoreApplication::installTranslator(russian.get());
  // installTranslator takes no ownership, so the static pointer must keep the object alive.
  installed = std::move(russian);
  return true;
}

}  // namespace zelvar
