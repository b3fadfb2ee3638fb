/*
 * Turns short column descriptions into the models that row cells are filled from, so that a test
 * can describe a row with a few literals. A ColumnSpec goes through columnFor into a grid column,
 * rowModel gathers the columns and their values into one data row with its model, and cellModel
 * takes the first cell model of a one-column row. Counters in the fixture number the rows and
 * columns, so models made within one test get different IDs.
 */
#pragma once

#include "ListsTestSupport.h"

#include "Model/CoreData/ZLGridColumnFormat.h"
#include "Model/CoreData/ZLNavigation.h"

#include "platform/kit/Nib.h"

#include <memory>

namespace templatestest {

// One column of a sample row, as the row cells and the items table see it.
struct ColumnSpec
{
    // Tests fill these members by position, so their order matters: in {type, value, {}, {}, {},
    // true} the sixth entry is navigation.
    QString type;
    QString value;
    QString phoneType = {};
    QString content = {};
    QString actionID = {};
    bool navigation = false;
    bool format = false;
    bool showMap = false;
    int status = 0;
    // The row then has the column but no value under its ID, which is not the same as an empty
    // value.
    bool noCell = false;
    QString name = QStringLiteral("Field");
};

// Row cells loaded from their interface files and filled from cell models of a sample data item.
class RowCellsTest : public PlainCellTest
{
protected:
    template <class Cell>
    static std::unique_ptr<Cell> load(const QString &nibName)
    {
        std::unique_ptr<Cell> cell(kit::Nib::loadFirst<Cell>(nibName));
        if (cell) {
            cell->awakeFromNib();
            cell->resize(375, 70);
            cell->show();
        }
        return cell;
    }

    Ref<ZLGridColumn> columnFor(const ColumnSpec &spec, int index)
    {
        const QString id = QStringLiteral("C%1").arg(index);
        Ref<ZLGridColumn> column = gridColumn(id, id, spec.type, index, spec.name);
        // Set once more, so that a spec without a type ends with a null type whatever gridColumn
        // does with one.
        if (spec.type.isNull())
            column->setColumnType(QString());
        column->setPhoneType(spec.phoneType);
        column->setContent(spec.content);
        column->setActionID(spec.actionID);
        column->setShowMapIfAddress(spec.showMap);
        if (spec.navigation) {
            Ref<ZLNavigation> navigation = main()->insert<ZLNavigation>();
            column->setNavigation(navigation);
        }
        if (spec.format) {
            Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
            format->setType(QStringLiteral("Currency"));
            format->setFormatString(QStringLiteral("#,##0.00"));
            format->setCurrencySign(QStringLiteral("$"));
            column->setFormat(format);
        }
        return column;
    }

    // A data row holding the columns' values, and its row model.
    RowViewModelRef rowModel(const std::vector<ColumnSpec> &specs)
    {
        const int rowID = ++m_rows;
        std::map<QString, QString> values;
        QList<Ref<ZLGridColumn>> columns;
        for (const ColumnSpec &spec : specs) {
            const int index = ++m_columnCount;
            columns << columnFor(spec, index);
            if (!spec.noCell)
                values[QStringLiteral("C%1").arg(index)] = spec.value;
        }
        const Ref<ZLDIRow> r = row(rowID, values);
        RowViewModelRef model = RowViewModel::createRowModelForRow(r, columns, page);
        // Models are matched to specs by index, so they must come in the order of the columns. A
        // column without a data cell is passed over.
        for (int i = 0; i < int(specs.size()); ++i)
            if (const auto &cell = model->columnsModels()[i]->diCell())
                const_cast<ZLDICell *>(cell.get())->setStatus(specs[size_t(i)].status);
        return model;
    }

    CellViewModelRef cellModel(const ColumnSpec &spec) { return rowModel({spec})->columnsModels().first(); }

private:
    int m_rows = 1000;
    int m_columnCount = 0;
};

} // namespace templatestest
