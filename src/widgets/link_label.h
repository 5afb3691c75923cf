// A text label that works as a link: it shows the pointing-hand cursor and, when
// clicked, emits clicked() and then linkActivated() with its URL (or its caption when the
// URL is blank), as a QLabel does for a link in its text; whoever owns it opens the link. A
// screen reader sees a link, and its Press action clicks it.
#pragma once

#include <QLabel>

namespace zellupo {

// Characters of code 32 or less at either end removed.
[[nodiscard]] QString trimBlanks(const QString& text);

// What a click opens: `url` itself, untrimmed, unless it is blank; then `caption`.
// Empty when both are blank: the click opens nothing.
[[nodiscard]] QString linkTarget(const QString& url, const QString& caption);

class LinkLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl)

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    [[nodiscard]] const QString& url() const { return m_url; }
    void setUrl(const QString& url) { m_url = url; }

    // The label's click: clicked(), then linkActivated(target) where there is a target.
    void click();

Q_SIGNALS:
    // The label was clicked; emitted before linkActivated().
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_url;
    bool m_pressed = false;
};

}  // namespace zellupo
