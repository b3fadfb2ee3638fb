#pragma once

#include "ui/ZLSocialNetworkType.h"

#include "platform/kit/Ref.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QWidget>

class QPushButton;
class SocialView;
class ZLSocialStackView;

// Hears a tap on a network of the links row, with the link.
class ZLSocialStackViewDeleagte
{
public:
    virtual ~ZLSocialStackViewDeleagte() = default;
    virtual void stackView(ZLSocialStackView *stackView, ZLSocialNet didSelectNetworkType, const QString &content) = 0;
};

// A row of social network buttons centred in its width, built once from a dictionary of network
// name → link. Show-all mode shows the four networks in their fixed order, dark and tappable
// where a link is given; filtered mode shows only the networks named, all tappable, in the
// reverse order. The links are server text: they are handed on, never shown.
class ZLSocialStackView : public QWidget
{
public:
    static constexpr int Spacing = 1;

    ZLSocialStackView(const QHash<QString, QString> &socialNetworksDict, bool showsAllIcons, QWidget *parent = nullptr);
    // As an interface file makes it: show-all mode, no buttons.
    explicit ZLSocialStackView(QWidget *parent = nullptr);

    // Held weakly (see kit::DelegateRef).
    void setDelegate(const kit::Ref<ZLSocialStackViewDeleagte> &delegate) { m_delegate.set(delegate); }
    void setDelegate(ZLSocialStackViewDeleagte *delegate) { m_delegate.set(delegate); }
    ZLSocialStackViewDeleagte *delegate() const { return m_delegate.get(); }

    const QList<QPair<ZLSocialNetworkType, QString>> &typesArray() const { return m_typesArray; }
    const QHash<QString, QString> &originalDict() const { return m_originalDict; }
    // Rebuilds nothing; show-all taps read the links again.
    void setOriginalDict(const QHash<QString, QString> &dict) { m_originalDict = dict; }
    bool showsAllIcons() const { return m_showAllIcons; }

    // The button views in their order, and the view that lays them out side by side.
    QList<SocialView *> buttonViews() const { return m_buttonViews; }
    QWidget *stackView() const { return m_stackView; }

    QList<SocialView *> socialViews(const QList<QPair<ZLSocialNetworkType, QString>> &types);
    QList<SocialView *> allTypesView(const QHash<QString, QString> &dict);
    QList<SocialView *> demoViews();
    void socialViewButtonAction(QPushButton *sender);
    void addiOS9StackViews(const QList<SocialView *> &views);

private:
    SocialView *makeButtonView(ZLSocialNetworkType type);
    void wire(SocialView *view, int tag);

    kit::DelegateRef<ZLSocialStackViewDeleagte> m_delegate;
    QList<QPair<ZLSocialNetworkType, QString>> m_typesArray;
    QHash<QString, QString> m_originalDict;
    bool m_showAllIcons = true;
    QList<SocialView *> m_buttonViews;
    QWidget *m_stackView = nullptr;
};
