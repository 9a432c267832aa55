#include "net/network_reachability.h"

#include <QNetworkInformation>

namespace {
std::function<bool()> &override()
{
    static std::function<bool()> source;
    return source;
}
} // namespace

bool NetworkReachability::available()
{
    if (override())
        return override()();
    static const bool loaded = QNetworkInformation::loadDefaultBackend();
    QNetworkInformation *info = QNetworkInformation::instance();
    // Without a backend the platform cannot say; assume a network and let the probes decide.
    if (!loaded || !info || info->reachability() == QNetworkInformation::Reachability::Unknown)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void NetworkReachability::setSource(std::function<bool()> source)
{
    override() = std::move(source);
}
