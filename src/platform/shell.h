// Opens a target - a web address or a file - with the desktop's default handler for it,
// as a click on a link does. The target goes to the desktop's URL handler, never to a
// shell command line. Tests route the targets to an opener of their own: on a test machine
// the desktop's handler would start a browser, or nothing that a test can see.
#pragma once

#include <QString>
#include <functional>

namespace zellupo {

class Shell {
public:
    using Opener = std::function<void(const QString& target)>;

    // Asks the desktop to open `target`; whether it could is not reported.
    static void open(const QString& target);

    // Sends every target to `opener` instead of the desktop; an empty opener brings the
    // desktop back.
    static void setOpener(Opener opener);
};

}  // namespace zellupo
