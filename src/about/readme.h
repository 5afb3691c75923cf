// The read-me window: a fixed note from the author, shown modally from the About box.
#pragma once

#include "platform/form.h"

namespace zellupo {

class TForm2 : public Form {
    Q_OBJECT

public:
    TForm2();
};

}  // namespace zellupo
