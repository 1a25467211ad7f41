// A widget or action given its name as it is made: every control, menu item
// and window carries its name as its objectName, which tests and screen
// readers find it by.
#pragma once

#include <QString>

template <typename T> T* named(T* object, const char* name) {
    object->setObjectName(QLatin1String(name));
    return object;
}

template <typename T> T* named(T* object, const QString& name) {
    object->setObjectName(name);
    return object;
}
