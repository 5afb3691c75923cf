#include "draws/draws_form.h"

namespace zellupo {

TForm3::TForm3() : Form(QStringLiteral("Draws Data"), 237, 335, Border::ToolWindow) {}

}  // namespace zellupo
