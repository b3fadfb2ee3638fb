#pragma once

#include "templates/cards/ZLXibView.h"

#include "platform/kit/CollectionView.h"

#include <QPointer>

// The collection cell of the card screen: one card view, made with the first model and kept
// across reuse, and an optional drop shadow.
class ZLXibCollectionViewCell : public kit::CollectionViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("xibCell");

    explicit ZLXibCollectionViewCell(QWidget *parent = nullptr);

    ZLXibView *xibView() const { return m_xibView; }
    const ZLXibViewModelRef &cellModel() const { return m_cellModel; }
    void setCellModel(const ZLXibViewModelRef &model);
    // Once: later calls change nothing.
    void addShadow();
    bool didAddShadow() const { return m_didAddShadow; }
    int shadowCount() const { return m_shadowCount; }

private:
    QPointer<ZLXibView> m_xibView;
    ZLXibViewModelRef m_cellModel;
    bool m_didAddShadow = false;
    int m_shadowCount = 0;
};
