#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>

namespace zellupo {

bool installQtTranslations(const QLocale& locale) {
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto* translator = new QTranslator(QCoreApplication::instance());
    // The user's languages in the order of preference. qtbase_<language> holds everything
    // Qt's widgets say; a few languages have only the older catalogue of all of Qt, qt_<language>.
    for (const QString& language : locale.uiLanguages()) {
        const QLocale one(language);
        if (translator->load(one, QStringLiteral("qtbase"), QStringLiteral("_"), folder) ||
            translator->load(one, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
            return QCoreApplication::installTranslator(translator);
        }
    }
    delete translator;
    return false;
}

}  // namespace zellupo
