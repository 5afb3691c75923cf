/*
 * Lays the controls out at fixed pixel positions, keeps them in step with the shared DrawSession
 * and runs the draw cycle. The constructor has the controls built, and onCreated() relies on that
 * when it loads the settings into them. A cycle runs from generate(), which locks the controls and
 * starts both timers, to the onCycleTick() that finds the gauge at 100, draws and unlocks; stop()
 * takes the same way out by filling the gauge early. Handlers change the session first and build
 * the captions from it afterwards. Picks and slots count from 1, the widget arrays and the radio
 * group's index from 0.
 */
#include "windows/main_window.h"

#include <QFrame>
#include <QPushButton>
#include <QStringList>

#include "core/draw.h"
#include "storage/settings_file.h"
#include "widgets/connect_guarded.h"
#include "widgets/digit_display.h"
#include "widgets/gauge.h"
#include "widgets/label.h"
#include "widgets/notice.h"
#include "widgets/radio_group.h"
#include "widgets/spin_edit.h"
#include "widgets/timer.h"

namespace zellupo {
namespace {

constexpr int kClientWidth = 334;
constexpr int kClientHeight = 308;
constexpr int kBottomStripHeight = 41;

// Reads the bytes as UTF-8, so texts handed over as std::string must be in that encoding.
QString qs(const std::string& text) {
    return QString::fromStdString(text);
}

// The parent owns the new frame, so a caller that needs it only on screen can drop the returned
// pointer.
QFrame* makeFrame(QWidget* parent, QAnyStringView name, const QRect& geometry, QFrame::Shape shape,
                  QFrame::Shadow shadow) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameStyle(shape | shadow);
    frame->setGeometry(geometry);
    return frame;
}

// An "&" in the caption makes the next letter the Alt shortcut. The six captions of this window
// use G, S, V, F, A and E; a new button needs a letter of its own.
QPushButton* makeButton(QWidget* parent, QAnyStringView name, const char* caption,
                        const QRect& geometry) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// Labels made with Sizing::ToText are given a size of 0 x 0 by the callers here: only their
// position is laid out, and the text decides the rest.
Label* makeLabel(QWidget* parent, QAnyStringView name, const char* caption, const QRect& geometry,
                 Label::Sizing sizing) {
    auto* label = new Label(parent, QString::fromUtf8(caption), geometry, sizing);
    label->setObjectName(name);
    return label;
}

// What a screen reader says when a draw ends: its number and the numbers drawn, in order.
QString drawnNumbersText(const DrawSession& session) {
    // pickTexts is read from index 1, and only up to pickCount. For draw 3 with the texts "07" and
    // "21" the result is "Draw Number 3 : 07, 21".
    QString text = qs("Draw Number " + decimalText(session.drawNumber) + " :");
    for (int k = 1; k <= session.pickCount; ++k) {
        text += (k == 1 ? QStringLiteral(" ") : QStringLiteral(", ")) + qs(session.pickTexts[k]);
    }
    return text;
}

}  // namespace

// The session is held by reference and must outlive the window. buildControls() is virtual, so the
// building has to be started from this constructor's body or later; during the base class
// constructor the override would not yet be reachable.
MainWindow::MainWindow(DrawSession& session, Startup startup)
    : FixedWindow(QStringLiteral("Zellupo"), kClientWidth, kClientHeight, Border::Single),
      m_session(session),
      m_startup(std::move(startup)) {
    // On screen from the start: the controls are made at once.
    ensureBuilt();
}

// Start values are set before connectHandlers() runs as the last step, so none of them triggers a
// handler while other controls are still missing.
void MainWindow::buildControls() {
    using Sizing = Label::Sizing;
    // The two panels share the client height without a gap: this one takes 308 - 41 = 267 pixels,
    // and the button strip starts at y = 267.
    QFrame* drawPanel =
        makeFrame(this, "drawPanel", {0, 0, kClientWidth, kClientHeight - kBottomStripHeight},
                  QFrame::Panel, QFrame::Sunken);
    QFrame* buttonStrip =
        makeFrame(this, "buttonStrip",
                  {0, kClientHeight - kBottomStripHeight, kClientWidth, kBottomStripHeight},
                  QFrame::Panel, QFrame::Raised);

    // Made before its siblings, which therefore stack above it and stay visible inside its area.
    makeFrame(drawPanel, "drawFrame", {16, 16, 301, 141}, QFrame::Panel, QFrame::Raised);
    m_selectionLabel =
        makeLabel(drawPanel, "selectionLabel", "6 Numbers Drawn From 1 - 49 inclusive",
                  {72, 24, 0, 0}, Sizing::ToText);
    for (int k = 1; k <= kMaxPicks; ++k) {
        // Slots are 40 pixels apart: slot 1 starts at 28 and slot 7 at 28 + 6 * 40 = 268. Each
        // display sits 4 pixels inside its 36-pixel frame.
        const int left = 28 + (k - 1) * 40;
        m_displayFrames[k - 1] = makeFrame(drawPanel, QStringLiteral("displayFrame%1").arg(k),
                                           {left, 44, 36, 29}, QFrame::Panel, QFrame::Raised);
        m_displays[k - 1] = new DigitDisplay(drawPanel);
        m_displays[k - 1]->setObjectName(QStringLiteral("display%1").arg(k));
        m_displays[k - 1]->move(left + 4, 48);
    }
    // Matches the start selection of six numbers made below; no handler runs at this point to hide
    // the seventh slot.
    setSlotVisible(7, false);
    // Over the displays, beneath them: the reader finds the last draw where it is shown.
    m_resultNotice = new Notice(drawPanel);
    m_resultNotice->setObjectName("resultNotice");
    // Covers exactly the row of frames: from 28 to the end of slot 7 at 268 + 36 = 304, which is
    // 276 pixels.
    m_resultNotice->setGeometry(28, 44, 276, 29);
    m_resultNotice->lower();
    m_favouritesInUseLabel = makeLabel(drawPanel, "favouritesInUseLabel", "Using Favourite Numbers",
                                       {106, 76, 0, 0}, Sizing::ToText);
    // An explicit hide() is needed, because a child that was never hidden appears together with
    // its parent.
    m_favouritesInUseLabel->hide();

    m_generateButton = makeButton(drawPanel, "generateButton", "&Generate", {32, 92, 61, 25});
    m_generateButton->setDefault(true);
    m_stopButton = makeButton(drawPanel, "stopButton", "&Stop", {101, 92, 61, 25});
    m_stopButton->setEnabled(false);
    m_viewButton = makeButton(drawPanel, "viewButton", "&View", {171, 92, 61, 25});
    // There is no log to view yet. The end of the first cycle enables the button, along with the
    // others in idleButtons().
    m_viewButton->setEnabled(false);
    m_favouriteButton = makeButton(drawPanel, "favouriteButton", "&Favourite", {240, 92, 61, 25});

    m_generatingLabel = makeLabel(drawPanel, "generatingLabel", "Generating Zellupo Numbers",
                                  {92, 124, 148, 13}, Sizing::Centred);
    m_generatingLabel->hide();
    m_drawNumberLabel = makeLabel(drawPanel, "drawNumberLabel", "No Draws Yet", {99, 140, 134, 13},
                                  Sizing::Centred);

    QStringList pickCounts;
    for (int count = 1; count <= kMaxPicks; ++count) pickCounts << QString::number(count);
    m_pickCountGroup = new RadioGroup(drawPanel, QStringLiteral("You Pick"), pickCounts, 2);
    m_pickCountGroup->setObjectName("pickCountGroup");
    m_pickCountGroup->setGeometry(12, 168, 73, 85);
    // Index 5 is the entry "6". This index, the 49 given to the number box and the wording of the
    // selection caption describe the same start state and must be changed together.
    m_pickCountGroup->setCurrentIndex(5);

    makeFrame(drawPanel, "ownerFrame", {96, 160, 141, 101}, QFrame::Box, QFrame::Sunken);
    makeLabel(drawPanel, "registeredToLabel", "Registered To :", {131, 200, 73, 13},
              Sizing::Centred);
    m_ownerLabel = makeLabel(drawPanel, "ownerLabel", "User", {108, 216, 118, 13}, Sizing::Centred);
    m_sessionLabel =
        makeLabel(drawPanel, "sessionLabel", "Started", {109, 240, 117, 13}, Sizing::Centred);

    makeFrame(drawPanel, "highestNumberFrame", {248, 172, 73, 81}, QFrame::Box, QFrame::Sunken);
    makeLabel(drawPanel, "randomNumbersLabel", "Random Numbers", {264, 180, 43, 26},
              Sizing::Wrapped);
    makeLabel(drawPanel, "rangeStartLabel", "1 -", {260, 224, 0, 0}, Sizing::ToText);
    m_highestNumberBox = new SpinEdit(drawPanel, 10, 99, 49);
    m_highestNumberBox->setObjectName("highestNumberBox");
    m_highestNumberBox->setGeometry(276, 220, 37, 22);
    m_highestNumberBox->setName(QStringLiteral("Highest number"));

    m_aboutButton = makeButton(buttonStrip, "aboutButton", "&About", {16, 8, 65, 25});
    m_progressGauge = new Gauge(buttonStrip);
    m_progressGauge->setObjectName("progressGauge");
    m_progressGauge->setGeometry(96, 12, 141, 17);
    m_exitButton = makeButton(buttonStrip, "exitButton", "&Exit", {252, 8, 65, 25});

    // Both timers wait for Generate: the window does nothing while idle.
    m_cycleTimer = new Timer(this, 1);
    m_cycleTimer->setObjectName("cycleTimer");
    m_spinTimer = new Timer(this, 280);
    m_spinTimer->setObjectName("spinTimer");

    // Each call places its second widget directly after its first, so the calls have to follow the
    // chain from front to back.
    setTabOrder(m_generateButton, m_viewButton);
    setTabOrder(m_viewButton, m_pickCountGroup);
    setTabOrder(m_pickCountGroup, m_highestNumberBox);
    setTabOrder(m_highestNumberBox, m_favouriteButton);
    setTabOrder(m_favouriteButton, m_stopButton);
    setTabOrder(m_stopButton, m_aboutButton);
    setTabOrder(m_aboutButton, m_exitButton);
    connectHandlers();
}

// Signals passed on unchanged and close() use a plain connect; the window's own handlers go
// through connectGuarded().
void MainWindow::connectHandlers() {
    connect(m_aboutButton, &QPushButton::clicked, this, &MainWindow::aboutRequested);
    connect(m_favouriteButton, &QPushButton::clicked, this, &MainWindow::favouritesRequested);
    connect(m_exitButton, &QPushButton::clicked, this, &MainWindow::close);
    connectGuarded(m_generateButton, &QPushButton::clicked, this, &MainWindow::generate);
    connectGuarded(m_viewButton, &QPushButton::clicked, this, &MainWindow::showLog);
    connectGuarded(m_stopButton, &QPushButton::clicked, this, &MainWindow::stop);
    connectGuarded(m_cycleTimer, &Timer::timeout, this, &MainWindow::onCycleTick);
    connectGuarded(m_spinTimer, &Timer::timeout, this, &MainWindow::onSpinTick);
    connectGuarded(m_pickCountGroup, &RadioGroup::itemChosen, this, &MainWindow::onPickCountChosen);
    connectGuarded(m_highestNumberBox, &SpinEdit::valueEdited, this,
                   &MainWindow::onHighestNumberChanged);
}

void MainWindow::onCreated() {
    m_session.startRun();
    m_sessionLabel->setText(
        qs("Started at " + longTimeText(m_startup.locale, QTime::currentTime())));
    m_ownerLabel->setText(qs(m_startup.owner));
    // The assignments run their handlers directly (widgets/connect_guarded.h says why).
    m_settingsRead = loadSettings(m_startup.settingsPath, m_session,
                                  {[this] { return m_pickCountGroup->currentIndex(); },
                                   [this](std::int32_t index) {
                                       // The handler runs only when setCurrentIndex() returns
                                       // true; otherwise the slots, the session and the caption
                                       // are left as they are.
                                       if (m_pickCountGroup->setCurrentIndex(index))
                                           onPickCountChosen();
                                   }});
    // randomBound is one above the highest number: a bound of 50 puts 49 into the box.
    if (m_highestNumberBox->setValue(checkedSub(m_session.randomBound, 1))) {
        onHighestNumberChanged();
    }
}

// Has to run while the radio group still exists, and only once, since the snapshot taken by
// onCreated() is moved into the save.
void MainWindow::onDestroying() {
    saveSettings(m_startup.settingsPath, m_session, m_pickCountGroup->currentIndex(),
                 std::move(m_settingsRead));
}

// View stays disabled until the next cycle ends and enables all of idleButtons().
void MainWindow::onLogCleared() {
    m_drawNumberLabel->setText(QStringLiteral("Draws Cleared"));
    m_viewButton->setEnabled(false);
}

void MainWindow::onFavouritesSwitched(bool inUse) {
    m_favouritesInUseLabel->setVisible(inUse);
}

// The same list serves for locking and unlocking. Stop is left out because it is switched the
// opposite way.
std::array<QPushButton*, 5> MainWindow::idleButtons() const {
    return {m_aboutButton, m_exitButton, m_generateButton, m_viewButton, m_favouriteButton};
}

// Starts a cycle: the controls are locked until the tick that makes the draw.
void MainWindow::generate() {
    // Must be read before the loop below, which may disable this very widget and so move the
    // focus. The QPointer turns null if the widget is deleted before the cycle ends.
    m_focusBeforeCycle = focusWidget();
    processGenerator().reseedFromClock();
    m_generatingLabel->show();
    for (QPushButton* button : idleButtons()) button->setEnabled(false);
    m_stopButton->setEnabled(true);
    m_pickCountGroup->setEnabled(false);
    m_session.startGenerating();
    m_cycleTimer->setEnabled(true);
    m_spinTimer->setEnabled(true);
    // The previous cycle left the gauge at 100; the new one has to climb from 0.
    m_progressGauge->setValue(0);
    m_highestNumberBox->setEnabled(false);
}

// The next cycle tick ends the cycle with a draw.
void MainWindow::stop() {
    // The draw is left to onCycleTick(), so both ways of ending a cycle share one path. While
    // generating is set, that tick adds 2 before it compares, so this depends on the gauge holding
    // at 100.
    m_progressGauge->setValue(100);
}

void MainWindow::onCycleTick() {
    // From 0 in steps of 2 the gauge meets 100 exactly on the 50th tick, which the test for
    // equality below needs; a step that does not divide 100 could miss it.
    if (m_session.generating) m_progressGauge->setValue(checkedAdd(m_progressGauge->value(), 2));
    if (m_progressGauge->value() != 100) return;

    m_spinTimer->setEnabled(false);
    // Counted before the captions below are built, so they show the number of this draw.
    m_session.countDraw();
    for (QPushButton* button : idleButtons()) button->setEnabled(true);
    m_stopButton->setEnabled(false);
    m_highestNumberBox->setEnabled(true);
    m_pickCountGroup->setEnabled(true);
    m_cycleTimer->setEnabled(false);
    // Disabling the focused button moved the focus on; it goes back, so that Space or
    // Enter on Generate draws again.
    if (m_focusBeforeCycle != nullptr && m_focusBeforeCycle->isEnabled()) {
        m_focusBeforeCycle->setFocus();
    }
    m_generatingLabel->hide();
    m_drawNumberLabel->setText(qs("Draw Number " + decimalText(m_session.drawNumber)));
    // Must precede the displays, the notice and the result line, which all read what the draw
    // leaves in the session.
    makeDraw(m_session);
    for (int k = 1; k <= kMaxPicks; ++k) display(k)->setValue(m_session.picks[k]);
    m_sessionLabel->setText(qs("Total Draws : " + decimalText(m_session.totalDraws)));
    m_resultNotice->announce(drawnNumbersText(m_session));
    // Emitted last, so that a directly connected slot finds the controls unlocked and the session
    // complete.
    Q_EMIT drawMade(makeResultLine(m_session));
}

// Spin step: every display counts on by one, after the highest number back to 01.
void MainWindow::onSpinTick() {
    // With a bound of 50 the highest number is 49: a display at 48 steps to 49, and one at 49 is
    // rewound first and then steps to 01. Hidden displays turn as well.
    const std::int32_t highest = checkedSub(m_session.randomBound, 1);
    for (DigitDisplay* display : m_displays) {
        if (display->value() == highest) display->rewind();
        display->stepUp();
    }
}

// The log is shown with its totals as of now.
void MainWindow::showLog() {
    Q_EMIT logRequested(m_session.drawNumber, dateText(m_startup.locale, QDate::currentDate()),
                        longTimeText(m_startup.locale, QTime::currentTime()));
}

// Index 3 means four numbers: slots 2 to 4 are shown and 5 to 7 hidden. Slot 1 is never touched,
// as at least one number is drawn. The session is updated before the caption, which reads its pick
// count.
void MainWindow::onPickCountChosen() {
    const int k = m_pickCountGroup->currentIndex() + 1;
    for (int slot = 2; slot <= kMaxPicks; ++slot) setSlotVisible(slot, slot <= k);
    for (DigitDisplay* display : m_displays) display->setValue(0);
    m_session.setPickCount(k);
    m_selectionLabel->setText(qs(selectionCaption(m_session.pickCount, m_session.randomBound)));
}

// The box holds the highest number itself, while the caption is built from the session's bound, so
// the session has to be set first.
void MainWindow::onHighestNumberChanged() {
    m_session.setHighestNumber(m_highestNumberBox->value());
    m_selectionLabel->setText(qs(selectionCaption(m_session.pickCount, m_session.randomBound)));
}

// Valid for k from 1 to kMaxPicks; at() throws std::out_of_range for anything else, before either
// widget has changed.
void MainWindow::setSlotVisible(int k, bool visible) {
    display(k)->setVisible(visible);
    m_displayFrames.at(k - 1)->setVisible(visible);
}

}  // namespace zellupo
