#include "ui/live_region.h"

#include <QAccessible>
#include <QAccessibleEvent>

namespace orv::ui {

LiveRegion::LiveRegion(const QString& name, QWidget* parent) : QLabel(parent) {
    setObjectName(name);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Kept shown (hidden widgets leave the accessibility tree) but one pixel
    // large and drawn transparent by the shell style, so nothing of it is seen.
    setFixedSize(1, 1);
}

void LiveRegion::say(const QString& text) {
    setText(text);
    setAccessibleName(text);
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
        QAccessibleEvent alert(this, QAccessible::Alert);
        QAccessible::updateAccessibility(&alert);
    }
}

}  // namespace orv::ui
