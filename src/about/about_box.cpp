#include "about/about_box.h"

namespace zellupo {

TAboutBox::TAboutBox() : Form(QStringLiteral("About Zellupo"), 229, 259, Border::ToolWindow) {}

}  // namespace zellupo
