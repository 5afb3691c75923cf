// A text label that works as a link: it shows the pointing-hand cursor and, when
// clicked, runs its OnClick handler and then asks the desktop to open its URL (or its
// caption when the URL is blank).
#pragma once

#include <QLabel>
#include <functional>

namespace zellupo {

// Characters of code 32 or less at either end removed.
[[nodiscard]] QString trimBlanks(const QString& text);

// What a click opens: `url` itself, untrimmed, unless it is blank; then `caption`.
// Empty when both are blank: the click opens nothing.
[[nodiscard]] QString linkTarget(const QString& url, const QString& caption);

class TUrlLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString URL READ URL WRITE setURL)

public:
    explicit TUrlLabel(QWidget* parent = nullptr);

    [[nodiscard]] const QString& URL() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }

    // Runs when the label is clicked, before the target is opened.
    std::function<void()> OnClick;

    // The label's click: OnClick, then the target opened through the desktop.
    void Click();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_url;
    bool m_pressed = false;
};

}  // namespace zellupo
