#pragma once

#include "templates/lists/ZLGroupedFrameTableViewCell.h"

#include "platform/kit/ImageView.h"

#include <QPointer>

// The list row of an "Image" column: the column's name over a picture made from the value, as
// the column's model type says (downloaded from a web address, decoded from hexadecimal bytes,
// or a gender's avatar). The placeholder shows at once; pictures are kept in the page's cache,
// and one that arrives after the cell moved to another row goes only into the cache, under the
// row and column it was made for. Loaded from the interface file of its name.
class ZLTemplatesImageTableViewCell : public ZLGroupedFrameTableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("ZLTemplatesImageTableViewCell");
    static inline const QString PlaceholderName = QStringLiteral("image_placeholder");

    explicit ZLTemplatesImageTableViewCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    kit::ImageView *listImageView() const { return m_listImageView; }
    void setListImageView(kit::ImageView *view) { m_listImageView = view; }

    void draw() override;
    void prepareForReuse() override;

    // Starts the load of the model's picture through the image service; the result is cached
    // under `key` and shown in `imageView` only while this cell still shows that key's row and
    // column. Main thread.
    virtual void fillImageForModel(const CellViewModelRef &model, kit::ImageView *imageView, const PageCacheKey &key);

    static QImage placeholder();

protected:
    int rowHeight() const override { return 142; }
    ZLGroupedRowFrame::ListLook listLook() const override { return {.clipsMasterContainer = true}; }
    void layOutContainer(const QSize &size) override;

private:
    QPointer<kit::ImageView> m_listImageView;
};
