// The application object's set-up: the title "Zellupo" (also the caption of every error
// box), the Fusion style, the message boxes' font, and the rule that only the main window
// ends the program.
#pragma once

#include <QApplication>

namespace zellupo {

void initialiseApplicationObject(QApplication& application);

}  // namespace zellupo
