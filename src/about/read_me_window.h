// The read-me window: a fixed note from the author to the users, shown modally over the
// About box. Return closes it.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "controls/fixed_window.h"

namespace zellupo {

// The note, one entry per line.
[[nodiscard]] QStringList readMeNote();

class ReadMeWindow : public FixedWindow {
    Q_OBJECT

public:
    ReadMeWindow();

    QFrame* buttonPanel = nullptr;
    QPushButton* returnButton = nullptr;
    QPlainTextEdit* note = nullptr;

private:
    void buildControls() override;
};

}  // namespace zellupo
