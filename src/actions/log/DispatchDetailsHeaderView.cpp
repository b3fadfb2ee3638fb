/*
 * Registers a factory that makes a section header with a background band and a title label, and
 * lays both out whenever the header is resized. The skin is read as the views are made and
 * connected, so a header keeps the colours and font it got then.
 */
#include "actions/log/DispatchDetailsHeaderView.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QLabel>

DispatchDetailsHeaderView::DispatchDetailsHeaderView(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewHeaderFooterView(reuseIdentifier, parent)
{
}

void DispatchDetailsHeaderView::setSectionTitleLabel(QLabel *label)
{
    m_sectionTitleLabel = label;
    if (!label)
        return;
    SkinManager &skin = SkinManager::defaultManager();
    // Without a skin font the label keeps the one it has.
    if (const std::optional<QFont> font = skin.fonts().actionDispatchName())
        label->setFont(*font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, skin.colors().cellSelectedColor());
    label->setPalette(palette);
}

void DispatchDetailsHeaderView::resizeEvent(QResizeEvent *event)
{
    kit::TableViewHeaderFooterView::resizeEvent(event);
    // Read after the base class has handled the resize, so that its work on the content view
    // counts.
    const QRect band = contentView()->rect();
    if (m_sectionBackgroundHelper)
        kit::view::setFrame(m_sectionBackgroundHelper, band);
    // A band 375 wide leaves the title 343, with 16 free on each side.
    if (m_sectionTitleLabel)
        kit::view::setFrame(m_sectionTitleLabel, band.adjusted(16, 0, -16, 0));
}

void DispatchDetailsHeaderView::registerInterfaceFile()
{
    if (kit::Nib::isRegistered(NibName))
        return;
    kit::Nib::registerNib(NibName, [](const kit::NibOwner &) {
        auto *header = new DispatchDetailsHeaderView;
        header->resize(375, 55);
        // Made before the title: later siblings stack on top, so the other order would hide the
        // text behind the band.
        auto *band = new QWidget(header->contentView());
        kit::view::setBackgroundColor(band, SkinManager::defaultManager().colors().containerBackgroundColor());
        header->setSectionBackgroundHelper(band);
        auto *title = new QLabel(header->contentView());
        title->setTextFormat(Qt::PlainText);
        title->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        // The text is bottom-aligned, so this margin lifts it 8 off the lower edge.
        title->setContentsMargins(0, 0, 0, 8);
        kit::view::setAccessibilityIdentifier(title, QStringLiteral("dispatchDetails.header"));
        header->setSectionTitleLabel(title);
        return QList<QWidget *>{header};
    });
}
