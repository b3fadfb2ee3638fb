#pragma once

#include <QLabel>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace kit {

// How much of a text the kit lays out. Server texts have no length limit, and laying out a
// whole megabyte-long message word by word blocks the main thread for seconds; no screen shows
// more than these anyway.
namespace textbounds {
constexpr qsizetype AlertTitle = 200;
constexpr qsizetype AlertMessage = 2000;
constexpr qsizetype AlertAction = 100;
constexpr qsizetype Label = 10000;
// A table cell's line and a navigation bar's title.
constexpr qsizetype CellText = 1000;
constexpr qsizetype Title = 200;
} // namespace textbounds

// How many characters a person sees in the text (grapheme clusters), not UTF-16 units.
qsizetype characterCount(const QString &text);

// The text as given when it has at most `limit` units; else its beginning, cut where a
// character a person sees ends (never inside a surrogate pair or a cluster), and "…".
QString boundedText(const QString &text, qsizetype limit);

// A tool tip that shows `text` as it stands, at most `limit` units of it: Qt guesses whether a
// tip is rich text, and would draw markup from a server (and load the images it names).
QString plainToolTip(const QString &text, qsizetype limit = textbounds::Label);

// A plain-text label for server text, set with setText() like any QLabel: it sizes and draws at
// most `limit` units of its text (boundedText), and text() still answers the whole text. A
// word-wrapped text also breaks inside a word that has no room on a line (a long address or
// identifier without spaces), and at most maximumLines() lines are shown (0: no bound), the last
// one cut with "…".
class BoundedLabel : public QLabel
{
public:
    explicit BoundedLabel(qsizetype limit = textbounds::Label, QWidget *parent = nullptr);

    qsizetype limit() const { return m_limit; }
    void setLimit(qsizetype limit);
    int maximumLines() const { return m_maximumLines; }
    void setMaximumLines(int lines);
    // What is sized and drawn.
    QString shownText() const;
    // The lines drawn at a width of the text area (the whole width less the margins).
    QStringList shownLines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // QLabel's own sizing and drawing: a short single-line text, a picture.
    bool usesPlainLabel() const;
    int textWidthFor(int width) const;
    qsizetype m_limit;
    int m_maximumLines = 0;
    // The lines per width for the text they were laid out for.
    mutable QString m_laidOutText;
    mutable std::vector<std::pair<int, QStringList>> m_laidOut;
};

} // namespace kit
