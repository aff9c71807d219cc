// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace platform::qt {

bool installQtTranslations(QCoreApplication& app, const std::string& language) {
    if (language.empty()) {
        return false;
    }
    // Owned by the application, so it lives as long as the texts it serves.
    auto* translator = new QTranslator(&app);
    const QLocale locale(QString::fromStdString(language));
    if (!translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

}  // namespace platform::qt
