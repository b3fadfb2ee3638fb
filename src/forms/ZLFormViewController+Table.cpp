// The question table of the current page: one section per section of the page, one row per
// question, headers in capitals and the navigation footer under the last section.
#include "forms/ZLFormViewController.h"

#include "forms/FormFooterView.h"
#include "forms/FormFooterViewTwoButtons.h"
#include "forms/base/BaseFormTableViewCell.h"
#include "forms/cells/FallbackQuestionTableViewCell.h"
#include "forms/cells/SectionHeaderView.h"

#include "Model/CoreData/ZLFormModel.h"

#include "platform/foundation/Dispatch.h"
#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QPushButton>

#include <limits>

namespace {
// Dynamic properties on the add-images button: the first marks its click as connected, the other
// two hold its exact section and row.
const char *const AttachmentsWiredProperty = "formAttachmentsWired";
const char *const AttachmentSectionProperty = "formAttachmentSection";
const char *const AttachmentRowProperty = "formAttachmentRow";
} // namespace

// The tag holds section x 1000 + row, which names one question only while a section has fewer
// than 1000: row 1000 of section 0 would read as row 0 of section 1 and open that question's
// picker. So the button also carries its exact row, and a row the tag cannot name gets no tag.
void ZLFormViewController::setAttachmentIndexPath(QPushButton *button, const kit::IndexPath &indexPath)
{
    if (!button)
        return;
    // The limit on the section is found by division, so the test itself cannot overflow an int as
    // section times factor could.
    const bool fits = indexPath.section >= 0 && indexPath.row >= 0 && indexPath.row < AttachmentTagSectionFactor
                      && indexPath.section <= (std::numeric_limits<int>::max() - indexPath.row) / AttachmentTagSectionFactor;
    // Section 2, row 15 becomes tag 2015, which attachmentIndexPath splits again into 2015 / 1000
    // = 2 and 2015 % 1000 = 15. A position that does not fit gets -1, which is read as no tag.
    kit::view::setTag(button, fits ? indexPath.section * AttachmentTagSectionFactor + indexPath.row : -1);
    button->setProperty(AttachmentSectionProperty, indexPath.section);
    button->setProperty(AttachmentRowProperty, indexPath.row);
}

std::optional<kit::IndexPath> ZLFormViewController::attachmentIndexPath(const QPushButton *button)
{
    if (!button)
        return std::nullopt;
    // The properties are read first because they are exact for any row. The tag counts only for a
    // button that lacks one of them.
    const QVariant section = button->property(AttachmentSectionProperty);
    const QVariant row = button->property(AttachmentRowProperty);
    if (section.isValid() && row.isValid())
        return kit::IndexPath::forRow(row.toInt(), section.toInt());
    const int tag = kit::view::tag(button);
    if (tag < 0)
        return std::nullopt;
    return kit::IndexPath::forRow(tag % AttachmentTagSectionFactor, tag / AttachmentTagSectionFactor);
}

FormViewModelSectionRef ZLFormViewController::sectionAt(int section) const
{
    // Null stands for no page as well as for an index outside it, so callers test the result and
    // need no bounds check of their own.
    if (!m_currentPage || section < 0 || section >= m_currentPage->sections().size())
        return {};
    return m_currentPage->sections().at(section);
}

FormViewModelRef ZLFormViewController::modelAt(const kit::IndexPath &indexPath) const
{
    // An index path left over from another page gives null here when it does not fit the current
    // one, not a read past the end of the list.
    const FormViewModelSectionRef section = sectionAt(indexPath.section);
    if (!section || indexPath.row < 0 || indexPath.row >= section->questions().size())
        return {};
    return section->questions().at(indexPath.row);
}

int ZLFormViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return m_currentPage ? int(m_currentPage->sections().size()) : 0;
}

int ZLFormViewController::numberOfRowsInSection(kit::TableView *, int section)
{
    const FormViewModelSectionRef model = sectionAt(section);
    return model ? int(model->questions().size()) : 0;
}

kit::TableViewCell *ZLFormViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    const FormViewModelRef model = modelAt(indexPath);
    // A row without a model still needs a cell, so it gets the fallback one.
    const QString identifier = model ? reuseIdentifierForModel(*model) : FallbackQuestionTableViewCell::ReuseIdentifier;
    kit::TableViewCell *cell = table->dequeueReusableCell(identifier, indexPath);
    auto *question = dynamic_cast<BaseFormTableViewCell *>(cell);
    // A cell of another kind, or one without a model, is returned just as it was dequeued.
    if (!question || !model)
        return cell;
    question->setModel(model);
    if (QPushButton *addImages = question->addImages()) {
        // Cells are reused for other rows, so the position is written on every pass. The click is
        // connected only once, since a second connection would call openImagePicker twice for one
        // tap. The handler reads the position when it is clicked and so follows the cell to its
        // latest row.
        setAttachmentIndexPath(addImages, indexPath);
        if (!addImages->property(AttachmentsWiredProperty).toBool()) {
            addImages->setProperty(AttachmentsWiredProperty, true);
            std::weak_ptr<kit::ViewController> weak = weak_from_this();
            QPointer<QPushButton> button(addImages);
            QObject::connect(addImages, &QPushButton::clicked, addImages, [weak, button] {
                if (auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock()))
                    self->openImagePicker(button);
            });
        }
    }
    return cell;
}

QWidget *ZLFormViewController::viewForHeaderInSection(kit::TableView *table, int section)
{
    auto *header = table ? dynamic_cast<SectionHeaderView *>(table->dequeueReusableHeaderFooterView(SectionHeaderView::ReuseIdentifier))
                         : nullptr;
    const FormViewModelSectionRef model = sectionAt(section);
    // Headers are reused too, so the text is also set when there is no model; otherwise the title
    // of an earlier section would remain.
    if (header && header->sectionTitleLabel())
        header->sectionTitleLabel()->setText(model ? model->sectionTitle().toUpper() : QString());
    return header;
}

double ZLFormViewController::heightForHeaderInSection(kit::TableView *, int section)
{
    const int sections = numberOfSectionsInTableView(nullptr);
    const FormViewModelSectionRef model = sectionAt(section);
    // Only a page with a single, untitled section goes without a header. With two or more
    // sections, an untitled one gets the full height as well.
    if (sections == 1 && (!model || model->sectionTitle().isEmpty()))
        return 0;
    // Remembered for resetForm, which scrolls to ResetOffsetWithHeaders instead of 0 once a header
    // has been given space.
    m_hasSectionHeader = true;
    return SectionHeaderHeight;
}

QWidget *ZLFormViewController::viewForFooterInSection(kit::TableView *, int section)
{
    if (section != numberOfSectionsInTableView(nullptr) - 1)
        return nullptr;
    // Without a form the count is 0, which makes the footer kind None.
    const qint64 pages = m_formModelObject ? m_formModelObject->pagesCount() : 0;
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // Sets the title and click action of a footer button. Each call of this method loads a new
    // footer, so a button is connected once and needs no marker like the one on the add-images
    // button. The action runs only if the screen still exists when the click comes.
    const auto wire = [weak](QPushButton *button, const QString &title, void (ZLFormViewController::*action)()) {
        if (!button)
            return;
        button->setText(title);
        QObject::connect(button, &QPushButton::clicked, button, [weak, action] {
            if (auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock()))
                ((*self).*action)();
        });
    };
    const QString nextTitle = QStringLiteral("Next");
    const QString doneTitle = QStringLiteral("Done");
    const QString backTitle = QStringLiteral("Back");
    switch (footerKindForPage(m_currentPageIndex, pages)) {
    case FooterKind::Done:
    case FooterKind::Next: {
        auto *footer = kit::Nib::loadFirst<FormFooterView>(FormFooterView::NibName, kit::NibOwner(this));
        if (!footer)
            return nullptr;
        // Both kinds share one interface file; this flag picks title and action together, so that
        // a button marked Done cannot run next().
        const bool done = footerKindForPage(m_currentPageIndex, pages) == FooterKind::Done;
        wire(footer->footerButton(), done ? doneTitle : nextTitle, done ? &ZLFormViewController::done : &ZLFormViewController::next);
        return footer;
    }
    case FooterKind::BackNext:
    case FooterKind::BackDone: {
        auto *footer = kit::Nib::loadFirst<FormFooterViewTwoButtons>(FormFooterViewTwoButtons::NibName, kit::NibOwner(this));
        if (!footer)
            return nullptr;
        const bool done = footerKindForPage(m_currentPageIndex, pages) == FooterKind::BackDone;
        wire(footer->leftButton(), backTitle, &ZLFormViewController::back);
        wire(footer->rightButton(), done ? doneTitle : nextTitle, done ? &ZLFormViewController::done : &ZLFormViewController::next);
        return footer;
    }
    case FooterKind::None:
        break;
    }
    return nullptr;
}

double ZLFormViewController::heightForFooterInSection(kit::TableView *, int section)
{
    // Uses the same last-section test as viewForFooterInSection; the two must agree, or a footer
    // would get no height.
    return section == numberOfSectionsInTableView(nullptr) - 1 ? FooterHeight : 0;
}

void ZLFormViewController::didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    FormViewModelRef model;
    // The model held by the cell is preferred. If the table returns no question cell for the row,
    // or the cell has no model, the current page is asked instead.
    if (auto *cell = dynamic_cast<BaseFormTableViewCell *>(table->cellForRowAtIndexPath(indexPath)))
        model = cell->model();
    if (!model)
        model = modelAt(indexPath);
    if (!model)
        return;
    if (model->questionType() == QLatin1String("Date")) {
        // A date question opens and closes in its own row: the flag flips and just that row is
        // reloaded, with no picker.
        model->setIsExpanded(!model->isExpanded());
        table->reloadRows({indexPath}, kit::TableView::RowAnimation::Automatic);
        return;
    }
    std::weak_ptr<kit::ViewController> weak = weak_from_this();
    // The picker opens on a later turn of the main queue, after this selection call has returned.
    // The model is captured itself, not its index path, so a page change in between cannot switch
    // the question. Types other than the two choices are turned away in openPickerForModel.
    platform::dispatch::Queue::main()->async([weak, model] {
        if (auto self = std::static_pointer_cast<ZLFormViewController>(weak.lock()))
            self->openPickerForModel(model);
    });
}
