#include "platform/shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace zellupo {
namespace {

Shell::Opener& installedOpener() {
    static Shell::Opener opener;
    return opener;
}

}  // namespace

void Shell::open(const QString& target) {
    if (installedOpener()) {
        installedOpener()(target);
        return;
    }
    // Takes addresses ("http://...", "www.example.org") as well as absolute file paths.
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void Shell::setOpener(Opener opener) {
    installedOpener() = std::move(opener);
}

}  // namespace zellupo
