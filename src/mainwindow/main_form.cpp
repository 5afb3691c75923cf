#include "mainwindow/main_form.h"

#include "platform/guard.h"

namespace zellupo {
namespace {

QPushButton* makeButton(QWidget* parent, const char* caption, int left, int top, int width,
                        int height) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(left, top, width, height);
    return button;
}

}  // namespace

TForm1::TForm1(DrawSession& session)
    : Form(QStringLiteral("Zellupo"), 334, 308, Border::Single), m_session(session) {
    Button5 = makeButton(this, "&Favourite", 240, 92, 61, 25);
    Button1 = makeButton(this, "&About", 16, 275, 65, 25);
    Button2 = makeButton(this, "&Exit", 252, 275, 65, 25);

    connect(Button1, &QPushButton::clicked, this, [this] { runGuarded([this] { Button1Click(); }); });
    connect(Button2, &QPushButton::clicked, this, [this] { runGuarded([this] { Button2Click(); }); });
    connect(Button5, &QPushButton::clicked, this, [this] { runGuarded([this] { Button5Click(); }); });
}

void TForm1::FormCreate() {
    m_session.UseFavourites = false;
    m_session.DrawNumber = 0;
    m_session.TotalDraws = 0;
    m_session.RandomBound = 50;
    m_session.PickCount = 6;
}

void TForm1::FormDestroy() {}

void TForm1::Button1Click() { m_windows.aboutBox->ShowModal(); }

void TForm1::Button2Click() { Close(); }

void TForm1::Button5Click() { m_windows.favourites->ShowModal(); }

}  // namespace zellupo
