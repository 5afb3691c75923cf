#include "about/readme.h"

namespace zellupo {

TForm2::TForm2()
    : Form(QStringLiteral("Additional Stuff I Want You To Read"), 304, 364, Border::ToolWindow) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
}

}  // namespace zellupo
