/*
 * Paints an inset card surface on an otherwise transparent row and shows selection by fading the
 * content view's background. The card view has to be connected before awakeFromNib runs, because
 * its colour is set there; layoutSubviews only places it. The titles go no further than the getter
 * and the log message.
 */
#include "templates/lists/ListActionBarStandIn.h"

#include "Model/CoreData/ZLDIRow.h"
#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"

ListActionBarStandIn::ListActionBarStandIn(const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(kit::TableViewCell::Style::Default, reuseIdentifier, parent)
{
}

void ListActionBarStandIn::awakeFromNib()
{
    setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::view::setBackgroundColor(this, Qt::transparent);
    kit::view::setBackgroundColor(contentView(), Qt::transparent);
    if (m_cardView)
        kit::view::setBackgroundColor(m_cardView, SkinManager::defaultManager().colors().cellBackgroundColor());
}

void ListActionBarStandIn::setActionNames(const QStringList &names)
{
    m_actionNames = names;
    // One flag for the whole process, so recycled and further cells don't repeat the message; an
    // empty list doesn't use it up.
    static bool told = false;
    if (!told && !names.isEmpty()) {
        told = true;
        ZLOG(QStringLiteral("The list's action bar is not available yet; %1 out-grid actions are not shown")
                 .arg(names.size()));
    }
}

void ListActionBarStandIn::selectCell(bool selected, bool animated)
{
    // setIsPresentingSelection writes the same flag without painting, so a later call with that
    // value ends here and leaves the colour alone.
    if (selected == m_isPresentingSelection)
        return;
    m_isPresentingSelection = selected;
    const QColor target = selected ? SkinManager::defaultManager().colors().listSelectedCell() : QColor(Qt::transparent);
    QWidget *content = contentView();
    kit::animate(animated ? 0.3 : 0.0, 0, kit::AnimationOptionBeginFromCurrentState,
                 [content, target] { kit::view::setBackgroundColor(content, target); });
}

void ListActionBarStandIn::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    if (m_cardView)
        kit::view::setFrame(m_cardView, contentView()->rect().adjusted(8, 0, -8, 0));
}
