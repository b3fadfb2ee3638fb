#pragma once

#include "templates/lists/ZLGroupedRowTableViewCell.h"

#include "ui/KOVPanContainer.h"

#include "platform/kit/ImageView.h"

#include <QPointer>

#include <functional>
#include <vector>

class SmartPanItemView;

// The list row of contact and link columns (phone, address, e-mail, link, deep link, Box folder,
// and every column that opens another report): the column's name over the value or a text made
// from it, an icon for the column type and the navigation arrow. Phone, address and Box rows
// carry a swipe panel of actions whose taps go to the row's owner. Loaded from the interface
// file of its name.
class ZLTemplatesSmartTableViewCell : public ZLGroupedRowTableViewCell,
                                      public KOVPanContainerViewDataSource,
                                      public KOVPanContainerViewDelegate
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesSmartTableViewCell");
    // The tag of the swipe panel inside the container view.
    static constexpr int PanTag = 987;
    static constexpr double ItemWidth = 80;

    explicit ZLTemplatesSmartTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);
    ~ZLTemplatesSmartTableViewCell() override;

    // Outlets, connected by the interface file; their connection applies the skin's styling.
    kit::ImageView *navImageView() const { return m_navImageView; }
    void setNavImageView(kit::ImageView *view) { m_navImageView = view; }
    // The row's content, which the swipe panel slides; the skin's cell background.
    QWidget *cellContainerView() const { return m_cellContainerView; }
    void setCellContainerView(QWidget *view);
    kit::Label *subTitleLabel() const { return m_subTitleLabel; }
    // The skin's subtitle font and general text colour.
    void setSubTitleLabel(kit::Label *label);
    kit::ImageView *iconImageView() const { return m_iconImageView; }
    void setIconImageView(kit::ImageView *view) { m_iconImageView = view; }
    kit::LayoutConstraint *iconImageViewWidth() const { return m_iconImageViewWidth.lock().get(); }
    // The interface file's constant is the one a reused cell returns to.
    void setIconImageViewWidth(const kit::Ref<kit::LayoutConstraint> &c);
    kit::LayoutConstraint *iconImageTrailing() const { return m_iconImageTrailing.lock().get(); }
    void setIconImageTrailing(const kit::Ref<kit::LayoutConstraint> &c);
    kit::LayoutConstraint *textSpacingConstraint() const { return m_textSpacingConstraint.lock().get(); }
    // 0 in the second appearance.
    void setTextSpacingConstraint(const kit::Ref<kit::LayoutConstraint> &c);
    kit::LayoutConstraint *helperViewTop() const { return m_helperViewTop.lock().get(); }
    // 11.5 in the second appearance.
    void setHelperViewTop(const kit::Ref<kit::LayoutConstraint> &c);
    bool hasPan() const { return m_hasPan; }
    // The swipe panel, once built.
    KOVPanContainer *panContainer() const;

    void draw() override;
    // The icon's frame, in the cell's coordinates.
    QRect popUpSourceRect() const override;
    void prepareForReuse() override;

    // The swipe panel: built once, for a row with items.
    void addPanView();
    std::vector<KOVPanContainerItem> containerItems(KOVPanContainer *container) override;
    std::vector<KOVPanContainerItem> phoneItems() const;
    std::vector<KOVPanContainerItem> addressItems() const;
    // Camera and Photos as the platform image picker has the sources, then the browse item.
    std::vector<KOVPanContainerItem> boxItems() const;
    KOVPanContainerItemView *viewForItem(const KOVPanContainerItem &item) override;
    SmartPanItemView *itemViewForPanContainer(const KOVPanContainerItem &item);
    void didTapItem(KOVPanContainer *container, const KOVPanContainerItem &item) override;
    void didTapContainer(KOVPanContainer *) override {}

    int heightForWidth(int width) const override;

    static constexpr int TextInset = 16;
    static constexpr int BottomPadding = 12;
    static constexpr int IconSize = 24;
    static constexpr int ArrowSize = 14;
    static constexpr int MinimumContentHeight = 60;

protected:
    ZLGroupedRowFrame::ListLook listLook() const override { return {.clipsMasterContainer = false, .rasterizesMasterContainer = false}; }
    void layOutContainer(const QSize &size) override;

private:
    // maskedImage(_:isEmpty:) of the name, kept once made. Main thread.
    QImage rowIcon(const QString &name, bool isEmpty) const;
    void typeIcon(const QString &name, bool isEmpty);
    void setSwipeGesturesEnabled(bool enabled);
    void startCompanyIcon(const QString &rawValue);
    // The icon, texts and arrow inside the content at its own width, which narrows while the
    // swipe strip is uncovered.
    void layOutInsideContent();
    bool eventFilter(QObject *watched, QEvent *event) override;
    int subtitleHeight() const;

    QPointer<kit::ImageView> m_navImageView;
    QPointer<QWidget> m_cellContainerView;
    QPointer<kit::Label> m_subTitleLabel;
    QPointer<kit::ImageView> m_iconImageView;
    std::weak_ptr<kit::LayoutConstraint> m_iconImageViewWidth;
    std::weak_ptr<kit::LayoutConstraint> m_iconImageTrailing;
    double m_loadedIconWidth = IconSize;
    double m_loadedIconTrailing = 12;
    std::weak_ptr<kit::LayoutConstraint> m_textSpacingConstraint;
    std::weak_ptr<kit::LayoutConstraint> m_helperViewTop;
    bool m_hasPan = false;
};
