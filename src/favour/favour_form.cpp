/*
 * Lays out six spin boxes and three buttons, then passes what the user enters to the shared
 * session. A changed box writes its number to Favourites at once, so Button2Click has nothing to
 * save and undoes nothing; the other two buttons also set UseFavourites and the main window's
 * label before closing.
 */
#include "favour/favour_form.h"

#include "platform/guard.h"

namespace zellupo {

Tform4::Tform4(DrawSession& session)
    : Form(QStringLiteral("Enter Favourite Numbers"), 165, 166, Border::ToolWindow),
      m_session(session) {
    Label7 = new Label(this,
                       QStringLiteral("To enter your favourite numbers, just use the arrows and "
                                      "click OK, Clear disables favourite selections"),
                       {1, 4, 161, 37}, Label::Sizing::WrappedInBox);

    for (int k = 1; k <= kFavouriteCount; ++k) {
        // Numbers run down two columns of three: k = 5 gives column 1, row 1, so its box sits at
        // 116, 76.
        const int column = (k - 1) / 3;
        const int row = (k - 1) % 3;
        NumberLabels[k - 1] =
            new Label(this, QStringLiteral("#%1").arg(k), {12 + column * 84, 52 + row * 28, 0, 0},
                      Label::Sizing::ToText);
        auto* spin = new SpinEdit(this, 0, 99, 0, SpinEdit::DeleteKey::RemovesDigits);
        spin->setGeometry(32 + column * 84, 48 + row * 28, 37, 22);
        spin->setName(QStringLiteral("Favourite number %1").arg(k));
        spin->OnChange = [this, k] { SpinEditChange(k); };
        SpinEdits[k - 1] = spin;
    }

    Button1 = new QPushButton(QStringLiteral("&Ok"), this);
    Button1->setGeometry(4, 136, 45, 25);
    Button3 = new QPushButton(QStringLiteral("Cl&ear"), this);
    Button3->setGeometry(60, 136, 45, 25);
    Button2 = new QPushButton(QStringLiteral("&Cancel"), this);
    Button2->setGeometry(116, 136, 45, 25);
    for (QPushButton* button : {Button1, Button2, Button3}) button->setAutoDefault(false);

    // Tab goes Ok, Cancel, Clear and then the boxes, although Clear sits between the other two
    // buttons on screen.
    setTabOrder(Button1, Button2);
    setTabOrder(Button2, Button3);
    setTabOrder(Button3, SpinEdits[0]);
    for (int k = 1; k < kFavouriteCount; ++k) setTabOrder(SpinEdits[k - 1], SpinEdits[k]);

    onClick(Button1, &Tform4::Button1Click);
    onClick(Button2, &Tform4::Button2Click);
    onClick(Button3, &Tform4::Button3Click);
}

void Tform4::FormCreate() {
    // Zero stands for no favourite: a draw takes only values of 1 or more.
    for (int k = 1; k <= kFavouriteCount; ++k) m_session.Favourites[k] = 0;
}

void Tform4::SpinEditChange(int k) {
    m_session.Favourites[k] = SpinEditN(k)->Value();
}

// OK: favourites are on exactly when any of the six is non-zero.
void Tform4::Button1Click() {
    m_session.UseFavourites = true;
    showUsingFavourites(true);
    // The flag and label go on first and are taken back if all six boxes hold 0; a single 7 is
    // enough to keep them on.
    bool allZero = true;
    for (const SpinEdit* spin : SpinEdits) allZero = allZero && spin->Value() == 0;
    if (allZero) {
        m_session.UseFavourites = false;
        showUsingFavourites(false);
    }
    Close();
}

void Tform4::Button2Click() {
    Close();
}

// Clear: favourites off, all six back to 0.
void Tform4::Button3Click() {
    m_session.UseFavourites = false;
    showUsingFavourites(false);
    for (SpinEdit* spin : SpinEdits) spin->setValue(0);
    // Zeroed directly too, so the session is clear whatever setValue reports through OnChange.
    for (int k = 1; k <= kFavouriteCount; ++k) m_session.Favourites[k] = 0;
    Close();
}

void Tform4::showUsingFavourites(bool shown) {
    if (m_usingFavourites) m_usingFavourites->setVisible(shown);
}

}  // namespace zellupo
