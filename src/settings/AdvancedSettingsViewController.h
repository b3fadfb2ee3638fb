#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/TableView.h"
#include "platform/kit/ViewController.h"

#include <QPointer>
#include <QString>
#include <QVariantList>

class QLabel;
class QTextEdit;
namespace kit {
class BarButtonItem;
}

// One topic of the General settings on a screen of its own: the publisher in use ("Server"),
// the last push registrations ("Push Notifications"), the packages the app is built on
// ("Credits", each opening its text) or the version with its release notes ("Version"). The
// opener sets the topic before the view loads; the screen only displays.
class AdvancedSettingsViewController : public kit::ViewController,
                                       public kit::TableViewDataSource,
                                       public kit::TableViewDelegate
{
public:
    static inline const QString Identifier = QStringLiteral("AdvancedSettingsViewController");
    static inline const QString CreditSegue = QStringLiteral("SegueToCredit");
    static inline const QString ServerType = QStringLiteral("Server");
    static inline const QString PushType = QStringLiteral("Push Notifications");
    static inline const QString CreditsType = QStringLiteral("Credits");
    static inline const QString VersionType = QStringLiteral("Version");
    static inline const QString NotesResource = QStringLiteral("WhatsNewInVersion.txt");

    AdvancedSettingsViewController();
    ~AdvancedSettingsViewController() override;

    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    // The credits: one-entry maps from a package's name to its three-line text.
    const QVariantList &dataSourceArray() const { return m_dataSourceArray; }
    kit::BarButtonItem *secondBarButtonItem() const { return m_secondBarButtonItem.lock().get(); }
    kit::TableView *settingsTableView() const { return m_settingsTableView; }
    QWidget *versionView() const { return m_versionView; }
    QLabel *versionHeaderLabel() const { return m_versionHeaderLabel; }
    QTextEdit *versionContentTextView() const { return m_versionContentTextView; }

    void setCreditsDataSource();
    void backButtonAction();
    // The release notes as shown: ";;" read as a line break, left to right.
    static QString releaseNotesText(const QByteArray &bytes);
    // The notes resource of the package, empty when it is missing or not UTF-8.
    static QString releaseNotes();
    static QVariantList creditsList();

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(kit::StoryboardSegue &segue, const QVariant &sender) override;

    int numberOfSectionsInTableView(kit::TableView *table) override;
    int numberOfRowsInSection(kit::TableView *table, int section) override;
    QString titleForHeaderInSection(kit::TableView *table, int section) override;
    kit::TableViewCell *cellForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    int heightForRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;
    double heightForHeaderInSection(kit::TableView *table, int section) override;
    double heightForFooterInSection(kit::TableView *table, int section) override;
    void didSelectRowAtIndexPath(kit::TableView *table, const kit::IndexPath &indexPath) override;

    static void registerInterfaceFile();

protected:
    void loadView() override;

private:
    QString m_type;
    QVariantList m_dataSourceArray;
    std::weak_ptr<kit::BarButtonItem> m_secondBarButtonItem;
    QPointer<kit::TableView> m_settingsTableView;
    QPointer<QWidget> m_versionView;
    QPointer<QLabel> m_versionHeaderLabel;
    QPointer<QTextEdit> m_versionContentTextView;
};

// One credit's text, titled with the package's name.
class CreditViewController : public kit::ViewController
{
public:
    static inline const QString Identifier = QStringLiteral("CreditViewController");

    QString name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    QString content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }
    QTextEdit *contentTextView() const { return m_contentTextView; }

    void viewDidLoad() override;

protected:
    void loadView() override;

private:
    QString m_name;
    QString m_content;
    QPointer<QTextEdit> m_contentTextView;
};
