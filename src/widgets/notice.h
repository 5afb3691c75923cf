// A notice for a screen reader: a control that shows nothing on screen and whose text a
// reader speaks each time it is announced, and can read again later where it stands in the
// window (a reader sees a notification whose name is the text). Before its first
// announcement it is hidden.
#pragma once

#include <QWidget>

namespace zellupo {

class Notice : public QWidget {
    Q_OBJECT

public:
    explicit Notice(QWidget* parent);

    // The text read from now on, announced at once.
    void announce(const QString& text);

protected:
    void paintEvent(QPaintEvent*) override {}
};

}  // namespace zellupo
