#pragma once

#include "platform/kit/Ref.h"

#include <QPointer>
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
};

// A search field: the return key searches, "Cancel" (shown when asked) clears and ends editing.
class SearchBar : public QWidget
{
public:
    explicit SearchBar(QWidget *parent = nullptr);
    ~SearchBar() override;
    QString text() const;
    void setText(const QString &text);
    void setPlaceholder(const QString &placeholder);
    void setShowsCancelButton(bool shows);
    bool showsCancelButton() const { return m_showsCancel; }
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
    QSize sizeHint() const override { return QSize(320, 44); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QPushButton *m_cancel;
    void placeAccessory(bool shown);

    bool m_showsCancel = false;
    bool m_translucent = true;
    bool m_minimal = false;
    QPointer<QWidget> m_accessory;
    DelegateRef<SearchBarDelegate> m_delegate;
};

} // namespace kit
