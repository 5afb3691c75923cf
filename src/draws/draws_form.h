// The Draws Data window: shows the draw log and lets the user print, save or clear it.
#pragma once

#include "platform/form.h"

namespace zellupo {

class TForm3 : public Form {
    Q_OBJECT

public:
    TForm3();
};

}  // namespace zellupo
