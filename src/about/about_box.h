// The About box: names the product and shows facts about the computer. Shown modally
// from the main window's About button.
#pragma once

#include "platform/form.h"

namespace zellupo {

class TAboutBox : public Form {
    Q_OBJECT

public:
    TAboutBox();
};

}  // namespace zellupo
