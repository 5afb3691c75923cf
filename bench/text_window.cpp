// The same yardstick with one line of text in it: what any program that draws text pays
// for its fonts (fontconfig) on top of the empty window.
#include <QApplication>
#include <QLabel>
#include <QPaintEvent>
#include <QTimer>

#include "bench/first_paint.h"

namespace {

class TextWindow : public QLabel {
protected:
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        QTimer::singleShot(0, qApp, [] {
            startUpEnded();
            QCoreApplication::quit();
        });
    }
};

}  // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    TextWindow window;
    window.setWindowTitle(QStringLiteral("Text"));
    window.setText(QStringLiteral("6 Numbers Drawn From 1 - 49 inclusive"));
    window.setAlignment(Qt::AlignCenter);
    window.setFixedSize(334, 308);
    window.show();
    return QApplication::exec();
}
