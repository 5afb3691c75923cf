// The favourite numbers window: six spin boxes, one per draw position, each writing its
// favourite the moment it changes. OK switches the favourites on when any is non-zero
// (and shows the main window's "Using Favourite Numbers"); Clear switches them off and
// zeroes them; Cancel and the close box only close the window.
#pragma once

#include <QLabel>
#include <QPushButton>
#include <array>

#include "engine/draw_session.h"
#include "platform/form.h"
#include "platform/label.h"
#include "platform/spin_edit.h"

namespace zellupo {

class Tform4 : public Form {
    Q_OBJECT

public:
    explicit Tform4(DrawSession& session);

    // The main window's label that tells whether favourites are in use.
    void setMainWindowLabel(QLabel* usingFavourites) { m_usingFavourites = usingFavourites; }

    void FormCreate();
    void SpinEditChange(int k);  // SpinEdit1Change .. SpinEdit6Change
    void Button1Click();         // Ok
    void Button2Click();         // Cancel
    void Button3Click();         // Clear

    Label* Label7 = nullptr;
    std::array<Label*, kFavouriteCount> NumberLabels{};  // "#1" .. "#6" (Label1 .. Label6)
    std::array<SpinEdit*, kFavouriteCount> SpinEdits{};  // SpinEdit1 .. SpinEdit6
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;

    [[nodiscard]] SpinEdit* SpinEditN(int k) const { return SpinEdits.at(k - 1); }

private:
    void showUsingFavourites(bool shown);

    DrawSession& m_session;
    QLabel* m_usingFavourites = nullptr;
};

}  // namespace zellupo
