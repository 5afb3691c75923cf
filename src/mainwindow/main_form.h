// The main window, the first window of the set and the one from which every draw is made.
//
// The selection controls (RadioGroup2: how many numbers; SpinEdit1: the highest number)
// keep PickCount, RandomBound, the visible display slots and the caption Label2 in step.
// Generate starts a cycle: Timer1 fills the gauge 2 % per tick, Timer2 spins the seven
// displays, and the tick that finds the gauge full makes the draw, shows it and appends
// its result line to the Draws Data window's log. Closing the window ends the program;
// its destroy handler writes the settings file.
#pragma once

#include <QFrame>
#include <QPushButton>
#include <array>

#include "about/sysinfo.h"
#include "engine/draw_session.h"
#include "platform/digits.h"
#include "platform/form.h"
#include "platform/gauge.h"
#include "platform/label.h"
#include "platform/locale_texts.h"
#include "platform/radio_group.h"
#include "platform/spin_edit.h"
#include "platform/timer.h"

namespace zellupo {

class TForm3;

class TForm1 : public Form {
    Q_OBJECT

public:
    struct Startup {
        QString settingsPath;   // the settings file read at creation, written at the end
        LocaleSettings locale;  // for the "Started at " time and the log's totals
    };

    // Its SysInfo1 gathers the facts of the machine (the registered owner among them)
    // from `registry` and `queries` while the window is made.
    TForm1(DrawSession& session, Startup startup, const Registry& registry = linuxRegistry(),
           const SystemQueries& queries = linuxSystemQueries());

    // The windows the buttons show; the window set hands them over once it has made them.
    struct Windows {
        Form* aboutBox = nullptr;
        Form* favourites = nullptr;
        TForm3* drawsData = nullptr;
    };
    void setWindows(const Windows& windows) { m_windows = windows; }

    void FormCreate();
    void FormDestroy();

    void Button1Click();  // About
    void Button2Click();  // Exit
    void Button3Click();  // Generate
    void Button4Click();  // View
    void Button5Click();  // Favourite
    void Button6Click();  // Stop
    void Timer1Timer();
    void Timer2Timer();
    void RadioGroup2Click();
    void SpinEdit1Change();

    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QFrame* Bevel1 = nullptr;
    QFrame* Bevel9 = nullptr;
    QFrame* Bevel10 = nullptr;
    Label* Label1 = nullptr;
    Label* Label2 = nullptr;
    Label* Label4 = nullptr;
    Label* Label5 = nullptr;
    Label* Label6 = nullptr;
    Label* Label7 = nullptr;
    Label* Label8 = nullptr;
    Label* Label9 = nullptr;
    Label* Label10 = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* Button3 = nullptr;
    QPushButton* Button4 = nullptr;
    QPushButton* Button5 = nullptr;
    QPushButton* Button6 = nullptr;
    Gauge* Gauge1 = nullptr;
    RadioGroup* RadioGroup2 = nullptr;
    SpinEdit* SpinEdit1 = nullptr;
    Timer* Timer1 = nullptr;
    Timer* Timer2 = nullptr;
    // Slot k is display Digits[k - 1] inside frame Bevels[k - 1] (Bevel2 .. Bevel8).
    std::array<Digits*, kMaxPicks> Displays{};
    std::array<QFrame*, kMaxPicks> SlotFrames{};
    TSysInfo SysInfo1;  // the facts of this machine, gathered as the window is made

    [[nodiscard]] Digits* DigitsN(int k) const { return Displays.at(k - 1); }
    [[nodiscard]] bool slotVisible(int k) const;

private:
    void buildControls();
    void connectHandlers();
    void setSlotVisible(int k, bool visible);

    DrawSession& m_session;
    Startup m_startup;
    Windows m_windows;
};

}  // namespace zellupo
