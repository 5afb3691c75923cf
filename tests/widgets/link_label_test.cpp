/*
 * Clicks a LinkLabel with simulated mouse events and checks which target it asks its owner to
 * open. The label only emits a signal; the fixture stands in for the owner and collects the
 * targets in a list, so no browser is started.
 */
#include "widgets/link_label.h"

#include <gtest/gtest.h>

#include <QTest>
#include <utility>

namespace zellupo {
namespace {

// The list is declared before the window and so outlives it and the label, which the window owns
// as its parent; the connected lambda never meets a dead list.
class LinkLabelTest : public ::testing::Test {
protected:
    LinkLabelTest() {
        window.resize(200, 40);
        label = new LinkLabel(&window);
        label->setGeometry(10, 10, 150, 14);
        QObject::connect(label, &LinkLabel::linkActivated, label,
                         [this](const QString& target) { opened << target; });
        window.show();
    }

    // The targets so far, forgetting them.
    QStringList take() { return std::exchange(opened, {}); }

    void click() { QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5)); }

    QStringList opened;  // the targets the label asked its owner to open
    QWidget window;
    LinkLabel* label = nullptr;
};

TEST_F(LinkLabelTest, OpensItsUrlUntrimmedElseItsCaption) {
    // Spaces, tabs, line ends and control characters count as blank when the URL or the caption is
    // chosen, but the chosen text is passed on unchanged. With both blank nothing is asked for.
    const struct {
        const char* url;
        const char* caption;
        QStringList expected;
    } cases[] = {
        {"http://www.example.org/", "Example", {"http://www.example.org/"}},
        {"  http://www.example.org/ \t", "Example", {"  http://www.example.org/ \t"}},
        {"   ", "www.example.org", {"www.example.org"}},
        {"", " www.example.org ", {" www.example.org "}},
        {"\x01\x1f \n", "www.example.org", {"www.example.org"}},
        {"", "", {}},
        {"  ", " \t ", {}},
    };
    for (const auto& c : cases) {
        label->setUrl(QString::fromUtf8(c.url));
        label->setText(QString::fromUtf8(c.caption));
        click();
        EXPECT_EQ(take(), c.expected) << '"' << c.url << "\" / \"" << c.caption << '"';
    }
    EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
    // The last row's blank URL is kept as it was set.
    EXPECT_EQ(label->property("url").toString(), "  ");
}

TEST_F(LinkLabelTest, ReportsItsClickBeforeTheOpen) {
    label->setUrl(QStringLiteral("http://www.example.org/"));
    QStringList events;
    QObject::connect(label, &LinkLabel::clicked, label,
                     [&] { events << QStringLiteral("clicked, opened: %1").arg(opened.size()); });
    click();
    EXPECT_EQ(events, QStringList{"clicked, opened: 0"});
    EXPECT_EQ(opened, QStringList{"http://www.example.org/"});

    // No caption was set either. The 1 counted below is the target of the first click.
    label->setUrl(QString());
    events.clear();
    click();  // nothing to open, but the click is still reported
    EXPECT_EQ(events, QStringList{"clicked, opened: 1"});
}

TEST_F(LinkLabelTest, OnlyALeftClickThatEndsOnTheLabelOpens) {
    label->setUrl(QStringLiteral("http://www.example.org/"));
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    // A y of 60 is far below the label's 14 pixels.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 60));
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_TRUE(opened.isEmpty());
    click();
    EXPECT_EQ(opened.size(), 1);
}

}  // namespace
}  // namespace zellupo
