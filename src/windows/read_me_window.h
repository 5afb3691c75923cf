// The read-me window: a fixed note from the author to the users, shown modally over the
// About box. Return closes it with 1.
#pragma once

#include <QStringList>

#include "widgets/fixed_window.h"

namespace zellupo {

// The note, one entry per line.
[[nodiscard]] QStringList readMeNote();

class ReadMeWindow : public FixedWindow {
    Q_OBJECT

public:
    ReadMeWindow();

private:
    void buildControls() override;
};

}  // namespace zellupo
