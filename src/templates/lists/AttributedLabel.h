#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

// Text attributes of a run: a font (the label's own when none) and a colour (the label's text
// colour when invalid).
struct TextAttributes
{
    std::optional<QFont> font;
    QColor foregroundColor;
};

struct AttributedRun
{
    QString text;
    TextAttributes attributes;
};

// A label of attributed text that ends text too long for its lines with a truncation token of
// its own (a list of runs, drawn in their own fonts), as the list rows' value label does. The
// text is always plain: server text never becomes markup. Lines break as TextLines says.
class AttributedLabel : public QWidget
{
public:
    explicit AttributedLabel(QWidget *parent = nullptr);

    // One run of text in the given attributes.
    void setAttributedText(const QString &text, const TextAttributes &attributes);
    // Plain text in the label's font and colour; clears the attributes.
    void setText(const QString &text);
    const QString &text() const { return m_text; }
    const TextAttributes &textAttributes() const { return m_attributes; }
    // The font the text is drawn in.
    QFont textFont() const;

    int numberOfLines() const { return m_numberOfLines; }
    // 0: as many as the text needs.
    void setNumberOfLines(int lines);
    const QList<AttributedRun> &truncationToken() const { return m_token; }
    void setTruncationToken(QList<AttributedRun> token);
    void setTextColor(const QColor &color);

    // Whether, at its width, the text needs more lines than the label shows, so that its last
    // line ends in the token.
    bool isShowingTruncationToken() const;
    // What is drawn on each line, the token's text included on a cut last line.
    QStringList displayedLines() const;

    QSize sizeHint() const override;
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Line
    {
        QString text;
        bool endsInToken = false;
    };
    QList<Line> layoutLines(int width) const;
    int tokenWidth() const;
    QFont runFont(const AttributedRun &run) const;
    QColor runColor(const AttributedRun &run) const;

    QString m_text;
    TextAttributes m_attributes;
    int m_numberOfLines = 1;
    QList<AttributedRun> m_token;
    QColor m_color;
};
