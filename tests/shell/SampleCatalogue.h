#pragma once

#include <QString>

namespace shelltest {

// Fills the shared store with the catalogue the sample publisher serves to `userName`: the user,
// its applications with their icons, folders and reports with their tile appearance, read from
// samples/publisher and stored through the entities' own setters. The first application the
// user has is selected unless `selectedAppID` names another. Saves the main context.
void fillStoreFromSamplePublisher(const QString &userName = QStringLiteral("demo@zenlark.example"),
                                  const QString &selectedAppID = {});


} // namespace shelltest
