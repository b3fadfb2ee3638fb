#pragma once

// What the tests of the second parameters form's rows and pickers share: the views registered,
// cells loaded from their interface files, models as the builders make them, and a table
// screen that shows one row per model for grabs.

#include "tests/parameters/form/FormTestSupport.h"

#include "parameters/form/views/FormBaseTableViewCell.h"
#include "parameters/form/views/FormViewsRegistration.h"

#include "Model/SkinFonts.h"

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"
#include "platform/kit/View.h"
#include "platform/kit/ViewController.h"
#include "platform/kit/test/Harness.h"

#include <memory>

namespace formtest {

inline void registerViewsOnce()
{
    static const bool registered = [] {
        SkinFonts::registerFonts();
        registerParametersFormViews();
        return true;
    }();
    (void)registered;
}

// A cell from its interface file, owned by the caller.
template <class Cell>
std::unique_ptr<Cell> loadCell(const QString &name)
{
    registerViewsOnce();
    return std::unique_ptr<Cell>(kit::Nib::loadFirst<Cell>(name));
}

// One row per (cell name, model), in order, at the height the form gives it.
class RowsScreen : public kit::ViewController, public kit::TableViewDataSource, public kit::TableViewDelegate
{
public:
    struct Row
    {
        QString cellName;
        ParameterViewModel::Ref model;
    };
    QList<Row> rows;

    kit::TableView *table() const { return m_table; }

    void loadView() override
    {
        m_table = new kit::TableView(kit::TableView::Style::Plain);
        for (const QString &name : {QStringLiteral("FormTextCell"), QStringLiteral("FormDateOpenCell"), QStringLiteral("FormDateClosedCell"),
                                    QStringLiteral("FormQRCell"), QStringLiteral("FormListCell"), QStringLiteral("FormSignatureCell"),
                                    QStringLiteral("FormPhotosCell"), QStringLiteral("FormTableComposeCell")})
            m_table->registerNib(name, name);
        m_table->setDataSource(this);
        m_table->setTableDelegate(this);
        setView(m_table);
    }

    int numberOfRowsInSection(kit::TableView *, int) override { return int(rows.size()); }
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override
    {
        if (indexPath.row < 0 || indexPath.row >= rows.size())
            return nullptr;
        const Row &row = rows.at(indexPath.row);
        auto *cell = dynamic_cast<FormBaseTableViewCell *>(table->dequeueReusableCell(row.cellName, indexPath));
        if (cell)
            cell->setModel(row.model);
        return cell;
    }
    int heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath) override
    {
        if (indexPath.row < 0 || indexPath.row >= rows.size())
            return 45;
        return int(rows.at(indexPath.row).model->preferredCellHeight());
    }

private:
    kit::TableView *m_table = nullptr;
};

} // namespace formtest
