// The main window, the first window of the set and the one from which every draw is made.
//
// The selection controls (how many numbers; the highest number) keep the session's
// pickCount and randomBound, the visible display slots and the selection caption in step.
// Generate starts a cycle: the cycle timer fills the gauge 2 % per tick, the spin timer
// turns the seven displays, and the tick that finds the gauge full makes the draw, shows it and
// reports its result line (drawMade()); a screen reader hears the draw's number and numbers
// then, and finds them again in the result notice over the displays. About, View and Favourite ask
// for their windows, which the window set shows; it also brings the news from those windows back
// here (the log cleared, favourites switched). Closing the window ends the program; its destroy
// handler writes the settings file.
#pragma once

#include <QPointer>
#include <array>
#include <cstdint>
#include <string>

#include "core/draw_session.h"
#include "platform/locale_texts.h"
#include "storage/profile.h"
#include "widgets/fixed_window.h"

class QPushButton;

namespace zellupo {

class DigitDisplay;
class Gauge;
class Label;
class Notice;
class RadioGroup;
class SpinEdit;
class Timer;

class MainWindow : public FixedWindow {
    Q_OBJECT

public:
    struct Startup {
        QString settingsPath;   // the settings file read at creation, written at the end
        LocaleSettings locale;  // for the "Started at " time and the log's totals
        std::string owner;      // the registered owner, shown under "Registered To :"
    };

    MainWindow(DrawSession& session, Startup startup);

    // Creation: the first state of the window and the selection from the settings file.
    void onCreated();
    // Destruction: the selection goes back to the settings file.
    void onDestroying();

    // News from the other windows. The Draws Data window's Clear: "Draws Cleared", and
    // nothing left to view.
    void onLogCleared();
    // The favourites window's Ok or Clear: whether "Using Favourite Numbers" shows.
    void onFavouritesSwitched(bool inUse);

Q_SIGNALS:
    void aboutRequested();
    void favouritesRequested();
    // View: the log is to be shown with its totals for `drawCount` draws at this date and time.
    void logRequested(std::int32_t drawCount, const std::string& dateText,
                      const std::string& timeText);
    // A draw was made; its result line goes into the log.
    void drawMade(const std::string& resultLine);

private:
    void buildControls() override;
    void connectHandlers();

    void generate();
    void showLog();
    void stop();
    void onCycleTick();
    void onSpinTick();
    void onPickCountChosen();
    void onHighestNumberChanged();

    // Slot k shows display k - 1 inside frame k - 1.
    [[nodiscard]] DigitDisplay* display(int k) const { return m_displays.at(k - 1); }
    void setSlotVisible(int k, bool visible);
    // The buttons that a cycle switches off.
    [[nodiscard]] std::array<QPushButton*, 5> idleButtons() const;

    DrawSession& m_session;
    Startup m_startup;
    ProfileSnapshot m_settingsRead;  // the settings file as creation read it, for the save
    QPointer<QWidget> m_focusBeforeCycle;

    Label* m_generatingLabel = nullptr;
    Label* m_selectionLabel = nullptr;
    Label* m_ownerLabel = nullptr;
    Label* m_drawNumberLabel = nullptr;
    Label* m_sessionLabel = nullptr;  // "Started at ...", then "Total Draws : ..."
    Label* m_favouritesInUseLabel = nullptr;
    QPushButton* m_aboutButton = nullptr;
    QPushButton* m_exitButton = nullptr;
    QPushButton* m_generateButton = nullptr;
    QPushButton* m_viewButton = nullptr;
    QPushButton* m_favouriteButton = nullptr;
    QPushButton* m_stopButton = nullptr;
    Gauge* m_progressGauge = nullptr;
    Notice* m_resultNotice = nullptr;  // the last draw, for a screen reader
    RadioGroup* m_pickCountGroup = nullptr;
    SpinEdit* m_highestNumberBox = nullptr;
    Timer* m_cycleTimer = nullptr;
    Timer* m_spinTimer = nullptr;
    std::array<DigitDisplay*, kMaxPicks> m_displays{};
    std::array<QWidget*, kMaxPicks> m_displayFrames{};
};

}  // namespace zellupo
