#pragma once

#include "actions/ActionBarConfigurator.h"
#include "actions/ActionsBarViewDelegate.h"

#include "platform/kit/Layout.h"
#include "platform/kit/Ref.h"

#include <QAbstractButton>
#include <QPointer>
#include <QRectF>
#include <QStringList>
#include <QVariantList>

#include <limits>
#include <optional>

// One button of an actions bar: a title (plain, or with a font and a colour), drawn over the
// button's background; its tag is 64 bits wide so the overflow tag fits.
class ActionsBarButton : public QAbstractButton
{
public:
    explicit ActionsBarButton(QWidget *parent = nullptr);

    qint64 tag() const { return m_tag; }
    void setTag(qint64 tag);
    // A plain title keeps the button's default font and colour.
    void setPlainTitle(const QString &title);
    void setAttributedTitle(const QString &title, const QVariantMap &attributes);
    std::optional<QFont> titleFont() const { return m_font; }
    std::optional<QColor> titleColor() const { return m_color; }
    // Width of the title in its font, as a fitted button takes it.
    double fittedWidth() const;
    // The frame in points before it was rounded onto the pixel grid of the bar.
    QRectF exactFrame() const { return m_exactFrame; }
    void setExactFrame(const QRectF &frame);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_tag = 0;
    std::optional<QFont> m_font;
    std::optional<QColor> m_color;
    QRectF m_exactFrame;
};

// A horizontal bar of action buttons, left to right. Every title that fits gets a button; the
// first one reaching into the last `moreButtonWidth` points becomes the overflow button "•••",
// and the titles after it get none. Each layout sets its buttons up anew, from a configurator the
// delegate hands out afresh; the button widgets of the layout before are used again.
class ActionsBarView : public kit::LayoutView
{
public:
    static constexpr double moreButtonWidth = 45.0;
    static constexpr qint64 moreButtonTag = std::numeric_limits<qint64>::max();
    static constexpr double buttonsPedding = 20.0;
    // Three U+2022 BULLET.
    static inline const QString moreTitle = QStringLiteral("\u2022\u2022\u2022");

    explicit ActionsBarView(QWidget *parent = nullptr);

    ActionsBarViewDelegate *delegate() const { return m_delegate.get(); }
    // Also sets the bar's background from the configurator (white without one); no layout.
    void setDelegate(ActionsBarViewDelegate *delegate);
    void setDelegate(const kit::Ref<ActionsBarViewDelegate> &delegate);

    // Absent, empty, or holding anything but texts: ignored, the bar keeps what it shows.
    void setDrawStringArray(const std::optional<QVariantList> &titles);
    void setDrawStringArray(const QStringList &titles);
    QStringList drawStringArray() const { return m_actionNames; }

    // The index of the title that became the overflow button in the latest layout.
    std::optional<qint64> moreButtonIndex() const { return m_moreButtonIndex; }
    QRectF moreButtonFrame() const;
    // The target of every button's tap.
    void actionSelected(ActionsBarButton *sender);

    // What the latest layout made, in order: the buttons (the overflow button last) and the
    // hairline's thickness in points (one device pixel of the screen's profile).
    QList<ActionsBarButton *> buttons() const;
    ActionsBarButton *moreButton() const;
    double hairlineThickness() const;
    QColor hairlineColor() const;
    QWidget *hairline() const { return m_hairline; }

protected:
    void layoutSubviews() override;

private:
    ActionBarConfiguratorRef configurator() const;
    void setActionNames(const QStringList &names);
    void draw();
    // Removes every subview but those in `keep`.
    void clear(const QList<QWidget *> &keep);
    // A button of the last layout from `spare`, or a new one.
    ActionsBarButton *takeButton(QList<ActionsBarButton *> &spare);

    kit::DelegateRef<ActionsBarViewDelegate> m_delegate;
    std::optional<qint64> m_moreButtonIndex;
    QStringList m_actionNames;
    QPointer<QWidget> m_hairline;
    // The buttons of the latest layout, in order.
    QList<QPointer<ActionsBarButton>> m_made;
};
