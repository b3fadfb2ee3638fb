/*
 * Gives the grid formatting tests a fixture that builds a column together with its format record
 * in the store.
 */
#pragma once

#include "tests/Model/DataItems/DataItemsTestSupport.h"
#include "Model/CoreData/ZLGridColumn.h"
#include "Model/CoreData/ZLGridColumnFormat.h"

namespace gridformatting {

using platform::store::Ref;

// Data items and grid columns with their format records in a fresh shared store.
class GridFormattingTest : public dataitems::DataItemStoreTest
{
protected:
    // Everything is inserted into the main context, so the store must be set up first. The sign
    // defaults to a null string. Without the final setFormat the column would count as
    // unformatted.
    static Ref<ZLGridColumn> gridColumn(const QString &dataType, const QString &type, const QString &pattern,
                                        const QString &currencySign = {})
    {
        Ref<ZLGridColumn> column = main()->insert<ZLGridColumn>();
        column->setDataType(dataType);
        Ref<ZLGridColumnFormat> format = main()->insert<ZLGridColumnFormat>();
        format->setType(type);
        format->setFormatString(pattern);
        format->setCurrencySign(currencySign);
        column->setFormat(format);
        return column;
    }
};

} // namespace gridformatting
