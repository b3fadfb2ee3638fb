/*
 * Fills a text-only row. Labels are held through QPointer, so a destroyed one reads as null and is
 * skipped by the row style helpers. Setting a model draws at once; a label connected later gets
 * its style but no text until the model is set again.
 */
#include "templates/lists/directory/PersonNoImageTableViewCell.h"

#include "templates/lists/directory/PersonRowStyle.h"

#include "platform/kit/ImageView.h"
#include "platform/kit/Label.h"

PersonNoImageTableViewCell::PersonNoImageTableViewCell(Style style, const QString &reuseIdentifier, QWidget *parent)
    : kit::TableViewCell(style, reuseIdentifier, parent)
{
}

void PersonNoImageTableViewCell::setCellModel(const ContactViewModelRef &model)
{
    m_cellModel = model;
    draw();
}

void PersonNoImageTableViewCell::setPersonNameLabel(kit::Label *label)
{
    m_personNameLabel = label;
    personrow::styleNameLabel(label);
}

void PersonNoImageTableViewCell::setPersonJobLabel(kit::Label *label)
{
    m_personJobLabel = label;
    personrow::styleJobLabel(label);
}

void PersonNoImageTableViewCell::setPersonDepartmentLabel(kit::Label *label)
{
    m_personDepartmentLabel = label;
    personrow::styleDepartmentLabel(label);
}

void PersonNoImageTableViewCell::setNavigationIcon(kit::ImageView *icon)
{
    m_navigationIcon = icon;
    personrow::styleNavigationIcon(icon);
}

void PersonNoImageTableViewCell::draw()
{
    // Without a model the labels keep the texts they have.
    if (!m_cellModel)
        return;
    personrow::fillTexts(*m_cellModel, m_personNameLabel, m_personJobLabel, m_personDepartmentLabel);
}

void PersonNoImageTableViewCell::prepareForReuse()
{
    // Only the texts go; cellModel() still returns the previous person until another is set.
    kit::TableViewCell::prepareForReuse();
    personrow::clearTexts(m_personNameLabel, m_personJobLabel, m_personDepartmentLabel);
}
