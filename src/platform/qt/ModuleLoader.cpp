#include "ModuleLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace kelvane {

QStringList ModuleLoader::folders() {
    const QString beside = QCoreApplication::applicationDirPath();
    return {beside, QDir::cleanPath(beside + QLatin1Char('/') +
                                    QLatin1String(KELVANE_INSTALLED_MODULE_FOLDER))};
}

QFunctionPointer ModuleLoader::resolve(const Entry& entry, QString* error) {
    return resolve(entry, folders(), error);
}

QFunctionPointer ModuleLoader::resolve(const Entry& entry, const QStringList& folders,
                                       QString* error) {
    const QString name = QString::fromLatin1(entry.module);
    QStringList reasons;
    for (const QString& folder : folders) {
        QLibrary module(folder + QLatin1Char('/') + name);
        if (!module.load()) {
            reasons << module.errorString();
            continue;
        }
        if (const QFunctionPointer function = module.resolve(entry.function))
            return function;
        reasons << QStringLiteral("%1 has no function %2")
                       .arg(module.fileName(), QLatin1String(entry.function));
    }
    if (error)
        *error = QStringLiteral("the module %1 cannot be loaded (%2)")
                     .arg(name, reasons.join(QLatin1String("; ")));
    return nullptr;
}

} // namespace kelvane
