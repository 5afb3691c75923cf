// The favourite numbers window: six spin boxes, one per draw position, each writing its
// favourite the moment it changes. OK switches the favourites on when any is non-zero
// (and shows the main window's "Using Favourite Numbers"); Clear switches them off and
// zeroes them; Cancel and the close box only close the window.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <array>

#include "controls/fixed_window.h"
#include "controls/label.h"
#include "controls/spin_edit.h"
#include "engine/draw_session.h"

namespace zellupo {

class FavouritesWindow : public FixedWindow {
    Q_OBJECT

public:
    explicit FavouritesWindow(DrawSession& session);

    // The main window's label that tells whether favourites are in use.
    void setMainWindowLabel(QLabel* usingFavourites) { m_usingFavourites = usingFavourites; }

    // Creation: no favourite numbers yet.
    void onCreated();
    void onNumberChanged(int k);
    void useFavourites();
    void cancel();
    void clearFavourites();

    Label* instructionsLabel = nullptr;
    std::array<Label*, kFavouriteCount> numberLabels{};
    std::array<SpinEdit*, kFavouriteCount> numberBoxes{};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* clearButton = nullptr;

    [[nodiscard]] SpinEdit* numberBox(int k) const { return numberBoxes.at(k - 1); }

private:
    void buildControls() override;
    void showUsingFavourites(bool shown);

    DrawSession& m_session;
    QLabel* m_usingFavourites = nullptr;
};

}  // namespace zellupo
