// Qt's own texts in the user's language: the buttons and labels of the save dialog, the
// buttons of its questions and of the error box, the entries of the context menus. They
// come from the translations Qt installs (Debian's qt6-translations-l10n). The program's own
// texts - captions, labels, messages, the log - are not Qt's and stay as they are.
#pragma once

#include <QLocale>

namespace zellupo {

// Installs Qt's translation for the first of the locale's languages that Qt has one for
// (in the C locale there is none, and Qt speaks English). Call it once, after the
// application object is made and before any window. Returns whether one was installed.
bool installQtTranslations(const QLocale& locale);

}  // namespace zellupo
