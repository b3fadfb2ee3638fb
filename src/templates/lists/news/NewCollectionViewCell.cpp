/*
 * Fills a news cell from its model and reports clicks on its link. The label and separator setters
 * keep the view they are given and colour it from the current skin; setCellModel then stores the
 * model and writes its texts into whichever labels are set. A click on the link button reaches
 * openLink, which passes the model's URL to the delegate.
 */
#include "templates/lists/news/NewCollectionViewCell.h"

#include "platform/kit/Font.h"
#include "templates/lists/news/NewsIconFont.h"

#include "templates/base/ZLDetector.h"

#include "Model/SkinColors.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "Model/ZLDateFormatter.h"
#include "Model/ZLFormats.h"

#include "platform/kit/Label.h"
#include "platform/kit/View.h"

#include <QAbstractButton>

NewCollectionViewCell::NewCollectionViewCell(QWidget *parent)
    : kit::CollectionViewCell(parent)
{
}

void NewCollectionViewCell::setIconLabel(kit::Label *label)
{
    m_iconLabel = label;
    if (!label)
        return;
    label->setTextColor(SkinManager::defaultManager().colors().cellSelectedColor());
    // Without the font installed the glyph shows in the default font.
    if (SkinFonts::isInstalledFamily(NewsIconFont::fontName)) {
        // A positive size already on the label, say 18, carries over to the icon font;
        // DefaultIconPointSize steps in only when the label's font reports none.
        const double size = kit::fontSize(label->font()) > 0 ? kit::fontSize(label->font()) : DefaultIconPointSize;
        QFont font(NewsIconFont::fontName);
        kit::setFontSize(font, size);
        label->setFont(font);
    }
}

void NewCollectionViewCell::setDateLabel(kit::Label *label)
{
    m_dateLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().newsSubtitle());
}

void NewCollectionViewCell::setTitleLabel(kit::Label *label)
{
    m_titleLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().newsTitle());
}

void NewCollectionViewCell::setDescriptionLabel(kit::Label *label)
{
    m_descriptionLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().newsSubtitle());
}

void NewCollectionViewCell::setLinkLabel(kit::Label *label)
{
    m_linkLabel = label;
    if (label)
        label->setTextColor(SkinManager::defaultManager().colors().cellSelectedColor());
}

void NewCollectionViewCell::setSeperatorView(QWidget *view)
{
    m_seperatorView = view;
    if (view)
        kit::view::setBackgroundColor(view, SkinManager::defaultManager().colors().containerBackgroundColor());
}

void NewCollectionViewCell::setLinkButton(QAbstractButton *button)
{
    m_linkButton = button;
    // The button is also the connection's context, so Qt drops the connection when the button is
    // destroyed. Each call adds a connection, so a button should be set once: two connections
    // would run openLink twice for a click.
    if (button)
        QObject::connect(button, &QAbstractButton::clicked, button, [this] { openLink(); });
}

void NewCollectionViewCell::awakeFromNib()
{
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), SkinManager::defaultManager().colors().cellBackgroundColor());
}

// A null model is stored but draws nothing: the labels keep their texts until prepareForReuse
// blanks them, and openLink does nothing. Labels must be set before the model, as the setters
// write no text.
void NewCollectionViewCell::setCellModel(const NewsCellModelRef &model)
{
    m_cellModel = model;
    if (model)
        drawForModel(*model);
}

// Keeps only the month and day of the model's date text; text that does not fit the first pattern
// gives an empty string. The formatter comes by reference from NewsCellModel and is changed in
// place, so both patterns are set at every call: the previous one left "MMM dd" behind.
QString NewCollectionViewCell::cellFormattedDate(const QString &text)
{
    ZLDateFormatter &formatter = NewsCellModel::cellDateFormatter();
    formatter.setDateFormat(QStringLiteral("MMM-dd-yyyy HH:mm:ss"));
    const QDateTime date = formatter.dateFromString(text);
    if (!date.isValid())
        return QLatin1String("");
    formatter.setDateFormat(QStringLiteral("MMM dd"));
    return formatter.stringFromDate(date);
}

void NewCollectionViewCell::drawForModel(const NewsCellModel &model)
{
    if (m_titleLabel)
        m_titleLabel->setText(model.title());
    if (m_linkLabel) {
        // The model's own link title wins; only when it is empty does the host name of the URL
        // stand in. A null host becomes an empty string, so the label is cleared and does not keep
        // the previous link.
        QString link = model.linkTitle();
        if (link.isEmpty()) {
            link = ZLDetector::hostNameForUrl(model.url());
            if (link.isNull())
                link = QLatin1String("");
        }
        m_linkLabel->setText(link);
    }
    if (m_descriptionLabel)
        m_descriptionLabel->setText(model.newsDescription());
    if (m_dateLabel)
        m_dateLabel->setText(cellFormattedDate(model.dateString()));
    // Validation comes first, so unicodeForValue sees only values that validatedUnicodeValue has
    // answered.
    if (m_iconLabel)
        m_iconLabel->setText(ZLFormats::unicodeForValue(NewsIconFont::validatedUnicodeValue(model.iconValue())));
}

void NewCollectionViewCell::openLink()
{
    if (!m_cellModel || m_cellModel->url().isEmpty())
        return;
    // The delegate is held weakly: lock() keeps it alive during the call, and once it has gone the
    // click does nothing.
    if (auto delegate = m_delegate.lock())
        delegate->newsCellDidSelectLink(this, m_cellModel->url());
}

void NewCollectionViewCell::prepareForReuse()
{
    kit::CollectionViewCell::prepareForReuse();
    // Only the texts are cleared. Colours and the icon font stay as the setters left them, so a
    // reused cell needs just a new model. A label that was never set, or has been destroyed, is
    // null here and skipped.
    for (kit::Label *label : {m_titleLabel.data(), m_descriptionLabel.data(), m_iconLabel.data(), m_dateLabel.data(),
                              m_linkLabel.data()})
        if (label)
            label->setText(QLatin1String(""));
}
