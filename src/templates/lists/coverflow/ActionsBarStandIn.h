#pragma once

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QPushButton;

// The action bar's interface, with a stand-in bar behind it until the real bar joins the
// build: it shows the titles as plain buttons (the last one "More" when they do not all fit),
// logs each tap and reports it as the bar does. The inline namespace keeps its symbols apart
// from the real bar's.
inline namespace actions_bar_stand_in {

class ActionsBarView;

// How a bar looks: made with the plain initialiser, filled by the bar's owner.
struct ActionBarConfigurator
{
    QColor backgroundColor;
    QColor separatorColor;
    // The button titles' text attributes.
    QColor foregroundColor;
    QFont font;
};

class ActionsBarViewDelegate
{
public:
    virtual ~ActionsBarViewDelegate() = default;
    virtual std::shared_ptr<ActionBarConfigurator> configuratorForActionBar(ActionsBarView *) { return {}; }
    // A button: its index among the titles.
    virtual void actionBarDidSelectIndex(ActionsBarView *, int /*index*/) {}
    // The overflow button: the index of the first title without a button of its own.
    virtual void actionBarDidSelectMoreWithStartIndex(ActionsBarView *, int /*startIndex*/, QWidget * /*sourceView*/) {}
};

class ActionsBarView : public QWidget
{
public:
    static constexpr int MinimumButtonWidth = 96;

    explicit ActionsBarView(QWidget *parent = nullptr);

    // Held weakly: the owner outlives its bar or clears it.
    ActionsBarViewDelegate *delegate() const { return m_delegate; }
    void setDelegate(ActionsBarViewDelegate *delegate);
    const QStringList &titles() const { return m_titles; }
    // The button titles, in order.
    void drawStringArray(const QStringList &titles);
    // The buttons shown, the overflow button last when there is one.
    QList<QPushButton *> buttons() const;
    QPushButton *moreButton() const { return m_more; }
    // Fits the buttons to the bar's width now, also while a resize is still pending (a hidden
    // bar's owner lays it out before a picture of it is taken).
    void layoutButtons();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuild();
    int fittingCount() const;
    void applyConfigurator();
    void tapped(int index);
    void tappedMore();

    ActionsBarViewDelegate *m_delegate = nullptr;
    QStringList m_titles;
    std::vector<QPointer<QPushButton>> m_buttons;
    QPointer<QPushButton> m_more;
    int m_startIndex = 0;
    int m_builtForCount = -1;
    ActionBarConfigurator m_look;
};

} // namespace actions_bar_stand_in
