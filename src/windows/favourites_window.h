// The favourite numbers window: six spin boxes, one per draw position, each writing its
// favourite the moment it changes. OK switches the favourites on when any is non-zero,
// Clear switches them off and zeroes them; both report the switch (favouritesSwitched()),
// which the window set passes on to the main window's "Using Favourite Numbers". Cancel and
// the close box only close the window.
#pragma once

#include <array>

#include "core/draw_session.h"
#include "widgets/fixed_window.h"

namespace zellupo {

class SpinEdit;

class FavouritesWindow : public FixedWindow {
    Q_OBJECT

public:
    explicit FavouritesWindow(DrawSession& session);

    // Creation: no favourite numbers yet.
    void onCreated();

Q_SIGNALS:
    void favouritesSwitched(bool inUse);

private:
    void buildControls() override;
    void onNumberChanged(int k);
    void useFavourites();
    void clearFavourites();

    [[nodiscard]] SpinEdit* numberBox(int k) const { return m_numberBoxes.at(k - 1); }

    DrawSession& m_session;
    std::array<SpinEdit*, kFavouriteCount> m_numberBoxes{};
};

}  // namespace zellupo
