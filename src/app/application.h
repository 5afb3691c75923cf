// The application object's set-up: the title "Zellupo" (also the caption of every error
// box), the Fusion style (with a dark style's palette where the user chose one), the message
// boxes' font, and the rule that only the main window
// ends the program.
#pragma once

#include <QApplication>
#include <QPalette>
#include <optional>

namespace zellupo {

void initialiseApplicationObject(QApplication& application);

// The palette a style the user chose brings to Fusion's shapes: the chosen style's own where
// it is dark, or a dark palette where its name says dark ("Adwaita-Dark") though it is not
// installed; none where the desktop's palette is to stay.
[[nodiscard]] std::optional<QPalette> chosenStylePalette(const QString& chosenName,
                                                         const QStyle* chosenStyle);

}  // namespace zellupo
