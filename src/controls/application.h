// The application object's set-up: the title "Zellupo" (also the caption of every error
// box), the icon, the Fusion style, the message boxes' font, and the rule that only the main
// window ends the program.
#pragma once

#include <QApplication>
#include <QIcon>

namespace zellupo {

void initialiseApplicationObject(QApplication& application);

// The program's icon, at every size from 16 to 256 pixels.
[[nodiscard]] QIcon programIcon();

}  // namespace zellupo
