#pragma once

#include "platform/kit/Ref.h"

#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLineEdit;
class QPushButton;

namespace kit {

class SearchBar;

class SearchBarDelegate
{
public:
    virtual ~SearchBarDelegate() = default;
    virtual void searchBarTextDidChange(SearchBar *, const QString &) {}
    virtual void searchBarSearchButtonClicked(SearchBar *) {}
    virtual void searchBarCancelButtonClicked(SearchBar *) {}
    virtual void searchBarTextDidBeginEditing(SearchBar *) {}
    virtual void searchBarTextDidEndEditing(SearchBar *) {}
    // Asked as the field takes or leaves the keyboard: false keeps it from beginning (the
    // field gives the focus up again) or from ending (the field takes the focus back).
    virtual bool searchBarShouldBeginEditing(SearchBar *) { return true; }
    virtual bool searchBarShouldEndEditing(SearchBar *) { return true; }
    virtual void selectedScopeButtonIndexDidChange(SearchBar *, int) {}
};

// The look every search bar takes unless it is given its own; the app sets it once at start-up.
// Bars take it when they are made. An invalid colour leaves the kit's default.
struct SearchBarAppearance
{
    // The title colour of the bar's button, "Cancel" (the scope buttons are not bar buttons).
    QColor buttonTintColor;
};

// A search field: the return key searches, "Cancel" (shown when asked) ends editing and keeps
// the text. Under the field an optional scope bar of buttons, one of them selected.
class SearchBar : public QWidget
{
public:
    explicit SearchBar(QWidget *parent = nullptr);
    ~SearchBar() override;

    // Main thread only.
    static const SearchBarAppearance &appearance();
    static void setAppearance(const SearchBarAppearance &appearance);
    // Gives a button of the bar the title colour (the cancel button takes the appearance's when
    // the bar is made).
    static void tintButton(QPushButton *button, const QColor &colour);

    QString text() const;
    void setText(const QString &text);
    void setPlaceholder(const QString &placeholder);
    void setShowsCancelButton(bool shows);
    // Animated: the field's width follows over the kit's animation clock.
    void setShowsCancelButton(bool shows, bool animated);
    bool showsCancelButton() const { return m_showsCancel; }
    // The scope bar shows when asked and there are titles; the bar grows by its height.
    static constexpr int ScopeBarHeight = 44;
    void setShowsScopeBar(bool shows);
    bool showsScopeBar() const { return m_showsScopeBar; }
    void setScopeButtonTitles(const QStringList &titles);
    QStringList scopeButtonTitles() const { return m_scopeTitles; }
    int selectedScopeButtonIndex() const { return m_selectedScope; }
    void setSelectedScopeButtonIndex(int index);
    QWidget *scopeBar() const { return m_scopeBar; }
    // Held weakly (see DelegateRef).
    void setDelegate(const Ref<SearchBarDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(SearchBarDelegate *delegate) { m_delegate.set(delegate); }
    SearchBarDelegate *delegate() const { return m_delegate.get(); }
    // Shown above the keyboard, as wide as the window, while the field is edited; the bar
    // takes it.
    QWidget *inputAccessoryView() const { return m_accessory; }
    void setInputAccessoryView(QWidget *view);
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool translucent) { m_translucent = translucent; update(); }
    // Recorded for the screens that ask; the bar draws no background either way.
    bool isMinimal() const { return m_minimal; }
    void setMinimal(bool minimal) { m_minimal = minimal; update(); }
    QLineEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QSize sizeHint() const override { return QSize(320, 44 + (isScopeBarShown() ? ScopeBarHeight : 0)); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QPushButton *m_cancel;
    QWidget *m_scopeBar;
    void placeAccessory(bool shown);
    void layoutParts(bool animated);
    bool isScopeBarShown() const { return m_showsScopeBar && !m_scopeTitles.isEmpty(); }
    void rebuildScopeButtons();

    bool m_showsScopeBar = false;
    QStringList m_scopeTitles;
    int m_selectedScope = 0;
    // Set while the bar itself moves the focus back after a delegate refused the change.
    bool m_restoringFocus = false;

    bool m_showsCancel = false;
    bool m_translucent = true;
    bool m_minimal = false;
    QPointer<QWidget> m_accessory;
    DelegateRef<SearchBarDelegate> m_delegate;
};

} // namespace kit
