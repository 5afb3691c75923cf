/*
 * Builds the main window's controls, ties their events to handlers and runs a draw from start to
 * result. The handlers share one DrawSession: the pick and range controls write their choices into
 * it, and the tick that ends a cycle counts the draw there, has it made, and copies its numbers to
 * the displays and its result line to the log. Construction only lays out and connects; FormCreate
 * then resets the session and loads the settings. setWindows has to come before a button opens
 * another window and before the first cycle ends, because both use its pointers unchecked.
 */
#include "mainwindow/main_form.h"

#include "draws/draws_form.h"
#include "engine/draw.h"
#include "mainwindow/settings_file.h"
#include "platform/guard.h"

namespace zellupo {
namespace {

constexpr int kClientWidth = 334;
constexpr int kClientHeight = 308;
constexpr int kBottomStripHeight = 41;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The parent widget owns and deletes the frame, so the pointers kept in the class must not be
// deleted by hand. The geometry is relative to that parent.
QFrame* makeFrame(QWidget* parent, const QRect& geometry, QFrame::Shape shape,
                  QFrame::Shadow shadow) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(shape | shadow);
    frame->setGeometry(geometry);
    return frame;
}

QPushButton* makeButton(QWidget* parent, const char* caption, const QRect& geometry) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// The session is held by reference and must outlive the window. The controls have to exist before
// connectHandlers, which dereferences them; until it runs, a value set on a control reaches no
// handler here.
TForm1::TForm1(DrawSession& session, Startup startup, const Registry& registry,
               const SystemQueries& queries)
    : Form(QStringLiteral("Zellupo"), kClientWidth, kClientHeight, Border::Single),
      SysInfo1(registry, queries),
      m_session(session),
      m_startup(std::move(startup)) {
    buildControls();
    connectHandlers();
}

void TForm1::buildControls() {
    using Sizing = Label::Sizing;
    // Panel2 takes the top 267 pixels (308 - 41) and Panel1 the 41 below. Children count from
    // their own panel, so a button at y = 8 in Panel1 sits at y = 275 in the window.
    Panel2 = makeFrame(this, {0, 0, kClientWidth, kClientHeight - kBottomStripHeight},
                       QFrame::Panel, QFrame::Sunken);
    Panel1 =
        makeFrame(this, {0, kClientHeight - kBottomStripHeight, kClientWidth, kBottomStripHeight},
                  QFrame::Panel, QFrame::Raised);

    Bevel1 = makeFrame(Panel2, {16, 16, 301, 141}, QFrame::Panel, QFrame::Raised);
    Label2 = new Label(Panel2, QStringLiteral("6 Numbers Drawn From 1 - 49 inclusive"),
                       {72, 24, 0, 0}, Sizing::ToText);
    for (int k = 1; k <= kMaxPicks; ++k) {
        // Slots are 40 apart with frames 36 wide, which leaves gaps of 4: slot 1 starts at 28,
        // slot 2 at 68, slot 7 at 268.
        const int left = 28 + (k - 1) * 40;
        SlotFrames[k - 1] = makeFrame(Panel2, {left, 44, 36, 29}, QFrame::Panel, QFrame::Raised);
        Displays[k - 1] = new Digits(Panel2);
        Displays[k - 1]->move(left + 4, 48);
    }
    // Matches the starting choice of six numbers; it is done by hand because RadioGroup2Click is
    // not connected yet.
    setSlotVisible(7, false);
    Label10 = new Label(Panel2, QStringLiteral("Using Favourite Numbers"), {106, 76, 0, 0},
                        Sizing::ToText);
    Label10->hide();

    Button3 = makeButton(Panel2, "&Generate", {32, 92, 61, 25});
    Button3->setDefault(true);
    Button6 = makeButton(Panel2, "&Stop", {101, 92, 61, 25});
    Button6->setEnabled(false);
    Button4 = makeButton(Panel2, "&View", {171, 92, 61, 25});
    Button4->setEnabled(false);
    Button5 = makeButton(Panel2, "&Favourite", {240, 92, 61, 25});

    Label1 = new Label(Panel2, QStringLiteral("Generating Zellupo Numbers"), {92, 124, 148, 13},
                       Sizing::Centred);
    Label1->hide();
    Label6 = new Label(Panel2, QStringLiteral("No Draws Yet"), {99, 140, 134, 13}, Sizing::Centred);

    RadioGroup2 =
        new RadioGroup(Panel2, QStringLiteral("You Pick"), {"1", "2", "3", "4", "5", "6", "7"}, 2);
    RadioGroup2->setGeometry(12, 168, 73, 85);
    // Item indexes count from 0, so 5 selects "6", in line with Label2's first caption and the
    // hidden seventh slot.
    RadioGroup2->setItemIndex(5);

    Bevel10 = makeFrame(Panel2, {96, 160, 141, 101}, QFrame::Box, QFrame::Sunken);
    Label4 =
        new Label(Panel2, QStringLiteral("Registered To :"), {131, 200, 73, 13}, Sizing::Centred);
    Label5 = new Label(Panel2, QStringLiteral("User"), {108, 216, 118, 13}, Sizing::Centred);
    Label7 = new Label(Panel2, QStringLiteral("Started"), {109, 240, 117, 13}, Sizing::Centred);

    Bevel9 = makeFrame(Panel2, {248, 172, 73, 81}, QFrame::Box, QFrame::Sunken);
    Label9 =
        new Label(Panel2, QStringLiteral("Random Numbers"), {264, 180, 43, 26}, Sizing::Wrapped);
    Label8 = new Label(Panel2, QStringLiteral("1 -"), {260, 224, 0, 0}, Sizing::ToText);
    SpinEdit1 = new SpinEdit(Panel2, 10, 99, 49);
    SpinEdit1->setGeometry(276, 220, 37, 22);
    SpinEdit1->setName(QStringLiteral("Highest number"));

    Button1 = makeButton(Panel1, "&About", {16, 8, 65, 25});
    Gauge1 = new Gauge(Panel1);
    Gauge1->setGeometry(96, 12, 141, 17);
    Button2 = makeButton(Panel1, "&Exit", {252, 8, 65, 25});

    Timer1 = new Timer(this, 1, true);
    Timer2 = new Timer(this, 280, false);

    // Each call places its second widget right after its first, so the chain must be built in this
    // order, from Generate to Exit.
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, RadioGroup2);
    setTabOrder(RadioGroup2, SpinEdit1);
    setTabOrder(SpinEdit1, Button5);
    setTabOrder(Button5, Button6);
    setTabOrder(Button6, Button1);
    setTabOrder(Button1, Button2);
}

void TForm1::connectHandlers() {
    onClick(Button1, &TForm1::Button1Click);
    onClick(Button2, &TForm1::Button2Click);
    onClick(Button3, &TForm1::Button3Click);
    onClick(Button4, &TForm1::Button4Click);
    onClick(Button5, &TForm1::Button5Click);
    onClick(Button6, &TForm1::Button6Click);
    Timer1->OnTimer = [this] { Timer1Timer(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
    RadioGroup2->OnClick = [this] { RadioGroup2Click(); };
    SpinEdit1->OnChange = [this] { SpinEdit1Change(); };
}

// Creation: the first state of the window and the selection from the settings file.
void TForm1::FormCreate() {
    m_session.UseFavourites = false;
    Label7->setCaption(qs("Started at " + longTimeText(m_startup.locale, QTime::currentTime())));
    m_session.DrawNumber = 0;
    m_session.TotalDraws = 0;
    Label5->setCaption(qs(SysInfo1.Owner()));
    LoadSettings(m_startup.settingsPath, m_session,
                 {[this] { return RadioGroup2->ItemIndex(); },
                  [this](std::int32_t index) { RadioGroup2->setItemIndex(index); }});
    // RandomBound is one above the highest number: a bound of 50 shows as 49. This follows
    // LoadSettings so that the control shows the bound left by the load.
    SpinEdit1->setValue(checkedSub(m_session.RandomBound, 1));
}

// Destruction: the selection goes back to the settings file.
void TForm1::FormDestroy() {
    // What is passed is the index from 0, one less than the number of picks.
    SaveSettings(m_startup.settingsPath, m_session, RadioGroup2->ItemIndex());
}

void TForm1::Button1Click() {
    m_windows.aboutBox->ShowModal();
}

void TForm1::Button2Click() {
    Close();
}

void TForm1::Button5Click() {
    m_windows.favourites->ShowModal();
}

// Generate: start a cycle.
void TForm1::Button3Click() {
    processGenerator().ReseedFromClock();
    Label1->show();
    // With these buttons and the two selection controls disabled, the user cannot change the picks
    // or the range, or start a second cycle, while this one runs.
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) {
        button->setEnabled(false);
    }
    Button6->setEnabled(true);
    RadioGroup2->setEnabled(false);
    m_session.Generating = true;
    Timer1->setEnabled(true);
    Timer2->setEnabled(true);
    // The last cycle left the gauge at 100; without this reset the first tick would end the new
    // one at once.
    Gauge1->setProgress(0);
    SpinEdit1->setEnabled(false);
}

// Stop: the next Timer1 tick ends the cycle with a draw.
void TForm1::Button6Click() {
    Gauge1->setProgress(100);
}

void TForm1::Timer1Timer() {
    if (m_session.Generating) Gauge1->setProgress(checkedAdd(Gauge1->Progress(), 2));
    // From 0 the gauge needs 50 ticks of 2. After Stop the sum is 102, so this exact test relies
    // on the gauge holding at 100.
    if (Gauge1->Progress() != 100) return;

    // The spin stops first, so that no later step counts on from the drawn numbers.
    Timer2->setEnabled(false);
    // Both counters rise before MakeDraw and MakeResultLine, so these see the session with the new
    // draw already counted.
    m_session.DrawNumber = checkedAdd(m_session.DrawNumber, 1);
    m_session.TotalDraws = checkedAdd(m_session.TotalDraws, 1);
    for (QPushButton* button : {Button1, Button2, Button3, Button4, Button5}) {
        button->setEnabled(true);
    }
    Button6->setEnabled(false);
    SpinEdit1->setEnabled(true);
    RadioGroup2->setEnabled(true);
    Timer1->setEnabled(false);
    Label1->hide();
    Label6->setCaption(qs("Draw Number " + decimalText(m_session.DrawNumber)));
    MakeDraw(m_session);
    // Picks is indexed from 1, like the slots. Hidden slots are written too.
    for (int k = 1; k <= kMaxPicks; ++k) DigitsN(k)->setValue(m_session.Picks[k]);
    // Takes the place of the start time that FormCreate put in this label.
    Label7->setCaption(qs("Total Draws : " + decimalText(m_session.TotalDraws)));
    m_windows.drawsData->AppendLine(MakeResultLine(m_session));
}

// Spin step: every display counts on by one, after the highest number back to 01.
void TForm1::Timer2Timer() {
    const std::int32_t highest = checkedSub(m_session.RandomBound, 1);
    for (Digits* display : Displays) {
        // With a bound of 50, a display at 49 goes to 0 and the step below brings it to 1, so 0 is
        // not left standing.
        if (display->Value() == highest) display->setValue(0);
        display->StepUp();
    }
}

// View: refresh the log's totals and show the Draws Data window.
void TForm1::Button4Click() {
    TForm3& drawsData = *m_windows.drawsData;
    for (QPushButton* button : {drawsData.Button1, drawsData.Button2, drawsData.Button4}) {
        button->setEnabled(true);
    }
    const std::string date = dateText(m_startup.locale, QDate::currentDate());
    const std::string time = longTimeText(m_startup.locale, QTime::currentTime());
    drawsData.RefreshTotals(m_session.DrawNumber, date, time);
    drawsData.ShowModal();
}

void TForm1::RadioGroup2Click() {
    const int k = RadioGroup2->ItemIndex() + 1;
    // Index 3 gives k = 4: slots 2 to 4 show and 5 to 7 hide. Slot 1 is left out because at least
    // one number is picked.
    for (int slot = 2; slot <= kMaxPicks; ++slot) setSlotVisible(slot, slot <= k);
    for (Digits* display : Displays) display->setValue(0);
    m_session.PickCount = k;
    Label2->setCaption(qs(SelectionCaption(m_session.PickCount, m_session.RandomBound)));
}

void TForm1::SpinEdit1Change() {
    // Stores one more than the number shown, 49 as 50; FormCreate and Timer2Timer subtract it
    // again.
    m_session.RandomBound = checkedAdd(SpinEdit1->Value(), 1);
    Label2->setCaption(qs(SelectionCaption(m_session.PickCount, m_session.RandomBound)));
}

// isHidden reports only the display's own state, so the answer is right even before the window is
// shown, when isVisible would be false.
bool TForm1::slotVisible(int k) const {
    return !DigitsN(k)->isHidden();
}

// Display and frame switch together, which lets slotVisible ask the display alone. k runs from 1
// to kMaxPicks; anything else makes at() throw.
void TForm1::setSlotVisible(int k, bool visible) {
    DigitsN(k)->setVisible(visible);
    SlotFrames.at(k - 1)->setVisible(visible);
}

}  // namespace zellupo
