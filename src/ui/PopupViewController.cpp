/*
 * Keeps one process-wide table of factories by column type and builds the popup registered for a
 * cell model. A class must be registered before popupWithModel can find it. The lookup turns away
 * a missing cell or an empty value, logs an unknown column type, and otherwise lets the factory
 * build the popup. The remaining methods ask the delegate for the popup's frame and animate the
 * view to a new one.
 */
#include "ui/PopupViewController.h"

#include "platform/foundation/Log.h"
#include "platform/kit/View.h"

#include <QHash>

namespace {

QHash<QString, PopupViewController::Factory> &popupClasses()
{
    // Built on the first call, so registrations made during static initialisation work whatever
    // order the source files are initialised in.
    static QHash<QString, PopupViewController::Factory> classes;
    return classes;
}

} // namespace

PopupViewController::PopupViewController() = default;

PopupViewController::PopupViewController(const CellActionModel &model) : m_cellModel(std::make_shared<CellActionModel>())
{
    m_cellModel->setDiCell(model.diCell());
    m_cellModel->setDiRow(model.diRow());
    m_cellModel->setColumnType(model.columnType());
}

void PopupViewController::setClassForClassName(Factory factory, const QString &className)
{
    if (factory)
        popupClasses().insert(className, std::move(factory));
    else
        popupClasses().remove(className);
}

bool PopupViewController::isClassRegistered(const QString &className)
{
    return popupClasses().contains(className);
}

kit::Ref<PopupViewController> PopupViewController::popupWithModel(const CellActionModel *model)
{
    if (!model || !model->diCell())
        return nullptr;
    if (model->diCell()->value().isEmpty())
        return nullptr;
    const auto found = popupClasses().constFind(model->columnType());
    if (found == popupClasses().cend()) {
        ZLOG(QStringLiteral("No popup registered for the column type \"%1\"").arg(model->columnType()));
        return nullptr;
    }
    return (*found)(*model);
}

PopupViewController::~PopupViewController() = default;

void PopupViewController::animateChangeToRect(const QRect &rect, double duration)
{
    // The view may be destroyed before the block runs; the guarded pointer is then null and the
    // move is skipped.
    QPointer<QWidget> target = view();
    kit::animate(duration, 0, kit::AnimationOptionBeginFromCurrentState, [target, rect] {
        if (target)
            kit::view::setFrame(target, rect);
    });
}

QRect PopupViewController::originalRectForView()
{
    PopupViewControllerDelegate *popupDelegate = delegate();
    if (!popupDelegate)
        return {};
    return popupDelegate->frameForPopupViewController(this, traitCollection()).value_or(QRect());
}

QSize PopupViewController::sizeForTraitCollection(const kit::TraitCollection &) const
{
    return {};
}
