#include "host/app_identity.h"

#include <QGuiApplication>
#include <QStandardPaths>

namespace orv::host {

namespace {

QString text(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void applyAppIdentity(const HostConfig& config) {
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QStringLiteral("orv.app"));
    QCoreApplication::setApplicationName(text(config.executableName));
    QCoreApplication::setApplicationVersion(text(config.version));
    // The window title already ends with the product name, so the platform
    // does not append it again.
    QGuiApplication::setApplicationDisplayName(text(config.productName));
    QGuiApplication::setDesktopFileName(text(config.identifier));
}

QString learnerDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

}  // namespace orv::host
