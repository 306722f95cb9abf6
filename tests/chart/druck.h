#pragma once

#include <QPointF>
#include <QString>
#include <ostream>

// Readable failure messages for the Qt values the chart tests compare.
inline void PrintTo(const QString &s, std::ostream *o) { *o << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QPointF &p, std::ostream *o) { *o << '(' << p.x() << ", " << p.y() << ')'; }
