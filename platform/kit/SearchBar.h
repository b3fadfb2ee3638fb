#pragma once

#include "platform/kit/Ref.h"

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
    QString text() const;
    void setText(const QString &text);
    void setPlaceholder(const QString &placeholder);
    void setShowsCancelButton(bool shows);
    bool showsCancelButton() const { return m_showsCancel; }
    // Held weakly (see DelegateRef).
    void setDelegate(const Ref<SearchBarDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(SearchBarDelegate *delegate) { m_delegate.set(delegate); }
    SearchBarDelegate *delegate() const { return m_delegate.get(); }
    QLineEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QSize sizeHint() const override { return QSize(320, 44); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_field;
    QPushButton *m_cancel;
    bool m_showsCancel = false;
    DelegateRef<SearchBarDelegate> m_delegate;
};

} // namespace kit
