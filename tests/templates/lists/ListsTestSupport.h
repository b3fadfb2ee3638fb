#pragma once

#include "tests/templates/TemplatesTestSupport.h"

#include "templates/base/PageWork.h"
#include "templates/base/RowViewModel.h"
#include "templates/lists/ListsRegistration.h"
#include "templates/lists/ZLTemplatesPlainTableViewCell.h"

#include "Model/SkinFonts.h"

#include "platform/kit/Nib.h"

#include <QDir>

#include <memory>

namespace templatestest {

// A plain text row from its interface file, with a sample data item to fill it from.
class PlainCellTest : public SampleDataItemTest
{
protected:
    static void SetUpTestSuite()
    {
        SkinFonts::registerFonts();
        registerListsInterfaceFiles();
    }

    static std::unique_ptr<ZLTemplatesPlainTableViewCell> loadCell()
    {
        std::unique_ptr<ZLTemplatesPlainTableViewCell> cell(
            kit::Nib::loadFirst<ZLTemplatesPlainTableViewCell>(ZLTemplatesPlainTableViewCell::NibName));
        // Shown, so that a resize lays it out at once as it does in a table.
        if (cell)
            cell->show();
        return cell;
    }

    // The cell model of a one-column row showing `value`.
    CellViewModelRef modelFor(const QString &value, const QString &friendlyName = QStringLiteral("Notes"))
    {
        ++m_columns;
        gridColumn(QStringLiteral("G%1").arg(m_columns), QStringLiteral("N%1").arg(m_columns), QStringLiteral("Text"),
                   m_columns, friendlyName);
        const Ref<ZLDIRow> r = row(m_columns, {{QStringLiteral("N%1").arg(m_columns), value}});
        Ref<ZLGridColumn> column = grid->columnWithID(QStringLiteral("G%1").arg(m_columns));
        return RowViewModel::createRowModelForRow(r, {column}, page)->columnsModels().first();
    }

    PageWork page{QStringLiteral("cells")};

private:
    int m_columns = 0;
};

} // namespace templatestest
