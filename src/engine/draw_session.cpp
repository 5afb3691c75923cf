/*
 * Hands every caller the same session, constructed on the first call.
 */
#include "engine/draw_session.h"

namespace zellupo {

DrawSession& processSession() {
    static DrawSession session;
    return session;
}

}  // namespace zellupo
