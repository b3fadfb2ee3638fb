#pragma once

// The question cells built from their interface files, each awake and laid out in a window of
// its own, and the models they are handed.

#include "FormsTestSupport.h"

#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FormCellsRegistration.h"

#include "platform/kit/Nib.h"
#include "platform/kit/Screen.h"
#include "platform/kit/View.h"

#include <memory>

namespace formstest {

inline FormViewModelRef questionModel(const QString &type, const QVariant &value = {}, bool attachments = false)
{
    auto m = std::make_shared<FormViewModel>();
    m->setQuestionID(QStringLiteral("q"));
    m->setQuestionType(type);
    m->setQuestionText(QStringLiteral("Describe each hazard and where it is"));
    m->setPlaceholder(QStringLiteral("Aisle, bay, what you saw"));
    m->setValidationType(QStringLiteral("none"));
    m->setAllowAttachments(attachments);
    m->setOrdinal(2);
    m->setValue(value);
    return m;
}

// A cell of one interface file, as the survey table makes it, shown on the harness's screen.
template <class Cell>
std::unique_ptr<Cell> loadCell(const QString &nibName)
{
    registerFormCellsInterfaceFiles();
    Cell *cell = kit::Nib::loadFirst<Cell>(nibName);
    if (cell) {
        cell->setParent(kit::Screen::main().widget());
        cell->setGeometry(0, 40, 375, cell->heightForWidth(375));
        cell->show();
    }
    return std::unique_ptr<Cell>(cell);
}

} // namespace formstest
