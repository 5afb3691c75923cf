/*
 * Builds the window's controls and turns clicks and timer ticks into changes of one shared
 * DrawSession, from which displays, captions and result lines are refreshed. The constructor makes
 * the controls; setWindows must follow before a button that opens a window is used or a draw is
 * logged, because those handlers dereference its pointers. onCreated loads the saved selection and
 * keeps the file snapshot that onDestroying hands back. generate and stop make no draw themselves:
 * they set the gauge and the timers, and onCycleTick ends the cycle.
 */
#include "mainwindow/main_window.h"

#include "controls/guard.h"
#include "draws/draws_data_window.h"
#include "engine/draw.h"
#include "mainwindow/settings_file.h"

namespace zellupo {
namespace {

constexpr int kClientWidth = 334;
constexpr int kClientHeight = 308;
constexpr int kBottomStripHeight = 41;

QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The parent owns the frame, so callers keep the pointer without deleting it.
QFrame* makeFrame(QWidget* parent, const QRect& geometry, QFrame::Shape shape,
                  QFrame::Shadow shadow) {
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(shape | shadow);
    frame->setGeometry(geometry);
    return frame;
}

// An ampersand in the caption makes the next letter the button's shortcut, so a new caption needs
// a letter not yet taken.
QPushButton* makeButton(QWidget* parent, const char* caption, const QRect& geometry) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setGeometry(geometry);
    return button;
}

}  // namespace

// The session is held by reference and must outlive the window, whose handlers read and write it.
MainWindow::MainWindow(DrawSession& session, Startup startup, const Registry& registry,
                       const SystemQueries& queries)
    : FixedWindow(QStringLiteral("Zellupo"), kClientWidth, kClientHeight, Border::Single),
      systemFacts(registry, queries),
      m_session(session),
      m_startup(std::move(startup)) {
    // On screen from the start: the controls are made at once.
    ensureBuilt();
}

void MainWindow::buildControls() {
    using Sizing = Label::Sizing;
    drawPanel = makeFrame(this, {0, 0, kClientWidth, kClientHeight - kBottomStripHeight},
                          QFrame::Panel, QFrame::Sunken);
    buttonStrip =
        makeFrame(this, {0, kClientHeight - kBottomStripHeight, kClientWidth, kBottomStripHeight},
                  QFrame::Panel, QFrame::Raised);

    drawFrame = makeFrame(drawPanel, {16, 16, 301, 141}, QFrame::Panel, QFrame::Raised);
    selectionLabel = new Label(drawPanel, QStringLiteral("6 Numbers Drawn From 1 - 49 inclusive"),
                               {72, 24, 0, 0}, Sizing::ToText);
    for (int k = 1; k <= kMaxPicks; ++k) {
        // Slots are 40 pixels apart and 36 wide, a gap of 4: slot 1 starts at 28, slot 7 at 268
        // and ends at 304, inside drawFrame's right edge at 317.
        const int left = 28 + (k - 1) * 40;
        displayFrames[k - 1] =
            makeFrame(drawPanel, {left, 44, 36, 29}, QFrame::Panel, QFrame::Raised);
        displays[k - 1] = new DigitDisplay(drawPanel);
        displays[k - 1]->move(left + 4, 48);
    }
    // The seventh slot starts hidden to agree with the first caption and the preselected six
    // numbers.
    setSlotVisible(7, false);
    favouritesInUseLabel = new Label(drawPanel, QStringLiteral("Using Favourite Numbers"),
                                     {106, 76, 0, 0}, Sizing::ToText);
    favouritesInUseLabel->hide();

    generateButton = makeButton(drawPanel, "&Generate", {32, 92, 61, 25});
    generateButton->setDefault(true);
    stopButton = makeButton(drawPanel, "&Stop", {101, 92, 61, 25});
    stopButton->setEnabled(false);
    viewButton = makeButton(drawPanel, "&View", {171, 92, 61, 25});
    // Stays off until the first draw, since onCycleTick is what enables it.
    viewButton->setEnabled(false);
    favouriteButton = makeButton(drawPanel, "&Favourite", {240, 92, 61, 25});

    generatingLabel = new Label(drawPanel, QStringLiteral("Generating Zellupo Numbers"),
                                {92, 124, 148, 13}, Sizing::Centred);
    generatingLabel->hide();
    drawNumberLabel =
        new Label(drawPanel, QStringLiteral("No Draws Yet"), {99, 140, 134, 13}, Sizing::Centred);

    pickCountGroup = new RadioGroup(drawPanel, QStringLiteral("You Pick"),
                                    {"1", "2", "3", "4", "5", "6", "7"}, 2);
    pickCountGroup->setGeometry(12, 168, 73, 85);
    // Index 5 is the item "6". No callback is attached yet, so onPickCountChosen does not run from
    // here.
    pickCountGroup->setCurrentIndex(5);

    ownerFrame = makeFrame(drawPanel, {96, 160, 141, 101}, QFrame::Box, QFrame::Sunken);
    registeredToLabel = new Label(drawPanel, QStringLiteral("Registered To :"), {131, 200, 73, 13},
                                  Sizing::Centred);
    ownerLabel = new Label(drawPanel, QStringLiteral("User"), {108, 216, 118, 13}, Sizing::Centred);
    sessionLabel =
        new Label(drawPanel, QStringLiteral("Started"), {109, 240, 117, 13}, Sizing::Centred);

    highestNumberFrame = makeFrame(drawPanel, {248, 172, 73, 81}, QFrame::Box, QFrame::Sunken);
    randomNumbersLabel =
        new Label(drawPanel, QStringLiteral("Random Numbers"), {264, 180, 43, 26}, Sizing::Wrapped);
    rangeStartLabel = new Label(drawPanel, QStringLiteral("1 -"), {260, 224, 0, 0}, Sizing::ToText);
    highestNumberBox = new SpinEdit(drawPanel, 10, 99, 49);
    highestNumberBox->setGeometry(276, 220, 37, 22);
    highestNumberBox->setName(QStringLiteral("Highest number"));

    aboutButton = makeButton(buttonStrip, "&About", {16, 8, 65, 25});
    progressGauge = new Gauge(buttonStrip);
    progressGauge->setGeometry(96, 12, 141, 17);
    exitButton = makeButton(buttonStrip, "&Exit", {252, 8, 65, 25});

    // Runs from the start but goes to sleep on its first idle tick; the spin timer waits for
    // generate.
    cycleTimer = new Timer(this, 1, true);
    spinTimer = new Timer(this, 280, false);

    // Each call places the second widget after the first, so the chain must be set in this order.
    // It differs from the creation order, where Stop follows Generate.
    setTabOrder(generateButton, viewButton);
    setTabOrder(viewButton, pickCountGroup);
    setTabOrder(pickCountGroup, highestNumberBox);
    setTabOrder(highestNumberBox, favouriteButton);
    setTabOrder(favouriteButton, stopButton);
    setTabOrder(stopButton, aboutButton);
    setTabOrder(aboutButton, exitButton);
    connectHandlers();
}

// Must run after the controls and timers exist, since it dereferences their pointers.
void MainWindow::connectHandlers() {
    onClick(aboutButton, &MainWindow::showAbout);
    onClick(exitButton, &MainWindow::exitProgram);
    onClick(generateButton, &MainWindow::generate);
    onClick(viewButton, &MainWindow::showLog);
    onClick(favouriteButton, &MainWindow::showFavourites);
    onClick(stopButton, &MainWindow::stop);
    cycleTimer->onTimeout = [this] { onCycleTick(); };
    spinTimer->onTimeout = [this] { onSpinTick(); };
    pickCountGroup->onItemChosen = [this] { onPickCountChosen(); };
    highestNumberBox->onValueChanged = [this] { onHighestNumberChanged(); };
}

void MainWindow::onCreated() {
    m_session.useFavourites = false;
    sessionLabel->setText(qs("Started at " + longTimeText(m_startup.locale, QTime::currentTime())));
    m_session.drawNumber = 0;
    m_session.totalDraws = 0;
    ownerLabel->setText(qs(systemFacts.owner()));
    // The two callbacks let loadSettings read and set the radio group without knowing the widget.
    m_settingsRead =
        loadSettings(m_startup.settingsPath, m_session,
                     {[this] { return pickCountGroup->currentIndex(); },
                      [this](std::int32_t index) { pickCountGroup->setCurrentIndex(index); }});
    // randomBound is one past the highest number, so a bound of 50 shows 49. loadSettings skips a
    // stored INT32_MIN, the one value from which 1 cannot be taken.
    highestNumberBox->setValue(checkedSub(m_session.randomBound, 1));
}

// The snapshot is moved out, so it serves for one save only.
void MainWindow::onDestroying() {
    saveSettings(m_startup.settingsPath, m_session, pickCountGroup->currentIndex(),
                 std::move(m_settingsRead));
}

void MainWindow::showAbout() {
    m_windows.aboutBox->showModal();
}

void MainWindow::exitProgram() {
    close();
}

void MainWindow::showFavourites() {
    m_windows.favourites->showModal();
}

// Starts a cycle: the controls are locked until the tick that makes the draw.
void MainWindow::generate() {
    // Taken before the buttons are disabled, because disabling the focused one moves the focus.
    // The QPointer turns null if the widget is deleted meanwhile.
    m_focusBeforeCycle = focusWidget();
    processGenerator().reseedFromClock();
    generatingLabel->show();
    for (QPushButton* button :
         {aboutButton, exitButton, generateButton, viewButton, favouriteButton}) {
        button->setEnabled(false);
    }
    stopButton->setEnabled(true);
    pickCountGroup->setEnabled(false);
    m_session.generating = true;
    cycleTimer->setEnabled(true);  // wakes it too, asleep before the first Generate
    spinTimer->setEnabled(true);
    // From 0, at 2 per tick, the gauge needs 50 ticks to reach 100. It still reads 100 after an
    // earlier draw, so without this reset the next cycle would end on its first tick.
    progressGauge->setValue(0);
    highestNumberBox->setEnabled(false);
}

// The next cycle tick ends the cycle with a draw.
void MainWindow::stop() {
    // The draw is left to onCycleTick, so a stopped cycle and a full one end by the same path.
    progressGauge->setValue(100);
    cycleTimer->wake();
}

void MainWindow::onCycleTick() {
    // The tick that takes 98 to 100 goes on to the draw. After stop the gauge holds 100 and 102 is
    // asked for, so the test below relies on it reading back 100.
    if (m_session.generating) progressGauge->setValue(checkedAdd(progressGauge->value(), 2));
    if (progressGauge->value() != 100) {
        // Before the first Generate the ticks change nothing, and go on changing nothing
        // until Generate or Stop: the timer sleeps until one of them wakes it, rather than
        // wake the program 18 times a second.
        if (!m_session.generating) cycleTimer->sleep();
        return;
    }

    // Stopped before the picks are shown, or a later spin tick would count on from the drawn
    // numbers.
    spinTimer->setEnabled(false);
    m_session.drawNumber = checkedAdd(m_session.drawNumber, 1);
    m_session.totalDraws = checkedAdd(m_session.totalDraws, 1);
    for (QPushButton* button :
         {aboutButton, exitButton, generateButton, viewButton, favouriteButton}) {
        button->setEnabled(true);
    }
    stopButton->setEnabled(false);
    highestNumberBox->setEnabled(true);
    pickCountGroup->setEnabled(true);
    // The gauge stays at 100 until the next generate, so with this timer still running each tick
    // would make another draw.
    cycleTimer->setEnabled(false);
    // Disabling the focused button moved the focus on; it goes back, so that Space or
    // Enter on Generate draws again.
    if (m_focusBeforeCycle != nullptr && m_focusBeforeCycle->isEnabled()) {
        m_focusBeforeCycle->setFocus();
    }
    generatingLabel->hide();
    drawNumberLabel->setText(qs("Draw Number " + decimalText(m_session.drawNumber)));
    // The displays and the result line are built from the session, so they must come after this
    // call.
    makeDraw(m_session);
    // picks is indexed from 1 like the slots; hidden slots are written too.
    for (int k = 1; k <= kMaxPicks; ++k) display(k)->setValue(m_session.picks[k]);
    sessionLabel->setText(qs("Total Draws : " + decimalText(m_session.totalDraws)));
    m_windows.drawsData->appendLine(makeResultLine(m_session));
}

// Spin step: every display counts on by one, after the highest number back to 01.
void MainWindow::onSpinTick() {
    const std::int32_t highest = checkedSub(m_session.randomBound, 1);
    for (DigitDisplay* display : displays) {
        // Zero comes first because stepUp then adds one: with a bound of 50, 49 goes to 0 and on
        // to 1, while 48 becomes 49.
        if (display->value() == highest) display->setValue(0);
        display->stepUp();
    }
}

// The log's totals are refreshed before the Draws Data window shows it.
void MainWindow::showLog() {
    DrawsDataWindow& drawsData = *m_windows.drawsData;
    drawsData.enableLogButtons();
    const std::string date = dateText(m_startup.locale, QDate::currentDate());
    const std::string time = longTimeText(m_startup.locale, QTime::currentTime());
    drawsData.refreshTotals(m_session.drawNumber, date, time);
    drawsData.showModal();
}

// Index 3 gives k = 4: slots 2 to 4 are shown and 5 to 7 hidden. Slot 1 is left alone, as the
// smallest choice is one number. The caption is made from pickCount, so that is stored first.
void MainWindow::onPickCountChosen() {
    const int k = pickCountGroup->currentIndex() + 1;
    for (int slot = 2; slot <= kMaxPicks; ++slot) setSlotVisible(slot, slot <= k);
    for (DigitDisplay* display : displays) display->setValue(0);
    m_session.pickCount = k;
    selectionLabel->setText(qs(selectionCaption(m_session.pickCount, m_session.randomBound)));
}

// The bound is exclusive: 49 in the box is stored as 50. onCreated does the reverse, so the two
// must change together.
void MainWindow::onHighestNumberChanged() {
    m_session.randomBound = checkedAdd(highestNumberBox->value(), 1);
    selectionLabel->setText(qs(selectionCaption(m_session.pickCount, m_session.randomBound)));
}

// isHidden asks about the display's own state; isVisible would also be false while the window is
// not shown.
bool MainWindow::slotVisible(int k) const {
    return !display(k)->isHidden();
}

// Display and frame switch together, because slotVisible looks only at the display. k counts from
// 1 to kMaxPicks; at() throws for other values.
void MainWindow::setSlotVisible(int k, bool visible) {
    display(k)->setVisible(visible);
    displayFrames.at(k - 1)->setVisible(visible);
}

}  // namespace zellupo
