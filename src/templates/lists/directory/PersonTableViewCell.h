#pragma once

#include "templates/lists/directory/ContactViewModel.h"

#include "platform/kit/TableView.h"

#include <QPointer>

class PersonImageView;

namespace kit {
class ImageView;
class Label;
} // namespace kit

// A directory row with the person's picture beside the texts of the picture-less row. The
// picture comes from the directory's pictures when kept there, else from the image service,
// with the placeholder meanwhile; a late picture is shown only while the cell still shows
// that person.
class PersonTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString NibName = QStringLiteral("PersonTableViewCell");
    static inline const QString ReuseIdentifier = QStringLiteral("cell");
    static constexpr double PictureCornerRadius = 26;

    explicit PersonTableViewCell(Style style = Style::Default, const QString &reuseIdentifier = ReuseIdentifier,
                                 QWidget *parent = nullptr);

    const ContactViewModelRef &cellModel() const { return m_cellModel; }
    void setCellModel(const ContactViewModelRef &model);

    PersonImageView *personImageView() const { return m_personImageView; }
    void setPersonImageView(PersonImageView *view);
    kit::Label *personNameLabel() const { return m_personNameLabel; }
    void setPersonNameLabel(kit::Label *label);
    kit::Label *personJobLabel() const { return m_personJobLabel; }
    void setPersonJobLabel(kit::Label *label);
    kit::Label *personDepartmentLabel() const { return m_personDepartmentLabel; }
    void setPersonDepartmentLabel(kit::Label *label);
    kit::ImageView *navigationIcon() const { return m_navigationIcon; }
    void setNavigationIcon(kit::ImageView *icon);

    // Starts the lookup of the person's picture; the result goes to the pictures under `key`
    // and into `inImageView` while the cell still shows the person of that key.
    void fillImageForPersonModel(const ContactViewModelRef &model, PersonImageView *inImageView, const QString &saveInCacheForKey);

    void prepareForReuse() override;

private:
    void draw();

    ContactViewModelRef m_cellModel;
    QPointer<PersonImageView> m_personImageView;
    QPointer<kit::Label> m_personNameLabel;
    QPointer<kit::Label> m_personJobLabel;
    QPointer<kit::Label> m_personDepartmentLabel;
    QPointer<kit::ImageView> m_navigationIcon;
};
