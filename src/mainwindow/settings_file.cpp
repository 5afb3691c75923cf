#include "mainwindow/settings_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <climits>

#include "files/profile.h"

namespace zellupo {
namespace {

constexpr const char* kSection = "Options";
constexpr const char* kPick = "Pick";
constexpr const char* kRandom = "Random";
constexpr const char* kSelection = "Selection";

Profile profileAt(const QString& path) {
    return Profile(QFile::encodeName(path).toStdString());
}

}  // namespace

QString settingsFilePath() {
#ifdef ZELLUPO_INSTALLED
    // An installed program's folder belongs to the system: the file lives in the user's
    // own configuration folder instead, in the same format.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty() || !QDir::isAbsolutePath(config)) {
        config = QDir::homePath() + QStringLiteral("/.config");
    }
    return config + QStringLiteral("/zellupo/Zellupo.ini");
#else
    const QString executable = QCoreApplication::applicationFilePath();
    return executable.left(executable.lastIndexOf(QLatin1Char('/')) + 1) +
           QStringLiteral("Zellupo.ini");
#endif
}

void loadSettings(const QString& path, DrawSession& session, const SelectionGroup& group) {
    const QFileInfo file(path);
    if (!file.exists() || file.isDir()) {
        session.randomBound = 50;
        session.pickCount = 6;
        return;
    }
    // The three keys from one read of the file.
    const std::vector<std::optional<std::int32_t>> values =
        profileAt(path).readIntegers(kSection, {kPick, kRandom, kSelection});
    session.pickCount = values[0].value_or(session.pickCount);
    const std::int32_t random = values[1].value_or(session.randomBound);
    if (random != INT32_MIN) session.randomBound = random;
    group.setCurrentIndex(values[2].value_or(group.currentIndex()));
}

void saveSettings(const QString& path, const DrawSession& session, std::int32_t selection) {
    // The user's configuration folder may not exist yet (an installed program's first run).
    QDir().mkpath(QFileInfo(path).absolutePath());
    // One replacement of the file for all three keys: a save that is cut short, or two
    // programs ending at the same moment, never leave a file that mixes old and new values.
    ProfileEdit save(profileAt(path));
    save.writeInteger(kSection, kPick, session.pickCount);
    save.writeInteger(kSection, kRandom, session.randomBound);
    save.writeInteger(kSection, kSelection, selection);
    save.commit();
}

}  // namespace zellupo
