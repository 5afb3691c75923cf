// The About box: names the product, its version and author, gives the author's addresses
// with a link to the web site, and shows seven facts about the computer from its own
// system facts, gathered when the box is created and written into the fact rows each time
// the box is activated. Read Me shows the read-me window over it; the window set hands
// that window over. Shown modally from the main window's About button.
#pragma once

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <array>

#include "about/link_label.h"
#include "about/system_facts.h"
#include "controls/fixed_window.h"

namespace zellupo {

class AboutBox : public FixedWindow {
    Q_OBJECT

public:
    // The facts come from the given registry and system (the real ones by default).
    explicit AboutBox(const Registry& registry = linuxRegistry(),
                      const SystemQueries& queries = linuxSystemQueries());

    // The window that Read Me shows.
    void setReadMeWindow(FixedWindow* readMe) { m_readMe = readMe; }

    // Writes the facts into their rows; runs each time the box is shown or activated.
    void showFacts();
    void showReadMe();

    QFrame* identityPanel = nullptr;
    QLabel* productNameCaption = nullptr;
    QLabel* versionCaption = nullptr;
    QLabel* authorCaption = nullptr;
    QLabel* releasedCaption = nullptr;
    QLabel* productNameLabel = nullptr;
    QLabel* versionLabel = nullptr;
    QLabel* authorLabel = nullptr;
    QLabel* releaseDateLabel = nullptr;
    QLabel* emailLabel = nullptr;
    LinkLabel* webSiteLink = nullptr;

    // The fact rows, top to bottom: operating system, version, build, owner,
    // organisation, processor, total memory.
    static constexpr int kFactCount = 7;
    QFrame* factsPanel = nullptr;
    std::array<QLabel*, kFactCount> factCaptions{};
    std::array<QLabel*, kFactCount> factValues{};

    QPushButton* okButton = nullptr;
    QPushButton* readMeButton = nullptr;

    SystemFacts systemFacts;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildControls() override;

    FixedWindow* m_readMe = nullptr;
};

}  // namespace zellupo
