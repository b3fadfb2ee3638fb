// What a label draws: each line exactly where QPainter::drawText puts it, whatever the label
// remembers of lines it drew before, and every change to what it shows drawn at once.

#include "platform/kit/Font.h"
#include "platform/kit/Label.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

using namespace kit;

namespace label_drawing_test {

struct LabelDrawingFixture : ::testing::Test
{
    test::Harness harness{DeviceProfile::phone(), Orientation::Portrait, AnimationClock::Mode::Stepped};
    Ref<ViewController> screen = std::make_shared<ViewController>();
    void SetUp() override
    {
        harness.setRootViewController(screen);
        harness.advance(1);
    }
};

const QColor kBackground(250, 248, 240);

// The label as the screen shows it, on an opaque background of its own.
QImage drawn(QWidget &label)
{
    return label.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The label's lines drawn by QPainter::drawText, one rectangle a line, placed as the label
// places them, by a widget of the label's size painting where the label paints.
class DrawTextLines : public QWidget
{
public:
    DrawTextLines(const Label &label, const QColor &color) : QWidget(label.parentWidget()), m_label(label), m_color(color)
    {
        view::setBackgroundColor(this, kBackground);
        setGeometry(label.geometry());
        show();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(m_label.displayedFont());
        painter.setPen(m_color);
        const QRect area = rect().marginsRemoved(m_label.textInsets());
        const QStringList lines = m_label.displayedLines();
        const int spacing = QFontMetrics(m_label.displayedFont()).lineSpacing();
        const int total = int(lines.size()) * spacing;
        int y = area.top();
        if (m_label.textAlignment() & Qt::AlignVCenter)
            y += (area.height() - total) / 2;
        else if (m_label.textAlignment() & Qt::AlignBottom)
            y += area.height() - total;
        for (const QString &line : lines) {
            painter.drawText(QRect(area.left(), y, area.width(), spacing), int(m_label.textAlignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, line);
            y += spacing;
        }
    }

private:
    const Label &m_label;
    QColor m_color;
};

QImage drawnByDrawText(const Label &label, const QColor &color)
{
    DrawTextLines lines(label, color);
    return drawn(lines);
}

TEST_F(LabelDrawingFixture, Label_DrawsEachLineWhereDrawTextPutsIt)
{
    struct Case
    {
        const char *text;
        int lines;
        Qt::Alignment alignment;
        int width;
        int height;
        qreal pointSize;
        QMargins insets;
    };
    const Case cases[] = {
        {"Warehouse 7", 2, Qt::AlignLeft | Qt::AlignVCenter, 110, 56, 17, {}},
        {"P-00042", 2, Qt::AlignRight | Qt::AlignVCenter, 79, 56, 17, {}},
        {"13.25", 1, Qt::AlignHCenter | Qt::AlignVCenter, 80, 40, 15, {}},
        {"Part 12 of the north line", 2, Qt::AlignLeft | Qt::AlignVCenter, 90, 56, 17, {}},
        {"Part 12 of the north line", 1, Qt::AlignRight | Qt::AlignTop, 90, 30, 13, {}},
        {"Fjord quay, jetty & gangway", 3, Qt::AlignHCenter | Qt::AlignBottom, 120, 90, 19, {3, 2, 5, 1}},
        {"Ünïcödé – “quoted” Ωmega", 2, Qt::AlignLeft | Qt::AlignTop, 140, 60, 16, {}},
        {"first line\nsecond\tline", 0, Qt::AlignLeft | Qt::AlignVCenter, 200, 80, 14, {}},
        {"trailing space ", 1, Qt::AlignRight | Qt::AlignVCenter, 200, 30, 14, {}},
        {"WWWWWWWWWWWWWWWWWWWWWWWWWW", 2, Qt::AlignLeft | Qt::AlignVCenter, 100, 56, 17, {}},
        // Accents, descenders and tall strokes at the edges of their line, and lines cut by a
        // label lower than they are: what drawText's clip keeps out stays out.
        {"ÉÅÇ gjpqy |[]{} Ǆ fl", 1, Qt::AlignLeft | Qt::AlignTop, 150, 14, 17, {}},
        {"ÉÅÇ gjpqy |[]{} Ǆ fl", 2, Qt::AlignRight | Qt::AlignBottom, 90, 30, 19, {0, 0, 1, 0}},
        {"ÉÅÇ gjpqy |[]{} Ǆ fl", 3, Qt::AlignHCenter | Qt::AlignVCenter, 70, 50, 21, {}},
        {"hl 0 Wj", 1, Qt::AlignLeft | Qt::AlignVCenter, 200, 9, 17, {}},
        // Marks stacked over a letter reach above its line, a "j" left of it: drawText cuts
        // them at the line's edges.
        {"A\u0301\u0301\u0301\u0301\u0301 x\u0323\u0323\u0323\u0323", 1, Qt::AlignLeft | Qt::AlignVCenter, 200, 60, 17, {}},
        {"A\u0301\u0301\u0301\u0301 and Å\u0301\u0301\u0301 again", 2, Qt::AlignLeft | Qt::AlignVCenter, 90, 80, 17, {}},
        {"jjj ʃ", 1, Qt::AlignLeft | Qt::AlignVCenter, 120, 40, 22, {6, 0, 0, 0}},
    };
    const QColor colors[] = {QColor(20, 30, 40), QColor(200, 40, 30, 180)};
    for (const Case &c : cases) {
        for (const QColor &color : colors) {
            // Twice each: the second label draws from what the first left laid out.
            for (int round = 0; round < 2; ++round) {
                SCOPED_TRACE(QStringLiteral("%1, round %2").arg(QString::fromUtf8(c.text)).arg(round).toStdString());
                Label label(QString::fromUtf8(c.text), screen->view());
                QFont font = bodyFont();
                font.setPointSizeF(c.pointSize);
                label.setFont(font);
                label.setNumberOfLines(c.lines);
                label.setTextAlignment(c.alignment);
                label.setTextInsets(c.insets);
                label.setTextColor(color);
                view::setBackgroundColor(&label, kBackground);
                label.setGeometry(5, 5, c.width, c.height);
                label.show();
                EXPECT_EQ(drawn(label), drawnByDrawText(label, color));
            }
        }
    }
}

// A ground of one colour with a stripe across it, for a label that lets it show through.
class StripedGround : public QWidget
{
public:
    StripedGround(QWidget *parent, const QColor &colour, int stripeY) : QWidget(parent), m_colour(colour), m_stripeY(stripeY)
    {
        setLayoutDirection(Qt::LeftToRight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), m_colour);
        if (m_stripeY >= 0)
            painter.fillRect(0, m_stripeY, width(), 1, QColor(90, 90, 200));
    }

private:
    QColor m_colour;
    int m_stripeY;
};

// Lines drawn again and again, on grounds of one colour or across a stripe, by the same label
// and by others showing the same text: each time exactly what drawText leaves there.
TEST_F(LabelDrawingFixture, Label_DrawsTheSameLineAgainAsDrawTextDoes)
{
    struct Case
    {
        const char *text;
        Qt::Alignment alignment;
        int width;
        int height;
        // Where a stripe crosses the ground; below 0, none.
        int stripeY;
    };
    const Case cases[] = {
        {"Warehouse 7", Qt::AlignLeft | Qt::AlignVCenter, 110, 44, -1},
        {"P-00042", Qt::AlignRight | Qt::AlignVCenter, 79, 44, -1},
        {"13.25", Qt::AlignHCenter | Qt::AlignVCenter, 81, 43, -1},
        {"gjpqy ÉÅ", Qt::AlignLeft | Qt::AlignVCenter, 120, 44, 22},
        {"gjpqy ÉÅ", Qt::AlignLeft | Qt::AlignVCenter, 120, 44, 43},
        {"Part 12 of the north line", Qt::AlignLeft | Qt::AlignTop, 90, 15, -1},
    };
    const QColor colors[] = {QColor(20, 30, 40), QColor(200, 40, 30, 180)};
    const QColor grounds[] = {kBackground, QColor(30, 60, 90)};
    for (const Case &c : cases) {
        for (int pair = 0; pair < 4; ++pair) {
            const QColor &color = colors[pair % 2];
            StripedGround ground(screen->view(), grounds[pair / 2], c.stripeY);
            ground.setGeometry(0, 0, c.width + 10, c.height + 10);
            ground.show();
            for (int round = 0; round < 3; ++round) {
                SCOPED_TRACE(QStringLiteral("%1, pair %2, round %3").arg(QString::fromUtf8(c.text)).arg(pair).arg(round).toStdString());
                Label label(QString::fromUtf8(c.text), &ground);
                QFont font = bodyFont();
                font.setPointSizeF(17);
                label.setFont(font);
                label.setNumberOfLines(2);
                label.setTextAlignment(c.alignment);
                label.setTextColor(color);
                view::setBackgroundColor(&label, Qt::transparent);
                label.setGeometry(5, 5, c.width, c.height);
                label.show();
                const QImage first = drawn(ground);
                EXPECT_EQ(drawn(ground), first);
                label.hide();
                DrawTextLines lines(label, color);
                view::setBackgroundColor(&lines, Qt::transparent);
                EXPECT_EQ(first, drawn(ground));
            }
        }
    }
}

// More lines than the labels keep pictures of, each drawn twice and some again later, then the
// first ones again: those given up are drawn anew, the others from their pictures, each as
// drawText draws it.
TEST_F(LabelDrawingFixture, Label_DrawsLinesAgainAfterManyOthers)
{
    StripedGround ground(screen->view(), kBackground, -1);
    ground.setGeometry(0, 0, 120, 40);
    ground.show();
    Label label({}, &ground);
    label.setTextColor(QColor(20, 30, 40));
    view::setBackgroundColor(&label, Qt::transparent);
    label.setGeometry(5, 5, 110, 30);
    label.show();
    const auto text = [](int i) { return QStringLiteral("Row %1").arg(i); };
    // Pictures of some 6 kB each: twice and more what the labels keep.
    constexpr int kTexts = 9000;
    constexpr int kLongAgo = 3000;
    for (int i = 0; i < kTexts; ++i) {
        label.setText(text(i));
        drawn(ground);
        drawn(ground);
        // One from long ago between them, found among the older pictures as they are given up.
        if (i >= kLongAgo) {
            label.setText(text(i - kLongAgo));
            drawn(ground);
        }
    }
    for (int i : {0, 1, kTexts - kLongAgo, kTexts - kLongAgo + 1, kTexts - 1}) {
        SCOPED_TRACE(i);
        label.setText(text(i));
        const QImage again = drawn(ground);
        EXPECT_EQ(drawn(ground), again);
        label.hide();
        {
            DrawTextLines lines(label, label.textColor());
            view::setBackgroundColor(&lines, Qt::transparent);
            EXPECT_EQ(drawn(ground), again);
        }
        label.show();
    }
}

// A label that is given something else to show draws it at once, as a label made for it does:
// nothing it laid out for the text, font, width or colour it had before shows through.
TEST_F(LabelDrawingFixture, Label_DrawsEveryChangeAtOnce)
{
    struct Change
    {
        const char *name;
        std::function<void(Label &)> apply;
    };
    QFont bigger = bodyFont();
    bigger.setPointSizeF(22);
    const Change changes[] = {
        {"text", [](Label &l) { l.setText(QStringLiteral("Warehouse 8")); }},
        {"font", [&](Label &l) { l.setFont(bigger); }},
        {"narrower, so cut", [](Label &l) { l.resize(60, l.height()); }},
        {"wider", [](Label &l) { l.resize(220, l.height()); }},
        {"colour", [](Label &l) { l.setTextColor(QColor(200, 0, 0)); }},
        {"alignment", [](Label &l) { l.setTextAlignment(Qt::AlignRight | Qt::AlignVCenter); }},
        {"one line, cut", [](Label &l) {
             l.setText(QStringLiteral("Part 12 of the north line"));
             l.setNumberOfLines(1);
         }},
        {"insets", [](Label &l) { l.setTextInsets(QMargins(12, 0, 0, 0)); }},
    };
    auto configured = [&](Label &label) {
        label.setTextColor(QColor(20, 30, 40));
        label.setNumberOfLines(2);
        view::setBackgroundColor(&label, kBackground);
        label.setGeometry(5, 5, 110, 56);
        label.show();
    };
    for (const Change &change : changes) {
        SCOPED_TRACE(change.name);
        Label label(QStringLiteral("Warehouse 7"), screen->view());
        configured(label);
        const QImage before = drawn(label);
        change.apply(label);
        const QImage after = drawn(label);
        EXPECT_NE(after, before);
        Label fresh(QStringLiteral("Warehouse 7"), screen->view());
        configured(fresh);
        change.apply(fresh);
        EXPECT_EQ(after, drawn(fresh));
        EXPECT_EQ(after, drawnByDrawText(label, label.textColor()));
    }
}

} // namespace label_drawing_test
