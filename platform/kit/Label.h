#pragma once

#include <QMargins>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPainter;

#include <optional>
#include <utility>
#include <vector>

namespace kit {

// Text as a phone label shows it: plain unless told otherwise (server text must never become
// markup), a number of lines (0: as many as it needs), the last shown line cut with an ellipsis,
// and insets around the text.
class Label : public QWidget
{
public:
    explicit Label(const QString &text = {}, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // Rich text only for text the app itself wrote.
    void setRichText(bool rich);
    bool isRichText() const { return m_rich; }
    int numberOfLines() const { return m_lines; }
    void setNumberOfLines(int lines);
    void setTextAlignment(Qt::Alignment alignment);
    Qt::Alignment textAlignment() const { return m_alignment; }
    QColor textColor() const { return m_color; }
    void setTextColor(const QColor &color);
    QMargins textInsets() const { return m_insets; }
    void setTextInsets(const QMargins &insets);
    // What is drawn: the text laid out in the lines allowed, the last one elided.
    QStringList displayedLines() const;
    // Above 0, a text that does not fit is drawn in a smaller font, down to this fraction of the
    // font's size, before it is cut: a one-line text too wide for the label, or, with several
    // lines, a text that needs more lines than allowed or a word wider than a line (which would
    // otherwise break inside the word).
    double minimumScaleFactor() const { return m_minimumScaleFactor; }
    // With several lines, whether a word too wide for a line breaks where it reaches the edge
    // (the default) or keeps whole on its own line, cut with an ellipsis, as a column title does.
    bool breaksWithinWords() const { return m_breaksWithinWords; }
    void setBreaksWithinWords(bool breaks);
    void setMinimumScaleFactor(double factor);
    // The font the text is drawn in: font(), or the smaller one the scale factor allows.
    QFont displayedFont() const;

    // Draws what the label shows, as its paint does, into `painter` in the label's coordinates:
    // for a widget that paints a label of its own as part of itself (see setPaintedBy).
    void paintContents(QPainter &painter) const;
    // The widget that paints this label (paintContents) while the label stays out of the
    // window's paints (its updates off): whatever changes how the label looks asks it for a
    // paint. None: the label paints itself.
    void setPaintedBy(QWidget *painter);

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The lines for one width, laid out once: layouts ask for the height many times, and the
    // paint for the lines again.
    const QStringList &linesForWidth(int width) const;
    // Draws one line as QPainter::drawText(rect, flags, line) does (Label+Drawing.cpp).
    void drawLine(QPainter &painter, const QRect &rect, int flags, const QString &line) const;
    QStringList layoutLines(int width) const;
    QStringList layoutLines(int width, const QFont &font) const;
    bool fitsInLines(int width, const QFont &font) const;
    QFont shrunkToFitLines(int width) const;
    void forgetLayout();
    // updateGeometry, where anything would hear of it.
    void sizeHintChanged();
    // update(), and the same of the widget that paints the label, if another does.
    void askForPaint();
    QString m_text;
    bool m_rich = false;
    int m_lines = 1;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QMargins m_insets;
    QColor m_color;
    // A few widths: the size hint's and the one the label is given.
    mutable std::vector<std::pair<int, QStringList>> m_laidOut;
    mutable int m_textAdvance = -1;
    // The font a several-line text is shrunk to, for the width it was worked out for.
    mutable std::optional<std::pair<int, QFont>> m_shrunk;
    double m_minimumScaleFactor = 0;
    bool m_breaksWithinWords = true;
    QPointer<QWidget> m_paintedBy;
};

// For views that draw a line of text themselves, as a label draws each of its lines: the line
// as QPainter::drawText(rect, flags, text) draws it, from the lines and pictures the labels
// keep, so a text drawn again is not shaped again.
void drawTextLine(QPainter &painter, const QRect &rect, int flags, const QString &text);
// The advance of `text` in `font`, as QFontMetricsF::horizontalAdvance measures it, from the
// same lines: a text measured and then drawn is shaped once.
qreal textAdvance(const QString &text, const QFont &font);

} // namespace kit
