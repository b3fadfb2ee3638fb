#include "settings/AdvancedSettingsViewController.h"

#include "Model/CoreData/ZLApplication.h"
#include "Model/CoreData/ZLReport.h"

#include "shell/MainScreenViewController.h"
#include "shell/PushNotifHandler.h"
#include "ui/ZLCellSelectionView.h"

#include "Model/CoreData/ZLCoreData.h"
#include "Model/CoreData/ZLUser.h"
#include "Model/SkinColors.h"
#include "Model/SkinDimensions.h"
#include "Model/SkinFonts.h"
#include "Model/SkinManager.h"
#include "server/ServerManager.h"

#include "platform/foundation/Bundle.h"
#include "platform/kit/BarButtonItem.h"
#include "platform/kit/NavigationController.h"
#include "platform/kit/NavigationItem.h"
#include "platform/kit/Storyboard.h"
#include "platform/kit/View.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStringDecoder>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// The screen's view: the table over the whole screen, the version panel over it when shown.
class AdvancedSettingsView : public QWidget
{
public:
    QPointer<QWidget> table;
    QPointer<QWidget> versionPanel;

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        for (QWidget *child : {table.data(), versionPanel.data()})
            if (child)
                child->setGeometry(rect());
    }
};

// A topic row; in the credits it shows the app's selected-row background while selected.
class AdvancedSettingsCell : public kit::TableViewCell
{
public:
    using kit::TableViewCell::TableViewCell;

    QWidget *selectedBackgroundView() const { return m_selectedBackground; }
    void setSelectedBackgroundView(QWidget *view)
    {
        delete m_selectedBackground.data();
        m_selectedBackground = view;
        if (!view)
            return;
        view->setParent(this);
        view->setGeometry(rect());
        view->setVisible(isSelected());
        view->lower();
    }
    void setSelected(bool selected, bool animated) override
    {
        kit::TableViewCell::setSelected(selected, animated);
        if (m_selectedBackground)
            m_selectedBackground->setVisible(selected);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        kit::TableViewCell::resizeEvent(event);
        if (m_selectedBackground)
            m_selectedBackground->setGeometry(rect());
    }

private:
    QPointer<QWidget> m_selectedBackground;
};

void setTextColor(QWidget *widget, const QColor &color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

void setFont(QWidget *widget, const std::optional<QFont> &font)
{
    if (font)
        widget->setFont(*font);
}

QString bundleShortVersion()
{
    const QVariant version = platform::Bundle::main().objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString"));
    return version.typeId() == QMetaType::QString ? version.toString() : QString();
}

QTextEdit *makeReadOnlyText(QWidget *parent)
{
    auto *text = new QTextEdit(parent);
    text->setReadOnly(true);
    text->setAcceptRichText(false);
    text->setFrameShape(QFrame::NoFrame);
    return text;
}

} // namespace

AdvancedSettingsViewController::AdvancedSettingsViewController() = default;
AdvancedSettingsViewController::~AdvancedSettingsViewController() = default;

void AdvancedSettingsViewController::registerInterfaceFile()
{
    const QString board = MainScreenViewController::SettingsStoryboardName;
    if (kit::Storyboard::hasScene(board, Identifier))
        return;
    kit::SceneSpec topic;
    topic.identifier = Identifier;
    topic.create = [] { return std::make_shared<AdvancedSettingsViewController>(); };
    kit::SegueSpec toCredit;
    toCredit.identifier = CreditSegue;
    toCredit.destination = CreditViewController::Identifier;
    toCredit.kind = kit::SegueKind::Show;
    topic.segues.push_back(toCredit);
    kit::Storyboard::registerScene(board, std::move(topic));
    kit::SceneSpec credit;
    credit.identifier = CreditViewController::Identifier;
    credit.create = [] { return std::make_shared<CreditViewController>(); };
    kit::Storyboard::registerScene(board, std::move(credit));
}

void AdvancedSettingsViewController::loadView()
{
    auto *root = new AdvancedSettingsView();
    auto *table = new kit::TableView(kit::TableView::Style::Plain, root);
    kit::view::setAccessibilityIdentifier(table, QStringLiteral("settingsTableView"));
    auto *panel = new QWidget(root);
    kit::view::setAccessibilityIdentifier(panel, QStringLiteral("versionView"));
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    auto *header = new QLabel(QStringLiteral("What's new in this version"), panel);
    header->setTextFormat(Qt::PlainText);
    header->setWordWrap(true);
    auto *notes = makeReadOnlyText(panel);
    kit::view::setAccessibilityIdentifier(notes, QStringLiteral("versionContentTextView"));
    layout->addWidget(header);
    layout->addWidget(notes, 1);
    root->table = table;
    root->versionPanel = panel;
    setView(root);
    // The outlets, as the interface file connects them.
    m_settingsTableView = table;
    m_versionView = panel;
    m_versionHeaderLabel = header;
    m_versionContentTextView = notes;
    auto second = kit::BarButtonItem::withTitle(QStringLiteral("Edit"));
    navigationItem().setRightBarButtonItem(second);
    m_secondBarButtonItem = second;
}

void AdvancedSettingsViewController::viewDidLoad()
{
    SkinManager &skin = SkinManager::defaultManager();
    if (m_versionView)
        m_versionView->hide();
    setTitle(m_type);
    // The extra bar button is off in every topic.
    if (const auto second = m_secondBarButtonItem.lock()) {
        second->setEnabled(false);
        second->setTitle(QString());
    }
    if (m_type == CreditsType) {
        setCreditsDataSource();
    } else if (m_type == VersionType) {
        if (m_versionContentTextView)
            kit::view::setAlpha(m_versionContentTextView, 0);
        if (m_versionView)
            m_versionView->show();
        setTitle(QStringLiteral("Version %1").arg(bundleShortVersion()));
        if (m_versionHeaderLabel) {
            setFont(m_versionHeaderLabel, skin.fonts().feedBig());
            setTextColor(m_versionHeaderLabel, skin.colors().cellGeneralTextColor());
        }
        if (m_versionContentTextView) {
            setFont(m_versionContentTextView, skin.fonts().feedSmall());
            setTextColor(m_versionContentTextView, skin.colors().cellGeneralTextColor());
            m_versionContentTextView->setPlainText(releaseNotes());
            kit::view::setBackgroundColor(m_versionContentTextView, skin.colors().cellBackgroundColor());
            kit::view::setBackgroundColor(m_versionContentTextView->viewport(), skin.colors().cellBackgroundColor());
        }
        if (m_versionView)
            kit::view::setBackgroundColor(m_versionView, skin.colors().cellBackgroundColor());
    }
    if (kit::TableView *table = m_settingsTableView) {
        kit::view::setBackgroundColor(table, skin.colors().containerBackgroundColor());
        table->setDataSource(static_cast<kit::TableViewDataSource *>(this));
        table->setTableDelegate(static_cast<kit::TableViewDelegate *>(this));
        table->setScrollEnabled(true);
        table->setBounces(false);
        table->setAllowsSelection(true);
        table->setAllowsMultipleSelection(false);
        table->setTableFooterView(new QWidget());
        table->reloadData();
    }
}

void AdvancedSettingsViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    if (m_type != VersionType || !m_versionContentTextView)
        return;
    QPointer<QTextEdit> notes = m_versionContentTextView;
    notes->verticalScrollBar()->setValue(0);
    kit::animate(0.1, 0, kit::AnimationOptionCurveEaseIn, [notes] {
        if (notes)
            kit::view::setAlpha(notes, 1);
    });
}

QString AdvancedSettingsViewController::releaseNotesText(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError())
        return QString();
    // Left to right: ";;;" is a break and one ";".
    return text.replace(QStringLiteral(";;"), QStringLiteral("\n"));
}

QString AdvancedSettingsViewController::releaseNotes()
{
    const QString path = platform::Bundle::main().pathForResource(NotesResource);
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return releaseNotesText(file.readAll());
}

QVariantList AdvancedSettingsViewController::creditsList()
{
    const auto credit = [](const QString &name, const QString &authors, const QString &page) {
        return QVariantMap{{name, QStringLiteral("%1\n%2\n%3").arg(name, authors, page)}};
    };
    // The three roles as this build fills them: the spark charts and the frozen-column grid are
    // drawn by the app's own code; the keychain goes through QtKeychain.
    return {
        credit(QStringLiteral("Zenlark spark charts"), QStringLiteral("The Zenlark developers"),
               QStringLiteral("https://zenlark.example/")),
        credit(QStringLiteral("Zenlark frozen-column grid"), QStringLiteral("The Zenlark developers"),
               QStringLiteral("https://zenlark.example/")),
        credit(QStringLiteral("QtKeychain"), QStringLiteral("Frank Osterfeld and the QtKeychain contributors"),
               QStringLiteral("https://github.com/frankosterfeld/qtkeychain")),
    };
}

void AdvancedSettingsViewController::setCreditsDataSource()
{
    m_dataSourceArray = creditsList();
}

void AdvancedSettingsViewController::backButtonAction()
{
    if (kit::NavigationController *navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

int AdvancedSettingsViewController::numberOfSectionsInTableView(kit::TableView *)
{
    return 1;
}

int AdvancedSettingsViewController::numberOfRowsInSection(kit::TableView *, int)
{
    if (m_type == ServerType)
        return 1;
    if (m_type == PushType)
        return 2;
    if (m_type == CreditsType)
        return int(m_dataSourceArray.size());
    return 0;
}

QString AdvancedSettingsViewController::titleForHeaderInSection(kit::TableView *, int)
{
    return QString();
}

kit::TableViewCell *AdvancedSettingsViewController::cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath)
{
    SkinManager &skin = SkinManager::defaultManager();
    const int row = indexPath.row;
    const QString identifier = QStringLiteral("cell%1").arg(row);
    auto *cell = dynamic_cast<AdvancedSettingsCell *>(table->dequeueReusableCell(identifier));
    if (!cell) {
        const bool push = m_type == PushType;
        cell = new AdvancedSettingsCell(push ? kit::TableViewCell::Style::Value1 : kit::TableViewCell::Style::Default,
                                        identifier);
        if (push && cell->detailTextLabel())
            setFont(cell->detailTextLabel(), skin.fonts().menuHeader());
        kit::view::setBackgroundColor(cell, skin.colors().cellBackgroundColor());
        if (QLabel *label = cell->textLabel()) {
            setFont(label, skin.fonts().menuCell());
            setTextColor(label, skin.colors().cellGeneralTextColor());
            label->setWordWrap(true);
        }
    }
    QLabel *text = cell->textLabel();
    QLabel *detail = cell->detailTextLabel();
    for (QLabel *label : {text, detail})
        if (label)
            label->setTextFormat(Qt::PlainText);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::None);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    cell->setSelectedBackgroundView(nullptr);
    if (m_type == ServerType) {
        const platform::store::Ref<ZLUser> user = ZLCoreData::currentLogin();
        const bool sample = user && user->userName() == ServerManager::sampleAccountUserName();
        if (text)
            text->setText(sample ? QStringLiteral("Default Server") : ZLCoreData::organizationUrl());
    } else if (m_type == PushType) {
        PushNotifHandler &push = PushNotifHandler::defaultHandler();
        if (text)
            text->setText(row == 0 ? QStringLiteral("APNS registration date") : QStringLiteral("ZLDS registration date"));
        if (detail)
            detail->setText(row == 0 ? push.registrationDateToAPNS() : push.registrationDateToZLDS());
    } else if (m_type == CreditsType) {
        const QVariantMap credit = row >= 0 && row < m_dataSourceArray.size() ? m_dataSourceArray.at(row).toMap() : QVariantMap();
        if (text)
            text->setText(credit.isEmpty() ? QString() : credit.firstKey());
        cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::Default);
        cell->setSelectedBackgroundColor(Qt::transparent);
        cell->setSelectedBackgroundView(new ZLCellSelectionView(15));
    }
    return cell;
}

int AdvancedSettingsViewController::heightForRowAtIndexPath(kit::TableView *, const kit::IndexPath &)
{
    return int(SkinManager::defaultManager().dimensions().standardRowHeight());
}

double AdvancedSettingsViewController::heightForHeaderInSection(kit::TableView *, int)
{
    return 0.1;
}

double AdvancedSettingsViewController::heightForFooterInSection(kit::TableView *, int)
{
    return 0.1;
}

void AdvancedSettingsViewController::didSelectRowAtIndexPath(kit::TableView *, const kit::IndexPath &indexPath)
{
    if (m_type != CreditsType)
        return;
    const int row = indexPath.row;
    if (row < 0 || row >= m_dataSourceArray.size())
        return;
    const QVariantMap credit = m_dataSourceArray.at(row).toMap();
    if (credit.isEmpty())
        return;
    performSegue(CreditSegue, QVariantMap{{QStringLiteral("name"), credit.firstKey()},
                                          {QStringLiteral("content"), credit.first()}});
}

void AdvancedSettingsViewController::prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender)
{
    if (segue.identifier() != CreditSegue)
        return;
    auto *credit = dynamic_cast<CreditViewController *>(segue.destination());
    if (!credit)
        return;
    const QVariantMap values = sender.toMap();
    credit->setName(values.value(QStringLiteral("name")).toString());
    credit->setContent(values.value(QStringLiteral("content")).toString());
}

// ---- One credit.

void CreditViewController::loadView()
{
    auto *root = new QWidget();
    auto *layout = new QVBoxLayout(root);
    layout->setContentsMargins(16, 16, 16, 16);
    auto *text = makeReadOnlyText(root);
    kit::view::setAccessibilityIdentifier(text, QStringLiteral("contentTextView"));
    layout->addWidget(text);
    setView(root);
    m_contentTextView = text;
}

void CreditViewController::viewDidLoad()
{
    SkinManager &skin = SkinManager::defaultManager();
    setTitle(m_name);
    if (m_contentTextView) {
        m_contentTextView->setPlainText(m_content);
        setTextColor(m_contentTextView, skin.colors().cellGeneralTextColor());
        setFont(m_contentTextView, skin.fonts().cellSubTitle());
        QPalette palette = m_contentTextView->palette();
        palette.setColor(QPalette::Link, skin.colors().cellSelectedColor());
        palette.setColor(QPalette::Base, skin.colors().cellBackgroundColor());
        m_contentTextView->setPalette(palette);
    }
    kit::view::setBackgroundColor(view(), skin.colors().cellBackgroundColor());
}
