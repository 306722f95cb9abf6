#pragma once

#include <QCoreApplication>

namespace zeichne {

// Lets the user interface answer between the steps of a long drawing.
inline void nachrichten_verarbeiten() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

}  // namespace zeichne
