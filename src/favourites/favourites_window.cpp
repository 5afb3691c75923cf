/*
 * Builds the favourites window in buildControls, not in the constructor, and connects its boxes
 * and buttons to the shared session. Each box writes its own number as it changes, while
 * useFavourites and clearFavourites decide whether draws may use the numbers. Both read or set the
 * boxes, so they need buildControls to have run; onCreated touches the session alone and does not.
 */
#include "favourites/favourites_window.h"

#include "controls/guard.h"

namespace zellupo {

FavouritesWindow::FavouritesWindow(DrawSession& session)
    : FixedWindow(QStringLiteral("Enter Favourite Numbers"), 165, 166, Border::ToolWindow),
      m_session(session) {}

void FavouritesWindow::buildControls() {
    instructionsLabel =
        new Label(this,
                  QStringLiteral("To enter your favourite numbers, just use the arrows and "
                                 "click OK, Clear disables favourite selections"),
                  {1, 4, 161, 37}, Label::Sizing::WrappedInBox);

    for (int k = 1; k <= kFavouriteCount; ++k) {
        // Integer division picks the column and the remainder the row: k = 3 lands at column 0,
        // row 2, and k = 4 starts the second column at its top.
        const int column = (k - 1) / 3;
        const int row = (k - 1) % 3;
        numberLabels[k - 1] =
            new Label(this, QStringLiteral("#%1").arg(k), {12 + column * 84, 52 + row * 28, 0, 0},
                      Label::Sizing::ToText);
        auto* spin = new SpinEdit(this, 0, 99, 0, SpinEdit::DeleteKey::RemovesDigits);
        spin->setGeometry(32 + column * 84, 48 + row * 28, 37, 22);
        spin->setName(QStringLiteral("Favourite number %1").arg(k));
        // k is captured by value, so each box keeps its own number after the loop ends.
        spin->onValueChanged = [this, k] { onNumberChanged(k); };
        numberBoxes[k - 1] = spin;
    }

    okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setGeometry(4, 136, 45, 25);
    clearButton = new QPushButton(QStringLiteral("Cl&ear"), this);
    clearButton->setGeometry(60, 136, 45, 25);
    cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setGeometry(116, 136, 45, 25);
    for (QPushButton* button : {okButton, cancelButton, clearButton}) button->setAutoDefault(false);

    // Tab visits Cancel before Clear, unlike their places from left to right, and then goes
    // through the boxes from 1 to 6.
    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, clearButton);
    setTabOrder(clearButton, numberBoxes[0]);
    for (int k = 1; k < kFavouriteCount; ++k) setTabOrder(numberBoxes[k - 1], numberBoxes[k]);
    setInitialFocus(okButton);

    onClick(okButton, &FavouritesWindow::useFavourites);
    onClick(cancelButton, &FavouritesWindow::cancel);
    onClick(clearButton, &FavouritesWindow::clearFavourites);
}

void FavouritesWindow::onCreated() {
    for (int k = 1; k <= kFavouriteCount; ++k) m_session.favourites[k] = 0;
}

void FavouritesWindow::onNumberChanged(int k) {
    m_session.favourites[k] = numberBox(k)->value();
}

// Favourites are on exactly when any of the six is non-zero.
void FavouritesWindow::useFavourites() {
    m_session.useFavourites = true;
    showUsingFavourites(true);
    bool allZero = true;
    // allZero can only go from true to false, so one non-zero box, as in 0, 0, 7, 0, 0, 0, leaves
    // the favourites on.
    for (const SpinEdit* spin : numberBoxes) allZero = allZero && spin->value() == 0;
    if (allZero) {
        m_session.useFavourites = false;
        showUsingFavourites(false);
    }
    close();
}

void FavouritesWindow::cancel() {
    close();
}

// Favourites off, all six back to 0.
void FavouritesWindow::clearFavourites() {
    m_session.useFavourites = false;
    showUsingFavourites(false);
    for (SpinEdit* spin : numberBoxes) spin->setValue(0);
    // Writing the zeros here keeps the session right even if setValue does not call
    // onValueChanged.
    for (int k = 1; k <= kFavouriteCount; ++k) m_session.favourites[k] = 0;
    close();
}

void FavouritesWindow::showUsingFavourites(bool shown) {
    if (m_usingFavourites) m_usingFavourites->setVisible(shown);
}

}  // namespace zellupo
