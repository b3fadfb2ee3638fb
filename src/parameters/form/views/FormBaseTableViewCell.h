#pragma once

#include "parameters/form/ParameterViewModel.h"

#include "platform/kit/Nib.h"
#include "platform/kit/TableView.h"

#include <QPointer>

// The base of the parameters form's rows: the row's view model and the mandatory marker.
// Assigning a model (any, also the same one again) draws the row.
class FormBaseTableViewCell : public kit::TableViewCell, public kit::Awakable
{
public:
    explicit FormBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    const ParameterViewModel::Ref &model() const { return m_model; }
    void setModel(const ParameterViewModel::Ref &model);
    QWidget *mandatoryView() const { return m_mandatoryView; }
    // A round marker in the skin's mandatory colour, hidden until a mandatory model is drawn.
    void setMandatoryView(QWidget *view);

    // Shows the marker for a mandatory parameter. Subclasses call it first.
    virtual void draw();

    void awakeFromNib() override;
    void prepareForReuse() override;
    // A row of automatic height is as tall as its interface file draws it.
    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;

private:
    ParameterViewModel::Ref m_model;
    QPointer<QWidget> m_mandatoryView;
    int m_designedHeight = 0;
};
