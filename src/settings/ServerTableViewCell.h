#pragma once

#include "platform/kit/Label.h"
#include "platform/kit/ImageView.h"
#include "platform/kit/Ref.h"
#include "platform/kit/Switch.h"
#include "platform/kit/TableView.h"

#include <QPointer>

// A server row that shows whether it is the chosen server of its section.
class SelectionCellDrawable
{
public:
    virtual ~SelectionCellDrawable() = default;
    // The chosen look: the green mark, the labels in the selected colour.
    virtual void selectedCell() = 0;
    // The normal look: the empty circle, the labels in the text colour.
    virtual void unSelectedCell() = 0;
};

// The row of a built-in server: one line of text and the selection mark. Never highlighted.
class ServerTableViewCell : public kit::TableViewCell, public SelectionCellDrawable
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("cell");

    explicit ServerTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // Outlets; connecting one styles it from the skin.
    kit::Label *urlLabel() const { return m_urlLabel; }
    void setUrlLabel(kit::Label *label);
    kit::ImageView *selectionImageView() const { return m_selectionImageView; }
    void setSelectionImageView(kit::ImageView *view) { m_selectionImageView = view; }

    void selectedCell() override;
    void unSelectedCell() override;
    void prepareForReuse() override;
    void awakeFromNib();
    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;

private:
    QPointer<kit::Label> m_urlLabel;
    QPointer<kit::ImageView> m_selectionImageView;
};

// The row of a saved server: its label above its address, and the selection mark.
class ServerDetailedTableViewCell : public kit::TableViewCell, public SelectionCellDrawable
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("detailedCell");

    explicit ServerDetailedTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    kit::Label *nameLabel() const { return m_nameLabel; }
    void setNameLabel(kit::Label *label);
    kit::Label *urlLabel() const { return m_urlLabel; }
    void setUrlLabel(kit::Label *label);
    kit::ImageView *selectionImageView() const { return m_selectionImageView; }
    void setSelectionImageView(kit::ImageView *view) { m_selectionImageView = view; }

    void selectedCell() override;
    void unSelectedCell() override;
    void prepareForReuse() override;
    int heightForWidth(int width) const override;

protected:
    void layoutSubviews() override;

private:
    QPointer<kit::Label> m_nameLabel;
    QPointer<kit::Label> m_urlLabel;
    QPointer<kit::ImageView> m_selectionImageView;
};

class ServerSwitchTableViewCell;

class ServerSwitchTableViewCellDelegate
{
public:
    virtual ~ServerSwitchTableViewCellDelegate() = default;
    virtual void switchCell(ServerSwitchTableViewCell *cell, bool DidChnageToState) = 0;
};

// A row with a title and an on/off switch that reports every change to its delegate.
class ServerSwitchTableViewCell : public kit::TableViewCell
{
public:
    static inline const QString ReuseIdentifier = QStringLiteral("switchCell");

    explicit ServerSwitchTableViewCell(const QString &reuseIdentifier = ReuseIdentifier, QWidget *parent = nullptr);

    // Held weakly; assigned in code.
    ServerSwitchTableViewCellDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(const kit::Ref<ServerSwitchTableViewCellDelegate> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ServerSwitchTableViewCellDelegate *delegate) { m_delegate.set(delegate); }
    kit::Label *titleLabel() const { return m_titleLabel; }
    void setTitleLabel(kit::Label *label);
    kit::Switch *cellSwitch() const { return m_cellSwitch; }
    void setCellSwitch(kit::Switch *control);

    // The switch's value-changed action.
    void switchChanged(kit::Switch *sender);

protected:
    void layoutSubviews() override;

private:
    kit::DelegateRef<ServerSwitchTableViewCellDelegate> m_delegate;
    QPointer<kit::Label> m_titleLabel;
    QPointer<kit::Switch> m_cellSwitch;
};
