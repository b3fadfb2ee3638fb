/*
 * Arranges a text field, a cancel button and a row of scope buttons by hand, and turns their
 * signals and the field's focus changes into delegate calls. Setters that change which parts show
 * store their flag and then run layoutParts(), which places the parts from the current width, as a
 * resize does. Focus changes pass through eventFilter(), where the delegate may refuse them before
 * the accessory view is placed. The delegate is locked afresh for each use, so one that is gone is
 * simply skipped.
 */
#include "platform/kit/SearchBar.h"

#include "platform/kit/Keyboard.h"
#include "platform/kit/View.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <algorithm>

namespace kit {

namespace {

SearchBarAppearance &sharedSearchBarAppearance()
{
    // Built on the first call. Its colour starts out invalid, which tintWithAppearance() takes as
    // leaving the button alone.
    static SearchBarAppearance appearance;
    return appearance;
}

void tintWithAppearance(QPushButton *button)
{
    const QColor tint = sharedSearchBarAppearance().buttonTintColor;
    if (tint.isValid())
        SearchBar::tintButton(button, tint);
}

} // namespace

const SearchBarAppearance &SearchBar::appearance()
{
    return sharedSearchBarAppearance();
}

void SearchBar::setAppearance(const SearchBarAppearance &appearance)
{
    sharedSearchBarAppearance() = appearance;
}

void SearchBar::tintButton(QPushButton *button, const QColor &colour)
{
    if (!button || !colour.isValid())
        return;
    // A disabled button keeps its greyed title.
    QPalette palette = button->palette();
    // The groups are named because setColor() without a group would write the Disabled colour as
    // well.
    palette.setColor(QPalette::Active, QPalette::ButtonText, colour);
    palette.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(palette);
}

SearchBar::SearchBar(QWidget *parent)
    : QWidget(parent), m_field(new QLineEdit(this)), m_cancel(new QPushButton(this)), m_scopeBar(new QWidget(this))
{
    m_scopeBar->setObjectName(QStringLiteral("kit.searchbar.scope"));
    // Hidden explicitly: a child that was never hidden would appear together with the bar.
    m_scopeBar->hide();
    auto *scopeLayout = new QHBoxLayout(m_scopeBar);
    scopeLayout->setContentsMargins(8, 6, 8, 8);
    scopeLayout->setSpacing(0);
    setObjectName(QStringLiteral("kit.searchbar"));
    m_field->setObjectName(QStringLiteral("kit.searchbar.field"));
    m_field->setClearButtonEnabled(true);
    m_field->installEventFilter(this);
    m_cancel->setObjectName(QStringLiteral("kit.searchbar.cancel"));
    m_cancel->setText(QStringLiteral("Cancel"));
    m_cancel->setFlat(true);
    m_cancel->hide();
    tintWithAppearance(m_cancel);
    // textEdited comes from the user's edits, not from QLineEdit::setText(), so a delegate that
    // calls setText() from its handler is not called again.
    QObject::connect(m_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (auto delegate = m_delegate.lock())
            delegate->searchBarTextDidChange(this, text);
    });
    QObject::connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (auto delegate = m_delegate.lock())
            delegate->searchBarSearchButtonClicked(this);
    });
    QObject::connect(m_cancel, &QPushButton::clicked, this, [this] {
        // The field gives up the keyboard before the delegate hears of the cancel. The text is
        // left as it is.
        keyboard::resignFirstResponder(m_field);
        if (auto delegate = m_delegate.lock())
            delegate->searchBarCancelButtonClicked(this);
    });
}

QString SearchBar::text() const
{
    return m_field->text();
}

void SearchBar::setText(const QString &text)
{
    m_field->setText(text);
}

void SearchBar::setPlaceholder(const QString &placeholder)
{
    m_field->setPlaceholderText(placeholder);
}

void SearchBar::setShowsCancelButton(bool shows)
{
    setShowsCancelButton(shows, false);
}

void SearchBar::setShowsCancelButton(bool shows, bool animated)
{
    // A repeated call must not start the field's animation again.
    if (m_showsCancel == shows)
        return;
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutParts(animated);
}

void SearchBar::setShowsScopeBar(bool shows)
{
    if (m_showsScopeBar == shows)
        return;
    m_showsScopeBar = shows;
    m_scopeBar->setVisible(isScopeBarShown());
    // sizeHint() depends on whether the scope bar shows (44 or 88 high), so the parent layout has
    // to ask for it again.
    updateGeometry();
    layoutParts(false);
}

void SearchBar::setScopeButtonTitles(const QStringList &titles)
{
    m_scopeTitles = titles;
    // The selection survives a change of titles where it can: index 3 with two new titles becomes
    // 1. The empty list is handled apart because std::clamp needs an upper bound no lower than the
    // lower one, and here it would be -1.
    m_selectedScope = titles.isEmpty() ? 0 : std::clamp(m_selectedScope, 0, int(titles.size()) - 1);
    rebuildScopeButtons();
    m_scopeBar->setVisible(isScopeBarShown());
    updateGeometry();
    layoutParts(false);
}

void SearchBar::setSelectedScopeButtonIndex(int index)
{
    // An index outside the titles changes nothing; without titles that is every index. The
    // delegate is not told from here, only from a click.
    if (index < 0 || index >= m_scopeTitles.size())
        return;
    m_selectedScope = index;
    const QList<QPushButton *> buttons = m_scopeBar->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly);
    // The buttons are checkable but in no exclusive group, so clicking the selected one unchecks
    // it. Setting all of them puts its check back and clears the others.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setChecked(i == index);
}

void SearchBar::rebuildScopeButtons()
{
    // Deleting takes the old buttons out of both the child list and the layout at once, so
    // positions in findChildren() match the titles again. m_selectedScope must already fit the new
    // titles, as it decides which button starts checked.
    qDeleteAll(m_scopeBar->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly));
    for (int i = 0; i < m_scopeTitles.size(); ++i) {
        auto *button = new QPushButton(m_scopeTitles[i], m_scopeBar);
        button->setObjectName(QStringLiteral("kit.searchbar.scope.%1").arg(i));
        button->setCheckable(true);
        button->setChecked(i == m_selectedScope);
        m_scopeBar->layout()->addWidget(button);
        // The index is captured by value and stays right because a change of titles makes new
        // buttons.
        QObject::connect(button, &QPushButton::clicked, this, [this, i] {
            setSelectedScopeButtonIndex(i);
            if (auto delegate = m_delegate.lock())
                delegate->selectedScopeButtonIndexDidChange(this, i);
        });
    }
}

void SearchBar::resizeEvent(QResizeEvent *)
{
    layoutParts(false);
}

void SearchBar::layoutParts(bool animated)
{
    const int cancelWidth = m_showsCancel ? 70 : 0;
    const int fieldHeight = 44;
    // At a width of 320 the field is 304 wide without the cancel button and 234 with it, ending at
    // 242, 8 short of the button at 250. Its height is 30, centred in the 44 high row.
    const QRect field(8, 7, width() - 16 - cancelWidth, fieldHeight - 14);
    // Only the field moves gradually; the cancel button and scope bar take their places at once.
    if (animated)
        animate(0.25, [this, field] { view::setFrame(m_field, field); });
    else
        m_field->setGeometry(field);
    m_cancel->setGeometry(width() - cancelWidth, 0, cancelWidth, fieldHeight);
    m_scopeBar->setGeometry(0, fieldHeight, width(), ScopeBarHeight);
}

SearchBar::~SearchBar()
{
    // The bar owns the accessory view. The QPointer is null if the view was destroyed elsewhere,
    // and the delete then does nothing.
    delete m_accessory.data();
}

void SearchBar::setInputAccessoryView(QWidget *view)
{
    // Setting the same view again must stop here, or the delete below would destroy the view being
    // stored.
    if (m_accessory == view)
        return;
    delete m_accessory.data();
    m_accessory = view;
    if (view) {
        view->hide();
        // Editing may already be under way, in which case the new view has to show now rather than
        // at the next focus change.
        placeAccessory(m_field->hasFocus());
    }
}

void SearchBar::placeAccessory(bool shown)
{
    keyboard::placeAccessory(m_accessory, this, shown);
}

bool SearchBar::eventFilter(QObject *watched, QEvent *event)
{
    // Every path returns false, so the field still handles its own events.
    if (watched != m_field || (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut))
        return false;
    // clearFocus() and setFocus() below send focus events back through this filter. Without the
    // flag the delegate would be asked about the bar's own undoing.
    if (m_restoringFocus)
        return false;
    const bool begins = event->type() == QEvent::FocusIn;
    // Without a delegate the change is allowed. A refusal returns before the accessory is placed
    // and before the delegate hears that editing began or ended.
    if (auto delegate = m_delegate.lock()) {
        const bool may = begins ? delegate->searchBarShouldBeginEditing(this) : delegate->searchBarShouldEndEditing(this);
        if (!may) {
            // Undo the change of focus as the field would have refused it.
            m_restoringFocus = true;
            if (begins)
                m_field->clearFocus();
            else
                m_field->setFocus(Qt::OtherFocusReason);
            m_restoringFocus = false;
            return false;
        }
    }
    placeAccessory(begins);
    if (auto delegate = m_delegate.lock()) {
        if (begins)
            delegate->searchBarTextDidBeginEditing(this);
        else
            delegate->searchBarTextDidEndEditing(this);
    }
    return false;
}

} // namespace kit
