#pragma once

#include "Model/CoreData/ZLGridColumn.h"

#include "platform/foundation/Error.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"
#include "platform/store/Ref.h"

#include <QLabel>
#include <QPointer>

#include <functional>

// A row with a switch that makes a grid column primary or not.
class ZLAddColumnCell : public kit::TableViewCell
{
public:
    explicit ZLAddColumnCell(const QString &reuseIdentifier = {}, QWidget *parent = nullptr);

    const platform::store::Ref<ZLGridColumn> &colum() const { return m_colum; }
    // The row's text and the switch follow the column.
    void setColum(const platform::store::Ref<ZLGridColumn> &column);
    kit::Switch *cellSwitch() const { return m_cellSwitch; }
    QLabel *contentLabel() const { return m_contentLabel; }

    // The switch's action: the column becomes primary or not and is saved. A save that fails
    // leaves the column as stored, turns the switch back and is told to `saveFailed`.
    void setColumnState(kit::Switch *sender);
    void setSaveFailed(std::function<void(const platform::Error &)> handler) { m_saveFailed = std::move(handler); }

    // The primary flag (and, when off, no frozen flag) saved in the main context; on failure
    // both flags are put back and the error answered.
    [[nodiscard]] static platform::Error saveIsPrimary(ZLGridColumn &column, bool isPrimary);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    platform::store::Ref<ZLGridColumn> m_colum;
    QPointer<kit::Switch> m_cellSwitch;
    QPointer<QLabel> m_contentLabel;
    std::function<void(const platform::Error &)> m_saveFailed;
};
