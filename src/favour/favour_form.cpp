#include "favour/favour_form.h"

namespace zellupo {

Tform4::Tform4(DrawSession& session)
    : Form(QStringLiteral("Enter Favourite Numbers"), 165, 166, Border::ToolWindow),
      m_session(session) {}

void Tform4::FormCreate() {
    for (int k = 1; k <= kFavouriteCount; ++k) m_session.Favourites[k] = 0;
}

}  // namespace zellupo
