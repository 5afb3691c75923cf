// A text label as the windows lay it out: sized to its text, fixed at its design size,
// centred in its design box, or word-wrapped within it. Where the window's font draws a
// text wider than the design allows, the label widens rather than clip it: a centred one
// about its centre, a wrapped one to its longest word; a wrapped one that must keep its
// box takes a slightly smaller size of the font instead.
//
// The label is laid out when it is first shown, and again whenever its text changes, however
// the text is set: QLabel's setText() is all there is. A label out of sight waits until it is
// shown.
#pragma once

#include <QFont>
#include <QLabel>
#include <functional>

namespace zellupo {

// Sets `widget`'s font to `font` at the largest size from the font's own down, in half
// points, at which `fits` holds, and at 6 points when none does: a text that must keep its
// box is drawn a little smaller rather than clipped.
void fitFontSize(QWidget* widget, QFont font, const std::function<bool()>& fits);

class Label : public QLabel {
    Q_OBJECT

public:
    enum class Sizing { ToText, Fixed, Centred, Wrapped, WrappedInBox };

    Label(QWidget* parent, const QString& caption, const QRect& geometry, Sizing sizing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void fitNewText();
    void fit();

    QRect m_design;
    Sizing m_sizing;
    bool m_fitted = false;
    QString m_fittedText;  // the text the label was last laid out for
};

}  // namespace zellupo
