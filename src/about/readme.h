// The read-me window: a fixed note from the author to the users, shown modally over the
// About box. Return closes it.
#pragma once

#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

#include "platform/form.h"

namespace zellupo {

// The note, one entry per line.
[[nodiscard]] QStringList readMeNote();

class TForm2 : public Form {
    Q_OBJECT

public:
    TForm2();

    QFrame* Panel1 = nullptr;
    QPushButton* Button1 = nullptr;  // Return
    QPlainTextEdit* Memo1 = nullptr;
};

}  // namespace zellupo
