/*
 * Builds, styles and positions a survey's cover page. The setters apply skin fonts and colours to
 * the views they receive, setFormModel stores the survey and has draw fill the texts, and
 * awakeFromNib colours the page and picks one of two illustrations. Vertical positions come from
 * three optional layout constraints, with constants of the same meaning used when one is absent.
 * The resize handler stacks the views from the headline down, and applyAppearance calls it
 * directly after changing a constraint. The views and constraints have to be set before
 * awakeFromNib for the appearance to reach them.
 */
#include "forms/FormWelcomeView.h"

#include "forms/FormButtonStyle.h"

#include "Model/CoreData/ZLFormModel.h"
#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLFormats.h"

#include "platform/kit/View.h"

#include <algorithm>

namespace {
constexpr int WelcomeMargin = 40;
constexpr int WelcomeMaxTextWidth = 560;
constexpr int DefaultHeadlineTop = 300;
constexpr int IllustrationTop = 50;
constexpr int IllustrationHeight = 220;
constexpr int DescriptionHeight = 120;
constexpr int SeparatorWidth = 60;
constexpr int StartWidth = 220;
constexpr int StartHeight = 50;
constexpr int StartBorder = 2;
constexpr int VornIllustrationHeight = 260;
} // namespace

FormWelcomeView::FormWelcomeView(QWidget *parent) : QWidget(parent) {}

void FormWelcomeView::setHeadlineLabel(kit::Label *label)
{
    m_headlineLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // The skin may have no headline font, in which case the label keeps its own. The colour is
    // applied either way.
    if (const std::optional<QFont> font = skin.fonts().formHeadline())
        label->setFont(*font);
    label->setTextColor(skin.colors().formGeneralHeadersTextColor());
}

void FormWelcomeView::setDescriptionLabel(kit::Label *label)
{
    m_descriptionLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    if (const std::optional<QFont> font = skin.fonts().formDescription())
        label->setFont(*font);
    label->setTextColor(skin.colors().formGeneralHeadersTextColor());
}

void FormWelcomeView::setSeparatorView(QWidget *view)
{
    m_separatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().formGeneralHeadersTextColor());
}

void FormWelcomeView::setStartBorderView(FormCardView *view)
{
    m_startBorderView = view;
    if (!view)
        return;
    view->setClipsToBounds(true);
    view->setCornerRadius(2);
    view->setFillColor(SkinManager::defaultManager().colors().formWelcomeButtonBorderColor());
}

void FormWelcomeView::setStartButton(QPushButton *button)
{
    m_startButton = button;
    if (!button)
        return;
    // styleTitle has to run first: the replacement below edits the style sheet it leaves on the
    // button. If that sheet lacks the exact text "background: transparent", nothing is replaced
    // and the background colour is not applied.
    FormButtonStyle::styleTitle(button);
    // The button's own face, inside the border view.
    const QString colour = SkinManager::defaultManager().colors().formWelcomeButtonBackgroundColor().name(QColor::HexArgb);
    button->setStyleSheet(button->styleSheet().replace(QStringLiteral("background: transparent"),
                                                       QStringLiteral("background: %1").arg(colour)));
    button->setText(StartTitle);
}

void FormWelcomeView::setFormModel(const platform::store::Ref<ZLFormModel> &form)
{
    m_formModel = form;
    draw();
}

// A missing survey gives empty texts, so setting a null model clears the page.
void FormWelcomeView::draw()
{
    if (m_headlineLabel)
        m_headlineLabel->setText(m_formModel ? m_formModel->name() : QString());
    if (m_descriptionLabel)
        m_descriptionLabel->setText(m_formModel ? m_formModel->formDescription() : QString());
}

void FormWelcomeView::awakeFromNib()
{
    SkinManager &skin = SkinManager::defaultManager();
    kit::view::setBackgroundColor(this, skin.colors().formWelcomeBackgroundColor());
    applyAppearance(skin.colors().isDefaultAppearance());
}

// Hides the illustration that does not belong to the appearance and swaps its image for an empty
// one, which releases this view's use of the picture. The remaining illustration is left as it is,
// so it must already have its image. Only the second appearance moves the headline, from the
// constraint's current value to 145.
void FormWelcomeView::applyAppearance(bool isDefaultAppearance)
{
    if (isDefaultAppearance) {
        if (m_vornIllustrationImageView) {
            m_vornIllustrationImageView->setImage(QImage());
            m_vornIllustrationImageView->hide();
        }
    } else {
        if (m_formWelcomeIllustration) {
            m_formWelcomeIllustration->hide();
            m_formWelcomeIllustration->setImage(QImage());
        }
        if (m_headlineTop)
            m_headlineTop->setConstant(VornHeadlineTop);
    }
    // Changing a constraint's constant does not itself move anything here, so the layout is run at
    // once. The null event marks a direct call.
    resizeEvent(nullptr);
}

void FormWelcomeView::resizeEvent(QResizeEvent *event)
{
    // The base class gets only real events; a direct call passes null and goes straight to the
    // layout.
    if (event)
        QWidget::resizeEvent(event);
    // The text column is centred and capped. At a width of 768 it is min(560, 688) = 560 with left
    // at 104; at 320 it is 240 with left at 40. Below 80 the inner max stops it from going
    // negative.
    const int textWidth = std::min(WelcomeMaxTextWidth, std::max(0, width() - 2 * WelcomeMargin));
    const int left = (width() - textWidth) / 2;
    const int illustrationHeight = m_formIllustrationHeight ? int(m_formIllustrationHeight->constant()) : IllustrationHeight;
    if (m_formWelcomeIllustration)
        m_formWelcomeIllustration->setGeometry(left, IllustrationTop, textWidth, illustrationHeight);
    if (m_vornIllustrationImageView)
        m_vornIllustrationImageView->setGeometry(0, std::max(0, height() - VornIllustrationHeight), width(),
                                                 VornIllustrationHeight);
    // From here y runs down the page. With the default top and a headline at its minimum of 40,
    // the separator lands at 300 + 40 + 12 = 352, the description at 370 and the start button's
    // border at 370 + 120 + 16 = 506.
    int y = m_headlineTop ? int(m_headlineTop->constant()) : DefaultHeadlineTop;
    if (m_headlineLabel) {
        const int h = std::max(40, m_headlineLabel->heightForWidth(textWidth));
        m_headlineLabel->setGeometry(left, y, textWidth, h);
        y += h + 12;
    }
    if (m_separatorView) {
        m_separatorView->setGeometry((width() - SeparatorWidth) / 2, y, SeparatorWidth, 2);
        y += 2 + 16;
    }
    const int descriptionHeight = m_descriptionContainerHeight ? int(m_descriptionContainerHeight->constant()) : DescriptionHeight;
    if (m_descriptionLabel)
        m_descriptionLabel->setGeometry(left, y, textWidth, descriptionHeight);
    // The description's space is reserved even without its label, whereas a missing headline or
    // separator takes no space.
    y += descriptionHeight + 16;
    const QRect border((width() - StartWidth) / 2, y, StartWidth, StartHeight);
    if (m_startBorderView)
        m_startBorderView->setGeometry(border);
    if (m_startButton) {
        // The button is inset by 2 on each side, 216 by 46 inside 220 by 50, which leaves the
        // border view showing as a frame. Raising it keeps the border view from covering it and
        // taking its clicks.
        m_startButton->setGeometry(border.adjusted(StartBorder, StartBorder, -StartBorder, -StartBorder));
        m_startButton->raise();
    }
}

FormWelcomeView *FormWelcomeView::build()
{
    auto *view = new FormWelcomeView;
    view->resize(768, 1024);
    // The illustrations are created before the other children, so texts and button stack above
    // them where they overlap.
    auto *vorn = new kit::ImageView(ZLFormats::imageNamed(VornIllustration), view);
    vorn->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *illustration = new kit::ImageView(ZLFormats::imageNamed(DefaultIllustration), view);
    illustration->setContentMode(kit::ImageView::ContentMode::ScaleAspectFit);
    auto *headline = new kit::Label(QString(), view);
    headline->setNumberOfLines(2);
    headline->setTextAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    kit::view::setAccessibilityIdentifier(headline, QStringLiteral("welcome.headline"));
    auto *separator = new QWidget(view);
    auto *description = new kit::Label(QString(), view);
    description->setNumberOfLines(5);
    description->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    kit::view::setAccessibilityIdentifier(description, QStringLiteral("welcome.description"));
    auto *border = new FormCardView(view);
    auto *start = new QPushButton(view);
    kit::view::setAccessibilityIdentifier(start, QStringLiteral("welcome.start"));
    view->setHeadlineLabel(headline);
    view->setDescriptionLabel(description);
    view->setSeparatorView(separator);
    // The constraints start at the same values the layout falls back on. They exist so that code
    // holding the view can move or resize these parts later.
    view->setHeadlineTop(std::make_shared<kit::LayoutConstraint>(QStringLiteral("headlineTop"), DefaultHeadlineTop));
    view->setStartBorderView(border);
    view->setStartButton(start);
    view->setDescriptionContainerHeight(
        std::make_shared<kit::LayoutConstraint>(QStringLiteral("descriptionContainerHeight"), DescriptionHeight));
    view->setVornIllustrationImageView(vorn);
    view->setFormWelcomeIllustration(illustration);
    view->setFormIllustrationHeight(
        std::make_shared<kit::LayoutConstraint>(QStringLiteral("formIllustrationHeight"), IllustrationHeight));
    return view;
}
