#pragma once

#include <QIcon>

class QByteArray;

namespace orv::host {

// The window and taskbar icon, rendered from SVG at the sizes desktops ask
// for. An unreadable SVG gives a null icon.
QIcon iconFromSvg(const QByteArray& svg);

}  // namespace orv::host
