/*
 * Draws a row of differently styled text runs on one line. Setting new runs asks for both a new
 * layout and a repaint; sizeHint and paintEvent then walk the same runs with the same advance and
 * kern rules.
 */
#include "templates/lists/StatusGlyphLabel.h"

#include <QFontMetricsF>
#include <QPainter>

QString plainText(const GlyphString &string)
{
    QString text;
    for (const GlyphRun &run : string)
        text += run.text;
    return text;
}

StatusGlyphLabel::StatusGlyphLabel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StatusGlyphLabel::setAttributedText(const GlyphString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

void StatusGlyphLabel::setText(const QString &text)
{
    // The font and text colour are copied into the run now, so a later change of either on the
    // widget does not restyle this text.
    setAttributedText(text.isEmpty() ? GlyphString{} : GlyphString{{text, font(), palette().color(QPalette::WindowText)}});
}

QSize StatusGlyphLabel::sizeHint() const
{
    qreal width = 0;
    qreal height = 0;
    for (const GlyphRun &run : m_text) {
        const QFontMetricsF metrics(run.font);
        width += metrics.horizontalAdvance(run.text) + run.kern * run.text.size();
        // A lowered run needs room below: superscript -3 adds 3 to its height, while a positive
        // value adds nothing.
        height = std::max(height, metrics.height() - std::min(0.0f, run.superscript));
    }
    return QSize(int(std::ceil(width)), int(std::ceil(height)));
}

void StatusGlyphLabel::paintEvent(QPaintEvent *)
{
    if (m_text.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    qreal x = 0;
    for (const GlyphRun &run : m_text) {
        // With height 20, ascent 12 and descent 4 the baseline is 14; superscript -2 moves it to
        // 16.
        const QFontMetricsF metrics(run.font);
        // A negative superscript lowers the run below the line's baseline.
        const qreal baseline = (height() + metrics.ascent() - metrics.descent()) / 2 - run.superscript;
        painter.setFont(run.font);
        painter.setPen(run.color);
        // Characters are drawn one by one so the kern can be added after each; x carries on into
        // the next run.
        for (const QChar c : run.text) {
            painter.drawText(QPointF(x, baseline), QString(c));
            x += metrics.horizontalAdvance(c) + run.kern;
        }
    }
}
