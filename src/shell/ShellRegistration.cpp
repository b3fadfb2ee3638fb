/*
 * Maps the names of the shell's interface files to builders, so that a view asked for by name
 * comes from its class's build().
 */
#include "shell/ShellRegistration.h"

#include "shell/ApplicationsContainerViewController.h"
#include "shell/AppsMenuTableViewCell.h"
#include "shell/ReportsMenuCollectionViewCell.h"
#include "shell/SolidMenuCell.h"

#include "platform/kit/Nib.h"

void registerShellInterfaceFiles()
{
    // The tile's name stands for the whole set: it is registered first, and finding it skips every
    // registration below.
    if (kit::Nib::isRegistered(ReportsMenuCollectionViewCell::NibName))
        return;
    // Each run of this builder makes a new tile without a parent, so a tile is not shared between
    // requests.
    kit::Nib::registerNib(ReportsMenuCollectionViewCell::NibName, [](const kit::NibOwner &) {
        return QList<QWidget *>{ReportsMenuCollectionViewCell::build()};
    });
    kit::Nib::registerNib(ReportsHeaderCollectionReusableView::NibName, [](const kit::NibOwner &) {
        return QList<QWidget *>{ReportsHeaderCollectionReusableView::build()};
    });
    kit::Nib::registerNib(ReportsMenuHeaderView::NibName, [](const kit::NibOwner &) {
        return QList<QWidget *>{ReportsMenuHeaderView::build()};
    });
    ApplicationsContainerViewController::registerInterfaceFile();
    kit::Nib::registerNib(AppsMenuTableViewCell::NibName, [](const kit::NibOwner &) {
        return QList<QWidget *>{AppsMenuTableViewCell::build()};
    });
    kit::Nib::registerNib(SolidMenuCell::NibName, [](const kit::NibOwner &) { return QList<QWidget *>{SolidMenuCell::build()}; });
}
