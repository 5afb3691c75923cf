// The system's display probe (command_line.h): a real connection to the display, made and
// closed again before the application object exists, and a look for the platform plug-in.
#include <dlfcn.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>

#include "app/command_line.h"
#include "system/environment.h"

namespace zellupo {
namespace {

// A function of a client library, looked up once; null where the library is missing.
template <typename Function>
Function* clientFunction(const char* library, const char* name) {
    void* handle = ::dlopen(library, RTLD_LAZY | RTLD_LOCAL);
    return handle == nullptr ? nullptr : reinterpret_cast<Function*>(::dlsym(handle, name));
}

bool x11Opens(const std::string& display) {
    using Connect = void*(const char*, int*);
    using HasError = int(void*);
    using Disconnect = void(void*);
    constexpr const char* kLibrary = "libxcb.so.1";
    static Connect* const connect = clientFunction<Connect>(kLibrary, "xcb_connect");
    static HasError* const hasError =
        clientFunction<HasError>(kLibrary, "xcb_connection_has_error");
    static Disconnect* const disconnect = clientFunction<Disconnect>(kLibrary, "xcb_disconnect");
    if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return true;
    void* connection = connect(display.c_str(), nullptr);
    const bool opened = hasError(connection) == 0;
    disconnect(connection);  // also frees a connection that failed
    return opened;
}

bool waylandOpens(const std::string& display) {
    using Connect = void*(const char*);
    using Disconnect = void(void*);
    constexpr const char* kLibrary = "libwayland-client.so.0";
    static Connect* const connect = clientFunction<Connect>(kLibrary, "wl_display_connect");
    static Disconnect* const disconnect =
        clientFunction<Disconnect>(kLibrary, "wl_display_disconnect");
    if (connect == nullptr || disconnect == nullptr) return true;
    void* connection = connect(display.c_str());
    if (connection == nullptr) return false;
    disconnect(connection);
    return true;
}

// The folders Qt looks in for platform plug-ins.
QStringList platformFolders(const std::vector<std::string>& qtArguments) {
    QStringList folders;
    for (std::size_t i = 1; i + 1 < qtArguments.size(); ++i) {
        if (qtArguments[i] == "-platformpluginpath" || qtArguments[i] == "--platformpluginpath") {
            folders.append(QString::fromLocal8Bit(qtArguments[i + 1]));
        }
    }
    const auto fromVariable = [](const char* name) {
        return QString::fromLocal8Bit(environmentVariable(name))
            .split(QLatin1Char(':'), Qt::SkipEmptyParts);
    };
    folders.append(fromVariable("QT_QPA_PLATFORM_PLUGIN_PATH"));
    QStringList pluginFolders = fromVariable("QT_PLUGIN_PATH");
    pluginFolders.append(QLibraryInfo::path(QLibraryInfo::PluginsPath));
    char executable[4096];
    const ssize_t length = ::readlink("/proc/self/exe", executable, sizeof executable - 1);
    if (length > 0) {
        pluginFolders.append(
            QFileInfo(QString::fromLocal8Bit(executable, static_cast<qsizetype>(length))).path());
    }
    for (const QString& folder : pluginFolders)
        folders.append(folder + QStringLiteral("/platforms"));
    return folders;
}

// Whether one of the plug-ins in the folders names itself `platform`: by its usual file name
// first, else by the keys in each plug-in's description (read without loading it).
bool platformExists(const std::vector<std::string>& qtArguments, const std::string& platform) {
    const QString name = QString::fromLocal8Bit(platform);
    const QStringList folders = platformFolders(qtArguments);
    for (const QString& folder : folders) {
        if (QFileInfo::exists(folder + QStringLiteral("/libq") + name + QStringLiteral(".so"))) {
            return true;
        }
    }
    for (const QString& folder : folders) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonObject meta = QPluginLoader(dir.filePath(file)).metaData();
            const QJsonArray keys = meta.value(QStringLiteral("MetaData"))
                                        .toObject()
                                        .value(QStringLiteral("Keys"))
                                        .toArray();
            for (const auto& key : keys) {
                if (key.toString().compare(name, Qt::CaseInsensitive) == 0) return true;
            }
        }
    }
    return false;
}

}  // namespace

DisplayProbe systemDisplayProbe(const std::vector<std::string>& qtArguments) {
    return {x11Opens, waylandOpens, [qtArguments](const std::string& platform) {
                return platformExists(qtArguments, platform);
            }};
}

}  // namespace zellupo
