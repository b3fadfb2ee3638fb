/*
 * Fills and lays out a survey's header: a glyph on the left, the name beside it and the
 * description below the name. The setters take each view and give it its skin font and colour,
 * then setFormModel stores the survey and draw copies its texts and icon into whichever labels are
 * present. Geometry is separate from content: layoutSubviews runs from resizeEvent and works from
 * the current width and height. Views are held as guarded pointers, so a missing or deleted one is
 * skipped. The views should be set before the survey, because the setters themselves do not draw.
 */
#include "forms/FormHeaderView.h"

#include "Model/CoreData/ZLAppIcon.h"
#include "Model/CoreData/ZLFormModel.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Font.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <QStringList>

#include <algorithm>

namespace {
constexpr int HeaderMargin = 20;
constexpr int HeaderIconBox = 64;

QFont symbolFont(int size)
{
    QFont font(SkinManager::defaultManager().fonts().ZLSymbols().fontName());
    kit::setFontSize(font, size);
    return font;
}

// Accepts text that parses completely as a base-16 number of at most 32 bits. "e60a" passes, while
// "survey" fails on its first letter and "123456789" fails because nine digits overflow. draw
// relies on this before it turns a code into a character.
bool isHexadecimalCode(const QString &code)
{
    if (code.isEmpty())
        return false;
    bool ok = false;
    code.toUInt(&ok, 16);
    return ok;
}

// A face looked up by name, or the nearest installed one: Helvetica Neue comes with the original
// platform and Oswald, a condensed face, with the original app; a desktop rarely has either.
QFont namedFont(const QString &name, qreal size, const QStringList &substitutes, QFont::Weight weight, bool condensed)
{
    if (std::optional<QFont> font = SkinFonts::fontWithName(name, size))
        return *font;
    QFont substitute;
    // Qt tries these families in order and falls back on the style hint when none is installed.
    // The weight is set separately because the substitute names, unlike "Oswald-Light", need not
    // carry it.
    substitute.setFamilies(substitutes);
    substitute.setStyleHint(QFont::SansSerif);
    substitute.setWeight(weight);
    if (condensed)
        substitute.setStretch(QFont::Condensed);
    kit::setFontSize(substitute, size);
    return substitute;
}

QFont headlineFont()
{
    return namedFont(QStringLiteral("Oswald-Light"), 33,
                     {QStringLiteral("Oswald"), QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("Nimbus Sans Narrow")},
                     QFont::Light, true);
}

QFont descriptionFont()
{
    return namedFont(QStringLiteral("HelveticaNeue-Light"), 15, {QStringLiteral("Helvetica Neue")}, QFont::Light, false);
}

// Without a font the label keeps the one it has, but the text still turns white to stand out from
// the coloured background.
void styleWhite(kit::Label *label, const std::optional<QFont> &font)
{
    if (font)
        label->setFont(*font);
    label->setTextColor(Qt::white);
}
} // namespace

FormHeaderView::FormHeaderView(QWidget *parent) : kit::TableViewHeaderFooterView(ReuseIdentifier, parent) {}

void FormHeaderView::setSurveyDescriptionCompactLabel(kit::Label *label)
{
    m_surveyDescriptionCompactLabel = label;
    if (label)
        styleWhite(label, descriptionFont());
}

void FormHeaderView::setSurveyDescriptionRegularLabel(kit::Label *label)
{
    m_surveyDescriptionRegularLabel = label;
    if (label)
        styleWhite(label, descriptionFont());
}

void FormHeaderView::setIconLabel(kit::Label *label)
{
    m_iconLabel = label;
    if (!label)
        return;
    // This glyph stands in until the first draw. It is set at 48, while draw uses 45 for both the
    // survey's own icon and the fallback.
    styleWhite(label, symbolFont(IconSizeAtLoad));
    label->setText(SkinManager::defaultManager().fonts().ZLSymbols().survey());
}

void FormHeaderView::setSurveyHeadline(kit::Label *label)
{
    m_surveyHeadline = label;
    if (label)
        styleWhite(label, headlineFont());
}

void FormHeaderView::setBackgroundHelper(QWidget *view)
{
    m_backgroundHelper = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().cellSelectedColor());
}

void FormHeaderView::setFormModel(const platform::store::Ref<ZLFormModel> &form)
{
    m_formModel = form;
    draw();
}

// Without a survey the texts become empty strings, which clears whatever an earlier survey left in
// the labels. Both descriptions get the same text, so layout can switch between them without
// drawing again.
void FormHeaderView::draw()
{
    const QString name = m_formModel ? m_formModel->name() : QString();
    const QString description = m_formModel ? m_formModel->formDescription() : QString();
    if (m_surveyHeadline)
        m_surveyHeadline->setText(name);
    if (m_surveyDescriptionRegularLabel)
        m_surveyDescriptionRegularLabel->setText(description);
    if (m_surveyDescriptionCompactLabel)
        m_surveyDescriptionCompactLabel->setText(description);
    if (!m_iconLabel)
        return;
    const platform::store::Ref<ZLAppIcon> icon = m_formModel ? m_formModel->formIcon() : platform::store::Ref<ZLAppIcon>();
    const QString fontName = icon ? icon->fontName() : QString();
    const QString code = icon ? icon->value() : QString();
    // The font stays empty when the icon names none or the lookup finds none. Either case, like a
    // code that is not hexadecimal, leads to the fallback below, which resets font and text
    // together so that no glyph is looked up in the wrong face.
    std::optional<QFont> font = fontName.isEmpty() ? std::nullopt : SkinFonts::fontWithName(fontName, IconSize);
    if (!font || !isHexadecimalCode(code)) {
        // Nothing drawable: the survey glyph, at the size a drawn icon takes.
        m_iconLabel->setFont(symbolFont(IconSize));
        m_iconLabel->setText(SkinManager::defaultManager().fonts().ZLSymbols().survey());
        return;
    }
    m_iconLabel->setFont(*font);
    m_iconLabel->setText(ZLFormats::unicodeForValue(code));
}

bool FormHeaderView::showsRegularDescription(const kit::TraitCollection &traits)
{
    return traits.horizontalSizeClass == kit::SizeClass::Regular && traits.userInterfaceIdiom != kit::UserInterfaceIdiom::Phone;
}

void FormHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    layoutSubviews();
}

void FormHeaderView::layoutSubviews()
{
    if (m_backgroundHelper)
        m_backgroundHelper->setGeometry(rect());
    // The text starts at 20 + 64 + 20 = 104. A header 768 wide leaves 768 - 104 - 20 = 644 for it,
    // and one narrower than 124 gets 0 instead of a negative width.
    const int textLeft = HeaderMargin + HeaderIconBox + HeaderMargin;
    const int textWidth = std::max(0, width() - textLeft - HeaderMargin);
    if (m_iconLabel) {
        m_iconLabel->setGeometry(HeaderMargin, HeaderMargin, HeaderIconBox, HeaderIconBox);
        m_iconLabel->setTextAlignment(Qt::AlignCenter);
    }
    int y = HeaderMargin;
    if (m_surveyHeadline) {
        // The headline takes the height its text needs at this width, and the description gets the
        // rest. With a headline 40 high in a header of 160, y becomes 20 + 40 + 6 = 66 and the
        // description is 160 - 66 - 20 = 74 high.
        const int h = m_surveyHeadline->heightForWidth(textWidth);
        m_surveyHeadline->setGeometry(textLeft, y, textWidth, h);
        y += h + 6;
    }
    for (kit::Label *label : {m_surveyDescriptionRegularLabel.data(), m_surveyDescriptionCompactLabel.data()})
        if (label)
            label->setGeometry(textLeft, y, textWidth, std::max(0, height() - y - HeaderMargin));

    // The traits are the main screen's, not this view's, so a narrow header on a regular-width
    // screen still shows the regular label.
    const bool regular = showsRegularDescription(kit::Screen::main().traitCollection());
    if (m_surveyDescriptionRegularLabel)
        m_surveyDescriptionRegularLabel->setVisible(regular);
    if (m_surveyDescriptionCompactLabel)
        m_surveyDescriptionCompactLabel->setVisible(!regular);
}

FormHeaderView *FormHeaderView::build()
{
    auto *header = new FormHeaderView;
    header->resize(768, 160);
    // The background is created first because later siblings stack above earlier ones; created
    // last, it would cover the icon and the texts.
    auto *background = new QWidget(header->contentView());
    auto *icon = new kit::Label(QString(), header->contentView());
    auto *headline = new kit::Label(QString(), header->contentView());
    headline->setNumberOfLines(2);
    auto *regular = new kit::Label(QString(), header->contentView());
    regular->setNumberOfLines(4);
    auto *compact = new kit::Label(QString(), header->contentView());
    compact->setNumberOfLines(6);
    kit::view::setAccessibilityIdentifier(regular, QStringLiteral("header.regularDescription"));
    kit::view::setAccessibilityIdentifier(compact, QStringLiteral("header.compactDescription"));
    header->setBackgroundHelper(background);
    header->setSurveyDescriptionCompactLabel(compact);
    header->setSurveyDescriptionRegularLabel(regular);
    header->setIconLabel(icon);
    header->setSurveyHeadline(headline);
    return header;
}
