/*
 * Lays out the number boxes and buttons and carries what the user does with them into the draw
 * session. An edit reaches the session at once through onNumberChanged(), so Ok has no values to
 * collect and Cancel takes none back. The controls must be built before a box is read or cleared,
 * because the box pointers are null until then.
 */
#include "windows/favourites_window.h"

#include <QPushButton>

#include "widgets/connect_guarded.h"
#include "widgets/label.h"
#include "widgets/spin_edit.h"

namespace zellupo {

FavouritesWindow::FavouritesWindow(DrawSession& session)
    : FixedWindow(QStringLiteral("Enter Favourite Numbers"), 165, 166, Border::ToolWindow),
      m_session(session) {}

void FavouritesWindow::buildControls() {
    auto* instructions =
        new Label(this,
                  QStringLiteral("To enter your favourite numbers, just use the arrows and "
                                 "click OK, Clear disables favourite selections"),
                  {1, 4, 161, 37}, Label::Sizing::WrappedInBox);
    instructions->setObjectName("instructionsLabel");

    for (int k = 1; k <= kFavouriteCount; ++k) {
        // Boxes fill a column of three before the next begins: k = 5 gives column 1, row 1, so its
        // box stands at 116, 76.
        const int column = (k - 1) / 3;
        const int row = (k - 1) % 3;
        auto* label = new Label(this, QStringLiteral("#%1").arg(k),
                                {12 + column * 84, 52 + row * 28, 0, 0}, Label::Sizing::ToText);
        label->setObjectName(QStringLiteral("numberLabel%1").arg(k));
        auto* spin = new SpinEdit(this, 0, 99, 0, SpinEdit::DeleteKey::RemovesDigits);
        spin->setObjectName(QStringLiteral("numberBox%1").arg(k));
        spin->setGeometry(32 + column * 84, 48 + row * 28, 37, 22);
        spin->setName(QStringLiteral("Favourite number %1").arg(k));
        // k is captured by value, since the loop variable is gone by the time a box reports an
        // edit.
        connectGuarded(spin, &SpinEdit::valueEdited, this, [this, k] { onNumberChanged(k); });
        m_numberBoxes[k - 1] = spin;
    }

    auto* okButton = new QPushButton(QStringLiteral("&Ok"), this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(4, 136, 45, 25);
    auto* clearButton = new QPushButton(QStringLiteral("Cl&ear"), this);
    clearButton->setObjectName("clearButton");
    clearButton->setGeometry(60, 136, 45, 25);
    auto* cancelButton = new QPushButton(QStringLiteral("&Cancel"), this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(116, 136, 45, 25);
    for (QPushButton* button : {okButton, cancelButton, clearButton}) button->setAutoDefault(false);

    // Tab goes from Ok to Cancel, Clear and then the boxes in number order; left alone, Qt would
    // follow the order of creation, boxes first.
    setTabOrder(okButton, cancelButton);
    setTabOrder(cancelButton, clearButton);
    setTabOrder(clearButton, m_numberBoxes[0]);
    for (int k = 1; k < kFavouriteCount; ++k) setTabOrder(numberBox(k), numberBox(k + 1));
    setInitialFocus(okButton);

    connectGuarded(okButton, &QPushButton::clicked, this, &FavouritesWindow::useFavourites);
    connect(cancelButton, &QPushButton::clicked, this, &FavouritesWindow::close);
    connectGuarded(clearButton, &QPushButton::clicked, this, &FavouritesWindow::clearFavourites);
}

void FavouritesWindow::onCreated() {
    // Touches the session alone, so it can run before the controls exist; the boxes are made
    // showing 0.
    m_session.clearFavourites();
}

void FavouritesWindow::onNumberChanged(int k) {
    // A box left without digits reads as its minimum, so 0 is stored.
    m_session.setFavourite(k, numberBox(k)->value());
}

void FavouritesWindow::useFavourites() {
    Q_EMIT favouritesSwitched(m_session.useFavouritesIfAny());
    close();
}

// Favourites off, all six back to 0. The boxes' handlers run directly, as for every
// assignment in code (widgets/connect_guarded.h).
void FavouritesWindow::clearFavourites() {
    m_session.clearFavourites();
    Q_EMIT favouritesSwitched(false);
    for (int k = 1; k <= kFavouriteCount; ++k) {
        // A box showing 7 changes and its handler runs; one already showing 0 returns false and is
        // skipped.
        if (numberBox(k)->setValue(0)) onNumberChanged(k);
    }
    close();
}

}  // namespace zellupo
