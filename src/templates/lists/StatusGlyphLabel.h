#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>
#include <QWidget>

// One run of a status glyph string: its text in a font and colour, lowered by `superscript`
// steps when negative (one point a step), with `kern` points added after each character.
struct GlyphRun
{
    QString text;
    QFont font;
    QColor color;
    float superscript = 0;
    float kern = 0;

    bool operator==(const GlyphRun &) const = default;
};
using GlyphString = QList<GlyphRun>;

// The plain text of a glyph string.
QString plainText(const GlyphString &string);

// A label that shows a glyph string (the action row's write-back status), centred vertically at
// its left edge.
class StatusGlyphLabel : public QWidget
{
public:
    explicit StatusGlyphLabel(QWidget *parent = nullptr);

    const GlyphString &attributedText() const { return m_text; }
    // Nothing removes the glyph.
    void setAttributedText(const GlyphString &text);
    QString text() const { return plainText(m_text); }
    void setText(const QString &text);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    GlyphString m_text;
};
