#pragma once

#include "platform/contacts/Contact.h"
#include "platform/kit/ViewController.h"

#include <functional>

namespace platform::contacts {

// The card of a new, unsaved person: its organization and numbers, "Cancel" and "Add". "Add"
// keeps the person in the contacts and leaves the card; the completion hears of it once (the
// stored file, or a null path for a cancel or a failure with its error).
class NewContactViewController : public kit::ViewController
{
public:
    using Completion = std::function<void(const QString &storedPath, const Error &error)>;

    explicit NewContactViewController(Contact contact, bool allowsAdding = true);

    const Contact &contact() const { return m_contact; }
    bool allowsAdding() const { return m_allowsAdding; }
    void setCompletion(Completion completion) { m_completion = std::move(completion); }

    void loadView() override;
    void add();
    void cancel();

private:
    void leave(const QString &path, const Error &error);

    Contact m_contact;
    bool m_allowsAdding;
    Completion m_completion;
};

} // namespace platform::contacts
