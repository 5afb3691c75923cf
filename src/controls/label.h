// A text label as the windows lay it out: sized to its text, fixed at its design size,
// centred in its design box, or word-wrapped within it. Where the window's font draws a
// text wider than the design allows, the label widens rather than clip it: a centred one
// about its centre, a wrapped one to its longest word; a wrapped one that must keep its
// box takes a slightly smaller size of the font instead.
#pragma once

#include <QLabel>

namespace zellupo {

class Label : public QLabel {
    Q_OBJECT

public:
    enum class Sizing { ToText, Fixed, Centred, Wrapped, WrappedInBox };

    Label(QWidget* parent, const QString& caption, const QRect& geometry, Sizing sizing);

    // Shows the text and lays the label out again as its sizing says (QLabel::setText
    // alone would keep the old size).
    void setText(const QString& caption);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fit();
    void fitWrapped();

    QRect m_design;
    Sizing m_sizing;
    bool m_fitPending = false;  // a wrapped label is laid out when it is first shown
};

}  // namespace zellupo
