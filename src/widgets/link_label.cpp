/*
 * Pairs a left-button press with a release inside the label, one flag carrying the press between
 * the two events, and turns the pair into a click.
 */
#include "widgets/link_label.h"

#include <QMouseEvent>

#include "widgets/guard.h"

namespace zellupo {

QString trimBlanks(const QString& text) {
    // For " a b " the ends settle at 1 and 4, giving "a b"; all-blank text stops with both equal,
    // giving an empty string.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= 32) ++first;
    while (last > first && text.at(last - 1).unicode() <= 32) --last;
    return text.mid(first, last - first);
}

QString linkTarget(const QString& url, const QString& caption) {
    const QString& target = trimBlanks(url).isEmpty() ? caption : url;
    return trimBlanks(target).isEmpty() ? QString() : target;
}

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setCursor(Qt::PointingHandCursor);
}

void LinkLabel::click() {
    Q_EMIT clicked();
    // Read after clicked() is emitted, so a directly connected slot can still change the target.
    const QString target = linkTarget(m_url, text());
    if (!target.isEmpty()) Q_EMIT linkActivated(target);
}

void LinkLabel::mousePressEvent(QMouseEvent* event) {
    // Pressing another button meanwhile cancels a pending left click.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool clicked = m_pressed && event->button() == Qt::LeftButton &&
                         rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (clicked) runGuarded([this] { click(); });
}

}  // namespace zellupo
