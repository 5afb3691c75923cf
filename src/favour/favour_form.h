// The favourite numbers window: up to six numbers that draws use in place of random ones.
#pragma once

#include "engine/draw_session.h"
#include "platform/form.h"

namespace zellupo {

class Tform4 : public Form {
    Q_OBJECT

  public:
    explicit Tform4(DrawSession& session);

    void FormCreate();

  private:
    DrawSession& m_session;
};

}  // namespace zellupo
