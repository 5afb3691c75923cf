/*
 * Makes a label that opens a target through the shell when clicked, and presents it to assistive
 * tools as a link. A mouse release and the accessible press action both run click() under
 * runGuarded(). linkTarget() chooses what is opened and also what a screen reader gets as the
 * value, so the two agree.
 */
#include "about/link_label.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

#include "controls/guard.h"
#include "system/shell.h"

namespace zellupo {

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32) ++first;
    while (last > first && text.at(last - 1).unicode() <= 32) --last;
    return text.mid(first, last - first);
}

// A blank url falls back to the caption, and two blanks give a null string. Trimming serves only
// the test: the chosen text is returned with its surrounding blanks.
QString linkTarget(const QString& url, const QString& caption) {
    const QString& target = trimBlanks(url).isEmpty() ? caption : url;
    return trimBlanks(target).isEmpty() ? QString() : target;
}

namespace {

// A screen reader sees a link whose Press action clicks it.
class AccessibleLink : public QAccessibleWidget {
public:
    explicit AccessibleLink(LinkLabel* link) : QAccessibleWidget(link, QAccessible::Link) {}

    QString text(QAccessible::Text t) const override {
        const auto* link = static_cast<const LinkLabel*>(object());
        if (t == QAccessible::Name && link->accessibleName().isEmpty()) return link->text();
        if (t == QAccessible::Value) return linkTarget(link->url(), link->text());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != pressAction()) return QAccessibleWidget::doAction(action);
        auto* link = static_cast<LinkLabel*>(object());
        runGuarded([link] { link->click(); });
    }
};

QAccessibleInterface* accessibleLink(const QString& className, QObject* object) {
    // Qt offers the factory objects of other classes too; null leaves those to the other
    // factories.
    if (className != QLatin1String(LinkLabel::staticMetaObject.className())) return nullptr;
    return new AccessibleLink(static_cast<LinkLabel*>(object));
}

}  // namespace

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    static const bool accessible = [] {
        QAccessible::installFactory(accessibleLink);
        return true;
    }();
    (void)accessible;
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::click() {
    // The signal goes out before the url and text are read, so a directly connected slot can still
    // change what is opened.
    Q_EMIT clicked();
    const QString target = linkTarget(m_url, text());
    if (!target.isEmpty()) Shell::open(target);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Both press and release must be of the left button, with the pointer back over the label at
    // release; pressing another button in between clears m_pressed and cancels the click.
    const bool clicked = m_pressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (clicked) runGuarded([this] { click(); });
}

}  // namespace zellupo
