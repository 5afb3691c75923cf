// A text label that works as a link: it shows the pointing-hand cursor and, when
// clicked, emits clicked() and then asks the desktop to open its URL (or its caption when
// the URL is blank). A screen reader sees a link, and its Press action clicks it.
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

    // The label's click: clicked(), then the target opened through the desktop.
    void click();

Q_SIGNALS:
    // The label was clicked; emitted before the target is opened.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString m_url;
    bool m_pressed = false;
};

}  // namespace zellupo
