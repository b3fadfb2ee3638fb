#pragma once

#include "templates/lists/directory/ContactViewModel.h"

#include "platform/kit/TableView.h"

#include <QPointer>

namespace kit {
class ImageView;
class Label;
} // namespace kit

// A directory row without a picture: the person's name, job title and department (in the
// department's colour) and the arrow that says a tap opens the card. Its views come from the
// interface file; each is styled from the skin when it is connected.
class PersonNoImageTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("PersonNoImageTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("cellNoImage");

    explicit PersonNoImageTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = ReuseIdentifier,
                                        QWidget *parent = nullptr);

    const ContactViewModelRef &cellModel() const { return m_cellModel; }
    // Stores the model and draws it, also when it is the one shown already.
    void setCellModel(const ContactViewModelRef &model);

    kit::Label *personNameLabel() const { return m_personNameLabel; }
    void setPersonNameLabel(kit::Label *label);
    kit::Label *personJobLabel() const { return m_personJobLabel; }
    void setPersonJobLabel(kit::Label *label);
    kit::Label *personDepartmentLabel() const { return m_personDepartmentLabel; }
    void setPersonDepartmentLabel(kit::Label *label);
    kit::ImageView *navigationIcon() const { return m_navigationIcon; }
    void setNavigationIcon(kit::ImageView *icon);

    void prepareForReuse() override;

private:
    void draw();

    ContactViewModelRef m_cellModel;
    QPointer<kit::Label> m_personNameLabel;
    QPointer<kit::Label> m_personJobLabel;
    QPointer<kit::Label> m_personDepartmentLabel;
    QPointer<kit::ImageView> m_navigationIcon;
};
