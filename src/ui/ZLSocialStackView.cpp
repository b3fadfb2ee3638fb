/*
 * Builds a row of social network buttons once, at construction, and turns a click on one into a
 * delegate call carrying the network and its link. The thread between the two is an integer tag on
 * each wired button: its index in the list the row was built from, which is
 * ZLSocialNetworks::allTypes() in show-all mode and m_typesArray in filtered mode.
 * socialViewButtonAction() picks the list by m_showAllIcons, so the mode has to be fixed before
 * the buttons are made, and neither list may be reordered afterwards.
 */
#include "ui/ZLSocialStackView.h"

#include "ui/SocialView.h"

#include "Model/SkinColors.h"
#include "Model/SkinManager.h"

#include "platform/kit/Nib.h"
#include "platform/kit/View.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <map>

ZLSocialStackView::ZLSocialStackView(const QHash<QString, QString> &socialNetworksDict, bool showsAllIcons, QWidget *parent)
    : QWidget(parent)
{
    m_showAllIcons = showsAllIcons;
    kit::view::setBackgroundColor(this, Qt::transparent);

    // Keys are lowered before the lookup, so two that differ only in case fall on one entry and
    // give one button. Unknown names are dropped here.
    std::map<ZLSocialNetworkType, QString> recorded;
    for (auto it = socialNetworksDict.cbegin(); it != socialNetworksDict.cend(); ++it)
        if (const std::optional<ZLSocialNetworkType> network = ZLSocialNetworks::fromRawValue(it.key().toLower()))
            recorded[*network] = it.value();
    for (const auto &[network, link] : recorded)
        m_typesArray.append({network, link});
    // Higher ordinals come first: ordinals 0, 2 and 3 end up as 3, 2, 0. The sort has to precede
    // socialViews(), because the tags are positions in the sorted list.
    std::sort(m_typesArray.begin(), m_typesArray.end(), [](const auto &a, const auto &b) {
        return ZLSocialNetworks::ordinal(a.first) > ZLSocialNetworks::ordinal(b.first);
    });

    m_originalDict = socialNetworksDict;
    const QList<SocialView *> views = m_showAllIcons ? allTypesView(m_originalDict) : socialViews(m_typesArray);
    addiOS9StackViews(views);
}

ZLSocialStackView::ZLSocialStackView(QWidget *parent) : QWidget(parent) {}

// Gives null when the nib yields no view; callers then leave that network out of the row and go
// on.
SocialView *ZLSocialStackView::makeButtonView(ZLSocialNetworkType type)
{
    SocialView *view = kit::Nib::loadFirst<SocialView>(SocialView::NibName, kit::NibOwner(static_cast<QObject *>(this)));
    if (view)
        view->setType(type);
    return view;
}

// Each call adds a further connection, so a view is to be wired once; a second call would report
// every click twice.
void ZLSocialStackView::wire(SocialView *view, int tag)
{
    QPushButton *button = view->actionButton();
    if (!button)
        return;
    // The lambda lives as long as the connection, so it holds a QPointer, which turns null once
    // the button is destroyed.
    QPointer<QPushButton> guard(button);
    connect(button, &QPushButton::clicked, this, [this, guard] {
        if (guard)
            socialViewButtonAction(guard);
    });
    kit::view::setTag(button, tag);
}

QList<SocialView *> ZLSocialStackView::socialViews(const QList<QPair<ZLSocialNetworkType, QString>> &types)
{
    QList<SocialView *> views;
    for (int i = 0; i < types.size(); ++i) {
        SocialView *view = makeButtonView(types.at(i).first);
        if (!view)
            continue;
        // The tag is the index in `types`, not in `views`. If the view for index 1 fails to load,
        // the third button still gets tag 2 and still finds its own entry.
        wire(view, i);
        if (QPushButton *button = view->actionButton())
            kit::view::setAccessibilityIdentifier(button, QStringLiteral("BTN_") + ZLSocialNetworks::rawValue(types.at(i).first));
        views.append(view);
    }
    return views;
}

QList<SocialView *> ZLSocialStackView::allTypesView(const QHash<QString, QString> &dict)
{
    SkinColors &colors = SkinManager::defaultManager().colors();
    QList<SocialView *> views;
    const auto &types = ZLSocialNetworks::allTypes();
    for (int i = 0; i < int(types.size()); ++i) {
        SocialView *view = makeButtonView(types[size_t(i)]);
        if (!view)
            continue;
        // Every container first gets the grey of a network without a link; the enabled colour
        // replaces it below.
        if (view->labelContainer())
            kit::view::setBackgroundColor(view->labelContainer(), colors.zenlarkSuperLightGrey());
        const auto link = dict.constFind(ZLSocialNetworks::rawValue(types[size_t(i)]));
        // An empty link counts as none: the button stays in the row, grey and without a
        // connection.
        if (link != dict.cend() && !link->isEmpty()) {
            if (view->labelContainer())
                kit::view::setBackgroundColor(view->labelContainer(), colors.socialEnabledColor());
            wire(view, i);
        }
        views.append(view);
    }
    return views;
}

QList<SocialView *> ZLSocialStackView::demoViews()
{
    QList<SocialView *> views;
    const ZLSocialNetworkType sample[] = {ZLSocialNetworkType::Facebook, ZLSocialNetworkType::Twitter, ZLSocialNetworkType::LinkedIn};
    for (ZLSocialNetworkType type : sample) {
        SocialView *view = makeButtonView(type);
        if (!view)
            continue;
        if (type == ZLSocialNetworkType::Facebook)
            wire(view, 0);
        views.append(view);
    }
    return views;
}

// Tags come from the lists built with the buttons, which never change; a tag outside them (a
// button nobody wired) does nothing.
void ZLSocialStackView::socialViewButtonAction(QPushButton *sender)
{
    if (!sender)
        return;
    const int tag = kit::view::tag(sender);
    if (m_showAllIcons) {
        const auto &types = ZLSocialNetworks::allTypes();
        if (tag < 0 || tag >= int(types.size()))
            return;
        const ZLSocialNetworkType network = types[size_t(tag)];
        // Taken from the current dictionary, which setOriginalDict() may have replaced since the
        // buttons were made; a network it no longer holds ends the click here.
        const auto link = m_originalDict.constFind(ZLSocialNetworks::rawValue(network));
        if (link == m_originalDict.cend())
            return;
        if (auto delegate = m_delegate.lock())
            delegate->stackView(this, ZLSocialNetworks::type(network), *link);
        return;
    }
    if (tag < 0 || tag >= m_typesArray.size())
        return;
    // Filtered mode reports the link recorded at construction. The pair is copied, so the delegate
    // gets a string that does not depend on the list.
    const auto [network, link] = m_typesArray.at(tag);
    if (auto delegate = m_delegate.lock())
        delegate->stackView(this, ZLSocialNetworks::type(network), link);
}

// The buttons sit side by side, 68 × 40 and 1 point apart, the group centred in the row's width
// and each button in its height.
void ZLSocialStackView::addiOS9StackViews(const QList<SocialView *> &views)
{
    auto *stack = new QWidget(this);
    kit::view::setBackgroundColor(stack, Qt::transparent);
    auto *stackLayout = new QHBoxLayout(stack);
    stackLayout->setContentsMargins(0, 0, 0, 0);
    stackLayout->setSpacing(Spacing);
    for (SocialView *view : views) {
        // With fixed sizes three buttons take 3 × 68 + 2 × 1 = 206 points; in a row 320 wide the
        // two equal stretches below get 57 each.
        view->setFixedSize(SocialView::Width, SocialView::Height);
        stackLayout->addWidget(view, 0, Qt::AlignVCenter);
    }
    // A QWidget accepts a single layout, so this method can lay out a given row only once.
    auto *rowLayout = new QHBoxLayout(this);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->setSpacing(0);
    rowLayout->addStretch(1);
    rowLayout->addWidget(stack);
    rowLayout->addStretch(1);
    m_stackView = stack;
    m_buttonViews = views;
}
