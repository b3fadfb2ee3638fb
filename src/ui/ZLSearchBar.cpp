/*
 * Styles the push buttons and line edits of a search bar, whichever way they get in. The
 * constructors, addSubview and childEvent all lead to styleAddedView, which marks a view when it
 * styles it and skips marked ones. The button colour is read at that moment.
 */
#include "ui/ZLSearchBar.h"

#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"

#include "platform/kit/View.h"

#include <QChildEvent>
#include <QLineEdit>
#include <QPushButton>

ZLSearchBar::ZLSearchBar(QWidget *parent) : kit::SearchBar(parent)
{
    // The base made its field and button before this class could see them arrive.
    styleAddedView(field());
    styleAddedView(cancelButton());
}

ZLSearchBar::ZLSearchBar(const QRect &frame, const QColor &cancelButtonColor, QWidget *parent) : kit::SearchBar(parent)
{
    kit::view::setFrame(this, frame);
    // Stored before the button is styled below; in the other order the button would turn white and
    // its mark would keep it so.
    m_cancelButtonColor = cancelButtonColor;
    setBarTintColor(QColor::fromRgbF(2.0f / 3.0f, 2.0f / 3.0f, 2.0f / 3.0f));
    setShowsCancelButton(false);
    styleAddedView(field());
    styleAddedView(cancelButton());
}

QColor ZLSearchBar::cancelButtonColor()
{
    if (!m_cancelButtonColor.isValid())
        m_cancelButtonColor = Qt::white;
    return m_cancelButtonColor;
}

void ZLSearchBar::setBarTintColor(const QColor &color)
{
    m_barTintColor = color;
    kit::view::setBackgroundColor(this, color);
}

void ZLSearchBar::addSubview(QWidget *view)
{
    if (!view)
        return;
    kit::view::addSubview(this, view);
    // If childEvent has already styled the view, the mark makes this call do nothing.
    styleAddedView(view);
}

void ZLSearchBar::childEvent(QChildEvent *event)
{
    kit::SearchBar::childEvent(event);
    // A view still under construction fails the casts in styleAddedView at ChildAdded and stays
    // unmarked, so ChildPolished can still style it.
    if ((event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished) && event->child()->isWidgetType())
        styleAddedView(static_cast<QWidget *>(event->child()));
}

// Each view is styled once, as it arrives: a colour changed later leaves it as it is.
void ZLSearchBar::styleAddedView(QWidget *view)
{
    static constexpr const char *StyledProperty = "zl.searchbar.styled";
    if (!qobject_cast<QPushButton *>(view) && !qobject_cast<QLineEdit *>(view))
        return;
    // Without this check the later polish event would overwrite a title or colour set since the
    // view arrived.
    if (view->property(StyledProperty).toBool())
        return;
    view->setProperty(StyledProperty, true);
    const std::optional<QFont> font = SkinManager::defaultManager().fonts().searchBox();
    if (auto *button = qobject_cast<QPushButton *>(view)) {
        button->setText(QStringLiteral("Done"));
        if (font)
            button->setFont(*font);
        QPalette palette = button->palette();
        palette.setColor(QPalette::ButtonText, cancelButtonColor());
        button->setPalette(palette);
    }
    if (auto *field = qobject_cast<QLineEdit *>(view)) {
        if (font)
            field->setFont(*font);
        field->setProperty(ReturnKeyTypeProperty, ReturnKeyDone);
    }
}
