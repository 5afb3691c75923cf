// The About box: names the product, its version and author, gives the author's addresses
// with a link to the web site, and shows seven facts about the computer, from the system
// facts it is given when it is made, written into the fact rows each time the box is shown
// or activated. Read Me asks for the read-me window (readMeRequested()), which the window set
// shows over it. Shown modally from the main window's About button; Ok closes it with 1.
// A screen reader gets each row as one text, caption and value together as they stand on
// screen ("Version : 1.0"): in review, and with the box's other texts when the box opens.
#pragma once

#include <QLabel>
#include <array>

#include "platform/system_facts.h"
#include "widgets/fixed_window.h"

namespace zellupo {

class AboutBox : public FixedWindow {
    Q_OBJECT

public:
    explicit AboutBox(SystemFacts facts);

    // The fact rows, top to bottom: operating system, version, build, owner, organisation,
    // processor, total memory. Their value labels are named "factValue1" .. "factValue7".
    static constexpr int kFactCount = 7;

Q_SIGNALS:
    void readMeRequested();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls() override;
    // Writes the facts into their rows.
    void showFacts();

    SystemFacts m_facts;
    std::array<QLabel*, kFactCount> m_factValues{};
};

}  // namespace zellupo
