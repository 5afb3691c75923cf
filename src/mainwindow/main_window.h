// The main window, the first window of the set and the one from which every draw is made.
//
// The selection controls (how many numbers; the highest number) keep the session's
// pickCount and randomBound, the visible display slots and the selection caption in step.
// Generate starts a cycle: the cycle timer fills the gauge 2 % per tick, the spin timer
// turns the seven displays, and the tick that finds the gauge full makes the draw, shows it and
// appends its result line to the Draws Data window's log. Closing the window ends the program; its
// destroy handler writes the settings file.
#pragma once

#include <QFrame>
#include <QPointer>
#include <QPushButton>
#include <array>

#include "about/system_facts.h"
#include "controls/digit_display.h"
#include "controls/fixed_window.h"
#include "controls/gauge.h"
#include "controls/label.h"
#include "controls/radio_group.h"
#include "controls/spin_edit.h"
#include "controls/timer.h"
#include "engine/draw_session.h"
#include "files/profile.h"
#include "system/locale_texts.h"

namespace zellupo {

class DrawsDataWindow;

class MainWindow : public FixedWindow {
    Q_OBJECT

public:
    struct Startup {
        QString settingsPath;   // the settings file read at creation, written at the end
        LocaleSettings locale;  // for the "Started at " time and the log's totals
    };

    // Its system facts gather the facts of the machine (the registered owner among them)
    // from `registry` and `queries` while the window is made.
    MainWindow(DrawSession& session, Startup startup, const Registry& registry = linuxRegistry(),
               const SystemQueries& queries = linuxSystemQueries());

    // The windows the buttons show; the window set hands them over once it has made them.
    struct Windows {
        FixedWindow* aboutBox = nullptr;
        FixedWindow* favourites = nullptr;
        DrawsDataWindow* drawsData = nullptr;
    };
    void setWindows(const Windows& windows) { m_windows = windows; }

    // Creation: the first state of the window and the selection from the settings file.
    void onCreated();
    // Destruction: the selection goes back to the settings file.
    void onDestroying();

    void showAbout();
    void exitProgram();
    void generate();
    void showLog();
    void showFavourites();
    void stop();
    void onCycleTick();
    void onSpinTick();
    void onPickCountChosen();
    void onHighestNumberChanged();

    QFrame* drawPanel = nullptr;
    QFrame* buttonStrip = nullptr;
    QFrame* drawFrame = nullptr;
    QFrame* highestNumberFrame = nullptr;
    QFrame* ownerFrame = nullptr;
    Label* generatingLabel = nullptr;
    Label* selectionLabel = nullptr;
    Label* registeredToLabel = nullptr;
    Label* ownerLabel = nullptr;
    Label* drawNumberLabel = nullptr;
    Label* sessionLabel = nullptr;  // "Started at ...", then "Total Draws : ..."
    Label* rangeStartLabel = nullptr;
    Label* randomNumbersLabel = nullptr;
    Label* favouritesInUseLabel = nullptr;
    QPushButton* aboutButton = nullptr;
    QPushButton* exitButton = nullptr;
    QPushButton* generateButton = nullptr;
    QPushButton* viewButton = nullptr;
    QPushButton* favouriteButton = nullptr;
    QPushButton* stopButton = nullptr;
    Gauge* progressGauge = nullptr;
    RadioGroup* pickCountGroup = nullptr;
    SpinEdit* highestNumberBox = nullptr;
    Timer* cycleTimer = nullptr;
    Timer* spinTimer = nullptr;
    // Slot k shows display k - 1 inside frame k - 1.
    std::array<DigitDisplay*, kMaxPicks> displays{};
    std::array<QFrame*, kMaxPicks> displayFrames{};
    SystemFacts systemFacts;  // the facts of this machine, gathered as the window is made

    [[nodiscard]] DigitDisplay* display(int k) const { return displays.at(k - 1); }
    [[nodiscard]] bool slotVisible(int k) const;

private:
    void buildControls() override;
    void connectHandlers();
    void setSlotVisible(int k, bool visible);

    DrawSession& m_session;
    Startup m_startup;
    ProfileSnapshot m_settingsRead;  // the settings file as creation read it, for the save
    Windows m_windows;
    QPointer<QWidget> m_focusBeforeCycle;
};

}  // namespace zellupo
